#include "Operation.h"

#include <array>
#include <utility>

namespace standin {

std::optional<Operation> operationNamed(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, Operation>, kOperationCount> kNames{{
        {"createString", Operation::createString},
        {"startParameters", Operation::startParameters},
        {"getResourceUserIdAndPassword", Operation::getResourceUserIdAndPassword},
        {"getDefaultDBUserAndPassword", Operation::getDefaultDBUserAndPassword},
        {"threadContext", Operation::threadContext},
        {"getNamedExternalResourceData", Operation::getNamedExternalResourceData},
    }};
    for (const auto& [known, operation] : kNames) {
        if (known == name) {
            return operation;
        }
    }
    return std::nullopt;
}

}  // namespace standin
