#include "Arguments.h"

#include <array>

#include "PerThread.h"

namespace standin {
namespace {

// Kept per thread: a test reads what its own calls gave, and calls on other threads don't contend.
// Each slot keeps its capacity, so recording allocates only while a key is longer than any before it.
struct Recorded {
    std::array<std::vector<Units>, kOperationCount> slots;
};

std::vector<Units>& recorded(Operation operation) {
    return PerThread<Recorded>::own().slots.at(static_cast<std::size_t>(operation));
}

// The words that stand for a flag and for a thread context.
constexpr TovWchar kTrue[] = {u't', u'r', u'u', u'e'};
constexpr TovWchar kFalse[] = {u'f', u'a', u'l', u's', u'e'};
constexpr TovWchar kOwn[] = {u'o', u'w', u'n'};
constexpr TovWchar kOther[] = {u'o', u't', u'h', u'e', u'r'};
constexpr TovWchar kNone[] = {u'n', u'o', u'n', u'e'};

template <std::size_t N>
constexpr UnitsView word(const TovWchar (&units)[N]) {
    return {units, N};
}

}  // namespace

UnitsView flagText(bool flag) { return flag ? word(kTrue) : word(kFalse); }

UnitsView contextText(bool own, bool none) { return own ? word(kOwn) : none ? word(kNone) : word(kOther); }

void recordArguments(Operation operation, std::initializer_list<UnitsView> arguments) {
    std::vector<Units>& slot = recorded(operation);
    slot.resize(arguments.size());
    auto each = slot.begin();
    for (const UnitsView argument : arguments) {
        (each++)->assign(argument);
    }
}

std::vector<Units> lastArguments(Operation operation) { return recorded(operation); }

void resetArguments() {
    for (std::vector<Units>& slot : PerThread<Recorded>::own().slots) {
        slot.clear();
    }
}

}  // namespace standin
