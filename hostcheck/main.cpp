// dravel-host-check: checks, on the broker's machine and before a deployment, that the host this build was
// made for provides what libDravel.so relies on, and that the bridge answers as the host does.
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Checks.h"
#include "Jvm.h"
#include "Report.h"
#include "Utf.h"

namespace {

using hostcheck::Keys;

constexpr int kUsage = 2;

struct Options {
    std::string jdk = DRAVEL_CHECK_JDK;
    std::vector<Keys> resources;
    std::vector<Keys> named;
};

void printUsage(std::ostream& out) {
    out << "usage: dravel-host-check [--jdk DIR] [--resource KEY DATABASE IDENTITY]... [--named KEY1 KEY2 KEY3]...\n"
           "  Checks the host that libDravel.so was built for, in a JVM started here with -Xcheck:jni.\n"
           "  --jdk DIR       the JDK whose JVM runs the checks (default " DRAVEL_CHECK_JDK ")\n"
           "  --resource ...  credentials to ask for through the bridge and of the host; repeatable\n"
           "  --named ...     named external resource data to ask for likewise; repeatable\n"
           "  Exit status: 0 all checks passed, 1 some failed, 2 bad usage.\n";
}

std::optional<Keys> keysAt(char** arguments, int at) {
    Keys keys;
    std::u16string* const parts[] = {&keys.first, &keys.second, &keys.third};
    for (int part = 0; part < 3; ++part) {
        const std::optional<std::u16string> text = hostcheck::fromUtf8(arguments[at + part]);
        if (!text) {
            std::cerr << "dravel-host-check: argument " << at + part << " is not UTF-8 text\n";
            return std::nullopt;
        }
        *parts[part] = *text;
    }
    keys.shown = std::string("(") + arguments[at] + ", " + arguments[at + 1] + ", " + arguments[at + 2] + ")";
    return keys;
}

std::optional<Options> parse(int count, char** arguments) {
    Options options;
    for (int at = 1; at < count; ++at) {
        const std::string option = arguments[at];
        if (option == "--jdk" && at + 1 < count) {
            options.jdk = arguments[++at];
        } else if ((option == "--resource" || option == "--named") && at + 3 < count) {
            const std::optional<Keys> keys = keysAt(arguments, at + 1);
            if (!keys) {
                return std::nullopt;
            }
            (option == "--resource" ? options.resources : options.named).push_back(*keys);
            at += 3;
        } else {
            std::cerr << "dravel-host-check: " << option << ": unknown option, or too few values after it\n";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace

int main(int count, char** arguments) {
    if (count == 2 && std::strcmp(arguments[1], "--help") == 0) {
        printUsage(std::cout);
        return 0;
    }
    const std::optional<Options> options = parse(count, arguments);
    if (!options) {
        printUsage(std::cerr);
        return kUsage;
    }

    hostcheck::Report report;
    const bool stringsSound = hostcheck::checkHostStrings(report);
    const hostcheck::Jvm jvm(options->jdk);
    if (jvm.env() == nullptr) {
        report.failed("JVM with -Xcheck:jni", jvm.error());
        std::cout << report.summary() << std::endl;
        return 1;
    }
    hostcheck::checkCreateString(report, jvm.env());
    const bool listSound = stringsSound && hostcheck::checkListSize(report, options->named);

    for (const Keys& keys : options->resources) {
        if (stringsSound) {
            hostcheck::checkResource(report, jvm.env(), keys);
        } else {
            report.skipped(hostcheck::resourceCheck(keys), "not run: the host's strings failed");
        }
    }
    for (const Keys& keys : options->named) {
        if (listSound) {
            hostcheck::checkNamed(report, jvm.env(), keys);
        } else {
            report.skipped(hostcheck::namedCheck(keys), stringsSound ? "not run: the host's list failed" : "not run: the host's strings failed");
        }
    }
    if (options->resources.empty() && options->named.empty()) {
        report.skipped("the bridge's entry points", "no --resource or --named keys were given");
    }
    std::cout << report.summary() << std::endl;
    return report.failures() == 0 ? 0 : 1;
}
