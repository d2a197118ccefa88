#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace standin {

// The host operations whose calls are counted and that can be made to throw.
enum class Operation : std::size_t {
    createString,
    startParameters,
    getResourceUserIdAndPassword,
    getDefaultDBUserAndPassword,
    threadContext,
    getNamedExternalResourceData,
};
inline constexpr std::size_t kOperationCount = 6;

// The operation of that name, as StandInHost names it.
std::optional<Operation> operationNamed(std::string_view name);

}  // namespace standin
