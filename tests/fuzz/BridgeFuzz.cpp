// Drives every native method of the table through the fake JNIEnv with arbitrary UTF-16 arguments,
// arbitrary seeded data and arbitrary failure points: which JNI call fails, which createString fails, which
// host operation throws. Any broken rule traps, and the input that did it is kept.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FakeJniEnv.h"
#include "NativeCalls.h"
#include "Natives.h"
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

// As many arguments as any native takes.
constexpr std::size_t kArguments = dravel::natives::kMostKeys;

// Seeds, or not, each host operation that looks something up (Operations.def), under keys taken in turn from
// the arguments from a point the input picks, so that found paths run: the user first, then the values, as
// many as the operation answers.
void seed(FuzzedDataProvider& input, const std::vector<Argument>& arguments, const Units& user,
          const std::vector<Units>& values) {
    for (std::size_t index = 0; index < standin::kOperationCount; ++index) {
        const standin::Seeding seeding = standin::kSeeding.at(index);
        if (seeding.keys == standin::kNotSeeded || !input.ConsumeBool()) {
            continue;
        }
        const std::size_t start = input.ConsumeIntegralInRange<std::size_t>(0, arguments.size() - 1);
        std::vector<Units> keys;
        for (std::size_t key = 0; key < static_cast<std::size_t>(seeding.keys); ++key) {
            keys.push_back(arguments.at((start + key) % arguments.size()).text);
        }
        std::vector<Units> answer = values;
        if (seeding.values != standin::kAnyCount) {
            answer.insert(answer.begin(), user);
            answer.resize(static_cast<std::size_t>(seeding.values));
        }
        standin::put(standin::kOperations.at(index), keys, std::move(answer));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    standin::reset();
    FakeJniEnv fake;

    const std::size_t index = input.ConsumeIntegralInRange<std::size_t>(0, dravel::natives::kAll.size() - 1);
    const dravel::natives::Native& native = dravel::natives::kAll.at(index);
    std::vector<Argument> arguments;
    for (std::size_t argument = 0; argument < kArguments; ++argument) {
        arguments.push_back(argumentFrom(input));
    }
    const Units user = unitsFrom(input);
    std::vector<Units> values(input.ConsumeIntegralInRange<std::size_t>(0, 12));
    for (Units& value : values) {
        value = unitsFrom(input);
    }
    seed(input, arguments, user, values);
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

    std::vector<jstring> strings;
    for (std::size_t key = 0; key < native.keys; ++key) {
        const Units& text = arguments[key].text;
        strings.push_back(arguments[key].null ? nullptr : fake.string(std::u16string(text.begin(), text.end())));
    }
    const natives::Called result = natives::callNative(index, fake.env(), strings);

    require(fake.callsWhilePending.empty());
    require(fake.unreleasedChars == 0);
    // What stays are at most the arguments, the class, the array, the two credential elements and the error
    // class of a failed createString: list elements don't pile up.
    require(fake.liveLocalRefs() <= static_cast<int>(native.keys) + 5 && !fake.frameOverfilled &&
            fake.deadRefsUsed.empty());
    require(standin::liveStrings() == 0);
    // Only an element of a shape that says so may leave an exception for the caller, and only with an array.
    require(fake.pendingException.empty() || (result.leavesElementFailure && result.array != nullptr));
    if (result.array != nullptr) {
        require(fake.texts(result.array).size() == result.elementsFor(values.size()));
    }
    return 0;
}
