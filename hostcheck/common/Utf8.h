#pragma once

#include <string>

namespace hostcheck {

// UTF-16 units as UTF-8, an unpaired surrogate as '?' (as Java's String.getBytes does).
std::string utf8(const std::u16string& units);

}  // namespace hostcheck
