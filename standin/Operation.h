#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace standin {

// How many keys a list of them names, "(key1, key2)" as a line of Operations.def writes it.
constexpr int keyCount(std::string_view keys) {
    int count = 1;
    for (const char unit : keys) {
        count += unit == ',' ? 1 : 0;
    }
    return count;
}

// NOLINTBEGIN(cppcoreguidelines-macro-usage): the list is made once
// A lookup of the configurable services is an operation too, seeded by its keys and what it answers: a list of
// any length, or no values.
#define STANDIN_SEEDED_values kAnyCount
#define STANDIN_SEEDED_nothing 0
#define STANDIN_SERVICES_LOOKUP(name, keys, answer) STANDIN_OPERATION(name, keyCount(#keys), STANDIN_SEEDED_##answer)

// The host operations of Operations.def.
enum class Operation : std::size_t {
#define STANDIN_OPERATION(name, keys, values) name,
#include "Operations.def"
#undef STANDIN_OPERATION
};

inline constexpr std::array kOperations = {
#define STANDIN_OPERATION(name, keys, values) Operation::name,
#include "Operations.def"
#undef STANDIN_OPERATION
};
inline constexpr std::size_t kOperationCount = kOperations.size();

// Each operation's name, as StandInHost names it, in the enum's order.
inline constexpr std::array<std::string_view, kOperationCount> kOperationNames = {
#define STANDIN_OPERATION(name, keys, values) #name,
#include "Operations.def"
#undef STANDIN_OPERATION
};

// How StandInHost.put seeds an operation's data: the number of its keys and of its values (Operations.def).
inline constexpr int kNotSeeded = -1;  // the operation looks nothing up
inline constexpr int kAnyCount = -2;   // a list of any length
struct Seeding {
    int keys;
    int values;
};
inline constexpr std::array<Seeding, kOperationCount> kSeeding = {
#define STANDIN_OPERATION(name, keys, values) Seeding{keys, values},
#include "Operations.def"
#undef STANDIN_OPERATION
};

#undef STANDIN_SERVICES_LOOKUP
#undef STANDIN_SEEDED_nothing
#undef STANDIN_SEEDED_values
// NOLINTEND(cppcoreguidelines-macro-usage)

// The operation of that name, as StandInHost names it.
std::optional<Operation> operationNamed(std::string_view name);

}  // namespace standin
