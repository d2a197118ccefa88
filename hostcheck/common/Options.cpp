/*
 * Turns the command line into Options, or refuses it with a message on standard error, and prints
 * the usage text. parseOptions walks the arguments once: known() first makes sure that the option
 * exists and that enough arguments follow it, then the matching branch converts the value, and the
 * first value refused ends the walk. The options that give keys are read from
 * dravel::natives::kAll, so the parser, the usage and the error messages follow that table. An
 * index into it also picks the place in Options::keys and the line of asked(), so all three must
 * keep one order.
 */
#include "common/Options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "Natives.h"
#include "common/LibraryPath.h"
#include "shapes/ShapeChecks.h"

namespace hostcheck {
namespace {

// These bounds are inclusive: 256 threads pass, 257 do not. The refusal messages print them, the
// two doubles cast to long, so a bound with a fraction would be shown without it.
constexpr double kLongestTimeout = 86400;
constexpr long kMostThreads = 256;
constexpr long kMostRounds = 100000;
constexpr double kLongestQuietPause = 60;

// The result is false in every case, so that a caller can explain and refuse in one expression:
// return usage(...), or sound = test || usage(...).
bool usage(const std::string& problem) {
    std::cerr << "dravel-host-check: " << problem << "\n";
    return false;
}

// stat follows links, so a link to a folder counts as a folder; a path that cannot be looked up
// does not.
bool isFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The tests go from the general to the particular, so that the message names the first thing
// wrong: nothing given, a file, nothing there, then a folder without the JVM's library. Only the
// library's presence is tested, not whether it loads.
bool checkJdk(const std::string& jdk) {
    if (jdk.empty()) {
        return usage("--jdk is empty: give the home folder of a JDK or Java runtime (the folder above its bin/)");
    }
    if (!isFolder(jdk)) {
        if (access(jdk.c_str(), F_OK) == 0) {
            return usage("--jdk " + jdk + " is a file, not a JDK's home: give the folder above its bin/ (for " +
                         "/usr/lib/jvm/java-17-openjdk-amd64/bin/java, give /usr/lib/jvm/java-17-openjdk-amd64)");
        }
        return usage("--jdk " + jdk + ": no such folder");
    }
    if (access((jdk + "/lib/server/libjvm.so").c_str(), F_OK) != 0) {
        return usage("--jdk " + jdk + " is not a JDK's home: it has no lib/server/libjvm.so");
    }
    return true;
}

// value is written even when the text is refused, so a caller must look at the result before it
// relies on the number.
bool number(const std::string& option, const std::string& text, long most, long& value) {
    char* end = nullptr;
    // strtol reports overflow through errno alone and leaves it untouched on success, so an older
    // error has to be cleared first.
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    // end must have reached the end of the text: "4x" stops at the x and is refused, as is "2.5"
    // at the point.
    if (text.empty() || *end != '\0' || errno != 0 || value < 1 || value > most) {
        return usage(option + " " + text + ": give a whole number from 1 to " + std::to_string(most));
    }
    return true;
}

bool seconds(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // strtod also reads "nan" and "inf". NaN compares false with both bounds, so only isfinite
    // keeps it out. Exponents are accepted: "1e3" is 1000 seconds.
    if (text.empty() || *end != '\0' || !std::isfinite(value) || value <= 0 || value > kLongestTimeout) {
        return usage("--timeout " + text + ": give a number of seconds above 0, at most " +
                     std::to_string(static_cast<long>(kLongestTimeout)));
    }
    return true;
}

bool pause(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // Unlike seconds(), this lets 0 through: no pause at all is a valid choice, while a timeout of
    // 0 is not.
    if (text.empty() || *end != '\0' || !std::isfinite(value) || value < 0 || value > kLongestQuietPause) {
        return usage("--quiet-pause " + text + ": give a number of seconds from 0 to " +
                     std::to_string(static_cast<long>(kLongestQuietPause)));
    }
    return true;
}

// What each native's option asks for, in the usage, as its shape words it; in the order of dravel::natives::kAll.
const std::vector<std::string>& asked() {
    // Natives.def is included with DRAVEL_NATIVE defined to yield one string and its comma, so
    // each native there becomes one element. A new native needs a ShapeCheck for its Shape with an
    // answers text, or this does not compile.
    static const std::vector<std::string> all = {
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): each line of the table
#define DRAVEL_NATIVE(NAME, ...)                                                                       \
    std::string("the ") + dravel::shapes::ShapeCheck<dravel::natives::NAME::Shape>::answers + " " + #NAME +                        \
        " answers, asked through the bridge and of the host; repeatable",
#include "Natives.def"
#undef DRAVEL_NATIVE
    };
    return all;
}

// The native whose option that is, when as many values as its keys follow it; else kAll's size.
std::size_t nativeOf(const std::string& option, int following) {
    std::size_t index = 0;
    for (const dravel::natives::Native& native : dravel::natives::kAll) {
        // An option with too few values after it is passed over like an unknown one, so the caller
        // can copy keys values without running past the arguments.
        if (option == "--" + std::string(native.option) && static_cast<std::size_t>(following) >= native.keys) {
            return index;
        }
        ++index;
    }
    return index;
}

// The words of the values an option takes, one a value ("" for a flag); none for an option there is not.
std::optional<std::string> valuesOf(const std::string& option) {
    // known() counts the values by the spaces in these words, so each value must be one word
    // without spaces. An option added here also needs its own branch in parseOptions, or it would
    // fall through to the natives' branch, which finds no native for it. --help is absent because
    // parseOptions looks for it before anything else.
    static const std::array<std::pair<const char*, const char*>, 13> kOptions = {{
        {"--jdk", "DIR"}, {"--library-path", "DIR"}, {"--timeout", "SECONDS"}, {"--threads", "N"}, {"--rounds", "M"},
        {"--quiet-pause", "SECONDS"}, {"--allow-state", "FIELD"},
        {"--allow-unmeasured", "NAME"},
        {"--allow-default", ""}, {"--allow-empty", ""}, {"--allow-standin", ""}, {"--show-host-output", ""},
        {"--entry-points-only", ""},
    }};
    for (const auto& [name, words] : kOptions) {
        if (option == name) {
            return words;
        }
    }
    // The fixed options are tried first, here and in parseOptions, so a native's option must not
    // share a name with one of them.
    for (const dravel::natives::Native& native : dravel::natives::kAll) {
        if (option == "--" + std::string(native.option)) {
            return std::string(native.keyWords);
        }
    }
    return std::nullopt;
}

// Whether the option at arguments[at] is one there is, with as many values after it as it takes.
bool known(int count, char** arguments, int at) {
    const std::string option = arguments[at];
    const std::optional<std::string> words = valuesOf(option);
    if (!words) {
        return usage(option + ": no such option");
    }
    // Values are one more than the spaces between their words: three words have two spaces, so 3
    // values. An empty text is a flag, which must not count as one word.
    const auto values = words->empty() ? 0 : std::count(words->begin(), words->end(), ' ') + 1;
    // Whatever follows counts as a possible value, even if it looks like an option: "--jdk
    // --threads" takes "--threads" as the folder.
    const int given = count - at - 1;
    if (given < values) {
        return usage(option + " takes " + std::to_string(values) + (values == 1 ? " value: " : " values: ") + *words +
                     " (" + std::to_string(given) + " given)");
    }
    return true;
}

// The options that give keys, for a usage error: "--resource or --named".
std::string keyOptions() {
    std::string options;
    for (const dravel::natives::Native& native : dravel::natives::kAll) {
        // The address tells the last native from the others, so the loop must go by reference; a
        // copy would never match. The first gets no separator, even if it is also the last.
        options += (options.empty() ? "" : &native == &dravel::natives::kAll.back() ? " or " : ", ") + std::string("--") +
                   native.option;
    }
    return options;
}

}  // namespace

void printUsage(std::ostream& out, const std::string& defaultJdk) {
    // The defaults in this text (300 seconds, 4 threads, 10 rounds, a pause of 1 second) repeat
    // the initialisers in Options and must be changed together with them.
    out << "usage: dravel-host-check [--jdk DIR] [--library-path DIR] [--allow-default] [--allow-empty]\n"
           "                         [--allow-standin] [--show-host-output] [--timeout SECONDS]\n"
           "                         [--threads N] [--rounds M] [--quiet-pause SECONDS]\n"
           "                         [--allow-state FIELD]... [--allow-unmeasured NAME]...\n"
           "                         [--entry-points-only]\n"
           "                        ";
    for (const dravel::natives::Native& native : dravel::natives::kAll) {
        out << " [--" << native.option << " " << native.keyWords << "]...";
    }
    out << "\n"
           "  Checks the host that libDravel.so was built for, in a JVM started in a process of its own with\n"
           "  -Xcheck:jni, which loads libDravel.so as the broker's does: System.loadLibrary(\"Dravel\").\n"
           "  --jdk DIR           the JDK whose JVM runs the checks (default "
        << defaultJdk
        << ")\n"
           "  --library-path DIR  the JVM's java.library.path (default: where this installation's libDravel.so is)\n"
           "  --allow-default     a --resource passes with the database's default credentials too\n"
           "  --allow-empty       keys pass for which the host holds nothing, or an empty list\n"
           "  --allow-standin     a libDravel.so built against the stand-in host (for tests) passes\n"
           "  --show-host-output  show what the host wrote to its output, escaped, secrets masked\n"
           "  --timeout SECONDS   the longest the checks may take (default 300)\n"
           "  --threads N         threads that call every key at once (default 4)\n"
           "  --rounds M          calls of every key by each of those threads (default 10)\n"
           "  --quiet-pause SECONDS\n"
           "                      how long the host stays loaded after the last check, what its threads\n"
           "                      do counted, before the JVM ends as the broker's does (default 1)\n"
           "  --allow-state FIELD a change of that field of the process's state passes; repeatable (the\n"
           "                      fields are listed in dravel-host-check(1))\n"
           "  --allow-unmeasured NAME  a check passes though the measure NAME could not be made here\n"
           "                      (a leak measure's name, isolation or ipc); repeatable\n"
           "  --entry-points-only check the bridge's entry points alone, with no keys of the broker's\n";
    for (std::size_t native = 0; native < dravel::natives::kAll.size(); ++native) {
        // Pads to the column where the fixed options' descriptions start: "--resource ..." has 14
        // characters and gets 6 spaces. One of 20 or more still gets a single space.
        const std::string option = "--" + std::string(dravel::natives::kAll.at(native).option) + " ...";
        out << "  " << option << std::string(option.size() < 20 ? 20 - option.size() : 1, ' ')
            << asked().at(native) << "\n";
    }
    out << "  Exit status: 0 all checks passed, 1 some failed or the checks did not finish, 2 bad usage.\n";
}

std::optional<Options> parseOptions(int count, char** arguments, const std::string& defaultJdk, bool& help) {
    // --help is looked for in the whole line before anything is parsed, so it wins over bad
    // options beside it and is found even where a value would stand. The result is then empty with
    // no message, and help tells the caller which case it is.
    help = std::any_of(arguments + 1, arguments + count, [](const char* each) { return std::string(each) == "--help"; });
    Options options;
    // The default is taken as it comes; checkJdk only judges a folder given with --jdk.
    options.jdk = defaultJdk;
    // One list per native, empty until its option is given, so that an index into kAll is valid
    // here too.
    options.keys.resize(dravel::natives::kAll.size());
    bool sound = !help;
    for (int at = 1; sound && !help && at < count; ++at) {
        const std::string option = arguments[at];
        if (!known(count, arguments, at)) {
            return std::nullopt;
        }
        const bool valued = at + 1 < count;
        long value = 0;
        if (option == "--jdk" && valued) {
            // absolute() leaves an empty path empty, so checkJdk can still tell that case and word
            // it.
            options.jdk = absolute(arguments[++at]);
            sound = checkJdk(options.jdk);
        } else if (option == "--library-path" && valued) {
            options.libraryPath = arguments[++at];
            // Emptiness must be tested before the path is made absolute, since an empty entry
            // there stands for the working folder.
            sound = !options.libraryPath.empty() ||
                    usage("--library-path is empty: give the folder that holds libDravel.so, or leave the option out");
            options.libraryPath = absoluteLibraryPath(options.libraryPath);
        } else if (option == "--timeout" && valued) {
            sound = seconds(arguments[++at], options.timeoutSeconds);
        } else if (option == "--threads" && valued) {
            sound = number(option, arguments[++at], kMostThreads, value);
            // A refused number is stored as well, but sound is false by then and these options are
            // never returned.
            options.threads = static_cast<int>(value);
        } else if (option == "--rounds" && valued) {
            sound = number(option, arguments[++at], kMostRounds, value);
            options.rounds = static_cast<int>(value);
        } else if (option == "--quiet-pause" && valued) {
            sound = pause(arguments[++at], options.quietPauseSeconds);
        } else if (option == "--allow-state" && valued) {
            options.allowedState.emplace_back(arguments[++at]);
        } else if (option == "--allow-unmeasured" && valued) {
            options.allowUnmeasured.emplace_back(arguments[++at]);
        } else if (option == "--allow-default") {
            options.allowDefault = true;
        } else if (option == "--allow-empty") {
            options.allowEmpty = true;
        } else if (option == "--allow-standin") {
            options.allowStandin = true;
        } else if (option == "--show-host-output") {
            options.showHostOutput = true;
        } else if (option == "--entry-points-only") {
            options.entryPointsOnly = true;
        } else {  // a native's option: known() found it, with its values
            // at still stands on the option's own name here, while the branches above have moved
            // it on to their value. nativeOf gives kAll's size if it finds nothing, which at()
            // turns into an exception; a native's keyWords must therefore have as many words as
            // its keys.
            const std::size_t native = nativeOf(option, count - at - 1);
            const auto keys = static_cast<int>(dravel::natives::kAll.at(native).keys);
            options.keys.at(native).emplace_back(arguments + at + 1, arguments + at + 1 + keys);
            // With the option at 3 and three keys, arguments 4 to 6 are copied, at becomes 6 and
            // the loop goes on at 7.
            at += keys;
        }
    }
    if (help || !sound) {
        return std::nullopt;
    }
    // From here on, exactly one of the two must hold: some keys were given, or --entry-points-only
    // was. Neither is refused so that a run without keys is a deliberate choice, and both because
    // they contradict each other.
    const bool keyed = std::any_of(options.keys.begin(), options.keys.end(),
                                   [](const std::vector<GivenKeys>& given) { return !given.empty(); });
    if (!keyed && !options.entryPointsOnly) {
        usage("no keys to check: give " + keyOptions() + " with the broker's keys, or --entry-points-only to check " +
              "the bridge's entry points alone");
        return std::nullopt;
    }
    if (keyed && options.entryPointsOnly) {
        usage("--entry-points-only checks no keys, but " + keyOptions() + " gave some: leave out one or the other");
        return std::nullopt;
    }
    return options;
}

}  // namespace hostcheck
