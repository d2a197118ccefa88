#include "StandInControl.h"

#include <utility>

#include "Arguments.h"
#include "Counters.h"
#include "Faults.h"

namespace standin {

void reset() {
    store().change([](Snapshot& data) { data = Snapshot(); });
    resetFaults();
    resetCalls();
    resetArguments();
}

void putResourceCredentials(const Units& resourceKey, const Units& databaseName, const Units& identity,
                            const Units& user, const Units& password) {
    store().change([&](Snapshot& data) {
        data.resources.insert_or_assign(keyOf({&resourceKey, &databaseName, &identity}), Credentials{user, password});
    });
}

void putDefaultCredentials(const Units& databaseName, const Units& user, const Units& password) {
    store().change([&](Snapshot& data) {
        data.defaults.insert_or_assign(keyOf({&databaseName}), Credentials{user, password});
    });
}

void putNamedExternalResourceData(const Units& key1, const Units& key2, const Units& key3, std::vector<Units> values) {
    store().change(
        [&](Snapshot& data) { data.lists.insert_or_assign(keyOf({&key1, &key2, &key3}), std::move(values)); });
}

void failCreateString(int nth, bool outOfMemory) { failCreateStringCall(nth, outOfMemory); }

void throwFromHost(Operation operation, Thrown thrown) { throwOnNextCall(operation, thrown); }

std::int64_t liveStrings() { return liveStringCount(); }

std::int64_t calls(Operation operation) { return callCount(operation); }

std::vector<Units> arguments(Operation operation) { return lastArguments(operation); }

}  // namespace standin
