// Writes the manual page's parts that each native of the table gives, in roff, as its shape's check words them
// (shapes/<SHAPE>Check.h): run by the build (ManualPage.cmake), which puts them into dravel-host-check.1.in.
// Each part follows a line of its name: @SYNOPSIS@, @PASSES@, @NATIVE_OPTIONS@.
#include <iostream>
#include <string>

#include "Natives.h"
#include "shapes/ShapeChecks.h"

namespace {

// Text as roff shows it: a '-' as the minus that a reader can type.
std::string roff(std::string text) {
    for (std::size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 2)) {
        text.replace(at, 1, "\\-");
    }
    return text;
}

struct Parts {
    std::string synopsis;
    std::string passes;
    std::string options;
};

template <typename Native>
void describe(Parts& parts) {
    using Check = dravel::shapes::ShapeCheck<typename Native::Shape>;
    const dravel::natives::Native& native = Native::native;
    const std::string option = roff(std::string("\\fB--") + native.option + "\\fR");
    const std::string keys = native.keyWords;
    std::string shownKeys;
    for (const char unit : keys) {
        shownKeys += unit == ' ' ? std::string(", ") : std::string(1, unit);
    }
    parts.synopsis += "[" + option + " \\fI" + keys + "\\fR]...\n";
    parts.passes += "A " + option + " passes only " + roff(Check::passes) + ".\n";
    parts.options += ".TP\n" + option + " \\fI" + keys + "\\fR\nThe " + Check::answers + " that " + native.name +
                     " answers for these keys, asked through the bridge and of the host, on the line \\fB" +
                     native.name + " through the bridge for (\\fI" + shownKeys + "\\fB)\\fR. Repeatable.\n";
}

}  // namespace

int main() {
    Parts parts;
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): each line of the table
#define DRAVEL_NATIVE(NAME, ...) describe<dravel::natives::NAME>(parts);
#include "Natives.def"
#undef DRAVEL_NATIVE
    std::cout << "@SYNOPSIS@\n" << parts.synopsis << "@PASSES@\n" << parts.passes << "@NATIVE_OPTIONS@\n"
              << parts.options;
    return std::cout.good() ? 0 : 1;
}
