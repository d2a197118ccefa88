#pragma once

#include <string>
#include <string_view>

namespace hostcheck {

// Text from the checked process made safe for a terminal: every control character, DEL, the C1 controls,
// the bidirectional controls and any byte that is not part of well-formed UTF-8 appear as escapes (\n, \t, \e,
// \xNN, \u{NN}), so that nothing it holds can move the cursor, clear the screen, reorder a line of the report
// or start one.
std::string escaped(std::string_view text);

}  // namespace hostcheck
