#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace standin {

// The host operations of Operations.def.
enum class Operation : std::size_t {
#define STANDIN_OPERATION(name, keys, values) name,  // NOLINT(cppcoreguidelines-macro-usage): the list is made once
#include "Operations.def"
#undef STANDIN_OPERATION
};

inline constexpr std::array kOperations = {
#define STANDIN_OPERATION(name, keys, values) Operation::name,  // NOLINT(cppcoreguidelines-macro-usage): as above
#include "Operations.def"
#undef STANDIN_OPERATION
};
inline constexpr std::size_t kOperationCount = kOperations.size();

// Each operation's name, as StandInHost names it, in the enum's order.
inline constexpr std::array<std::string_view, kOperationCount> kOperationNames = {
#define STANDIN_OPERATION(name, keys, values) #name,  // NOLINT(cppcoreguidelines-macro-usage): as above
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
#define STANDIN_OPERATION(name, keys, values) Seeding{keys, values},  // NOLINT(cppcoreguidelines-macro-usage): as above
#include "Operations.def"
#undef STANDIN_OPERATION
};

// The operation of that name, as StandInHost names it.
std::optional<Operation> operationNamed(std::string_view name);

}  // namespace standin
