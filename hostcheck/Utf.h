#pragma once

#include <optional>
#include <string>
#include <string_view>

// Command-line text (UTF-8) to and from the UTF-16 that Java and the host speak.
namespace hostcheck {

// Null for text that is not well-formed UTF-8.
std::optional<std::u16string> fromUtf8(std::string_view text);
// Unpaired surrogates show as U+FFFD.
std::string toUtf8(const std::u16string& units);

}  // namespace hostcheck
