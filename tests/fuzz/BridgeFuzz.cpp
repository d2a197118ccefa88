// Drives both native methods through the fake JNIEnv with arbitrary UTF-16 arguments, arbitrary
// seeded data and arbitrary failure points: which JNI call fails, which createString fails, which
// host operation throws. Any broken rule traps, and the input that did it is kept.
#include <com_corvane_broker_jdbcnodes_JDBCParameters.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FakeJniEnv.h"
#include "StandInControl.h"

namespace {

using standin::Units;

void require(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

Units unitsFrom(FuzzedDataProvider& input) {
    Units units(input.ConsumeIntegralInRange<std::size_t>(0, 48), 0);
    for (TovWchar& unit : units) {
        unit = input.ConsumeIntegral<std::uint16_t>();
    }
    return units;
}

struct Argument {
    bool null;
    Units text;
};

Argument argumentFrom(FuzzedDataProvider& input) {
    const std::uint8_t kind = input.ConsumeIntegral<std::uint8_t>();
    if (kind < 32) {
        return {true, {}};
    }
    if (kind < 64) {
        const std::u16string marker = u"default_User@default_Server";
        return {false, Units(marker.begin(), marker.end())};
    }
    return {false, unitsFrom(input)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    standin::reset();
    FakeJniEnv fake;

    const bool list = input.ConsumeBool();
    const Argument arguments[3] = {argumentFrom(input), argumentFrom(input), argumentFrom(input)};
    const Units user = unitsFrom(input);
    std::vector<Units> values(input.ConsumeIntegralInRange<std::size_t>(0, 12));
    for (Units& value : values) {
        value = unitsFrom(input);
    }
    if (input.ConsumeBool()) {  // seed the very keys asked for, so that found paths run
        const Units& a = arguments[0].text;
        const Units& b = arguments[1].text;
        const Units& c = arguments[2].text;
        standin::putResourceCredentials(a, b, c, user, values.empty() ? Units() : values.front());
        standin::putDefaultCredentials(b, user, user);
        standin::putNamedExternalResourceData(a, b, c, values);
    }
    fake.failNthFallibleCall = input.ConsumeIntegralInRange<int>(0, 8);
    fake.silentGetStringChars = input.ConsumeBool();
    const int failingCreateString = input.ConsumeIntegralInRange<int>(0, 14);
    standin::failCreateString(failingCreateString, input.ConsumeBool());
    const int thrower = input.ConsumeIntegralInRange<int>(-1, static_cast<int>(standin::kOperationCount) - 1);
    if (thrower >= 0) {
        const standin::Operation operation = standin::kOperations.at(static_cast<std::size_t>(thrower));
        if (operation != standin::Operation::createString) {  // which fails through failCreateString only
            standin::throwFromHost(operation);
        }
    }

    jstring strings[3];
    for (int index = 0; index < 3; ++index) {
        const Units& text = arguments[index].text;
        strings[index] = arguments[index].null ? nullptr : fake.string(std::u16string(text.begin(), text.end()));
    }
    const jobjectArray result = list ? Java_com_corvane_broker_jdbcnodes_JDBCParameters_getNamedExternalResourceData(
                                           fake.env(), nullptr, strings[0], strings[1], strings[2])
                                     : Java_com_corvane_broker_jdbcnodes_JDBCParameters_getResourceUserAndPassword(
                                           fake.env(), nullptr, strings[0], strings[1], strings[2]);

    require(fake.callsWhilePending.empty());
    require(fake.unreleasedChars == 0);
    // What stays are at most the three arguments, the class, the array, the two credential elements and
    // the error class of a failed createString: list elements don't pile up.
    require(fake.liveLocalRefs() <= 8 && !fake.frameOverfilled && fake.deadRefsUsed.empty());
    require(standin::liveStrings() == 0);
    // Only a credential element may leave an exception for the caller, and only with an array.
    require(fake.pendingException.empty() || (!list && result != nullptr));
    if (result != nullptr) {
        require(fake.texts(result).size() == (list ? values.size() : 2U));
    }
    return 0;
}
