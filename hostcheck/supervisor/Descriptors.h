#pragma once

#include <vector>

namespace hostcheck {

// Closes every descriptor of this process from 3 up but those kept: none of the operator's descriptors (a
// file, a terminal given as 9>/dev/tty) reaches the checked process.
void closeAllBut(const std::vector<int>& kept);

}  // namespace hostcheck
