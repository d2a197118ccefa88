/*
 * Finds an operation by an exact, case-sensitive name; one index serves both tables, which share
 * their order.
 */
#include "Operation.h"

namespace standin {

std::optional<Operation> operationNamed(std::string_view name) {
    for (std::size_t index = 0; index < kOperationCount; ++index) {
        if (kOperationNames[index] == name) {
            return kOperations[index];
        }
    }
    return std::nullopt;
}

}  // namespace standin
