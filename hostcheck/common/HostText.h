#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace hostcheck {

// Text of the checked process (an exception's message, a user, a variable's value) inside a check's line, as
// the checking process sends it: framed, so that the supervisor masks it with every secret of the run once
// the checks have ended, a secret of a later key among them. Only the first kLongestShown bytes are carried,
// with the count of the rest.
std::string framedHostText(std::string_view text);

// A check's line as the report shows it: each framed text given to host (its kept bytes, and how many more
// there were), the text around them to plain. What follows a frame that is not whole goes to host as it is.
std::string unframed(std::string_view line, const std::function<std::string(std::string_view)>& plain,
                     const std::function<std::string(std::string_view, std::size_t)>& host);

}  // namespace hostcheck
