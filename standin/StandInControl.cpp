#include "StandInControl.h"

#include <stdexcept>
#include <utility>

#include "Arguments.h"
#include "Counters.h"
#include "Faults.h"

namespace standin {

// Four separate steps, not one atomic change. Arguments are forgotten for the calling thread only,
// and the live string count is left alone, since strings may outlive a reset.
void reset() {
    store().change([](Snapshot& data) { data = Snapshot(); });
    resetFaults();
    resetCalls();
    resetArguments();
}

void put(Operation operation, const std::vector<Units>& keys, std::vector<Units> values) {
    const Seeding counts = kSeeding.at(static_cast<std::size_t>(operation));
    if (counts.keys == kNotSeeded) {
        throw std::invalid_argument("the operation looks nothing up");
    }
    if (keys.size() != static_cast<std::size_t>(counts.keys)) {
        throw std::invalid_argument("not as many keys as the operation looks up by");
    }
    if (counts.values != kAnyCount && values.size() != static_cast<std::size_t>(counts.values)) {
        throw std::invalid_argument("not as many values as the operation answers");
    }
    // Seeding the same keys again replaces the earlier values.
    store().change([&](Snapshot& data) {
        data.seeded.at(static_cast<std::size_t>(operation)).insert_or_assign(keyOf(keys), std::move(values));
    });
}

void putResourceCredentials(const Units& resourceKey, const Units& databaseName, const Units& identity,
                            const Units& user, const Units& password) {
    // Order matters: a lookup must give its keys in this order, and gets the user before the
    // password.
    put(Operation::getResourceUserIdAndPassword, {resourceKey, databaseName, identity}, {user, password});
}

void putDefaultCredentials(const Units& databaseName, const Units& user, const Units& password) {
    put(Operation::getDefaultDBUserAndPassword, {databaseName}, {user, password});
}

void putNamedExternalResourceData(const Units& key1, const Units& key2, const Units& key3, std::vector<Units> values) {
    put(Operation::getNamedExternalResourceData, {key1, key2, key3}, std::move(values));
}

void failCreateString(int nth, bool outOfMemory) { failCreateStringCall(nth, outOfMemory); }

void throwFromHost(Operation operation, Thrown thrown) {
    if (operation == Operation::createString) {
        throw std::invalid_argument("createString fails through failCreateString");
    }
    throwOnNextCall(operation, thrown);
}

std::int64_t liveStrings() { return liveStringCount(); }

void journalStringDeaths(bool on) { journalDeaths(on); }

std::vector<std::uint32_t> stringDeaths() { return journaledDeaths(); }

std::int64_t calls(Operation operation) { return callCount(operation); }

std::vector<Units> arguments(Operation operation) { return lastArguments(operation); }

}  // namespace standin
