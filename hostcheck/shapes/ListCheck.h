#pragma once

#include <string>
#include <vector>

#include "shapes/StringArrayCheck.h"

namespace dravel::shapes {

struct List;

// String[]: the host's values for the keys, in order; null when the host holds no list.
template <>
struct ShapeCheck<List> : StringArrayCheck {
    static constexpr const char* answers = "list";
    static constexpr const char* passes =
        "when the host holds a list of values for the keys, or with --allow-empty when it holds nothing or an empty "
        "list";

    // The host's list is checked on its own first: a list that disagrees with its own size() is the host's fault
    // (an ABI or build mode other than this build's), and the bridge is not asked.
    static constexpr const char* hostCheck = "size() equals the nodes walked";
    static Verdict judgeHost(const HostAnswer& list) {
        if (list.held == HostAnswer::Held::nothing) {
            return {Verdict::Outcome::skipped, "the host holds no list for these keys"};
        }
        if (list.size != list.values.size()) {
            return {Verdict::Outcome::failed,
                    "size() says " + std::to_string(list.size) + ", the list has " + std::to_string(list.values.size()) +
                        " nodes: the host and this build disagree on the C++ standard library's ABI or build mode"};
        }
        return {Verdict::Outcome::passed, std::to_string(list.values.size()) + " values"};
    }

    static std::string differs(const JavaAnswer& answer, const HostAnswer& host) {
        const JavaElements* const bridge = std::get_if<JavaElements>(&answer);  // null: the bridge gave null
        const bool found = host.held == HostAnswer::Held::found;
        if (!found || bridge == nullptr) {
            if (found == (bridge != nullptr)) {
                return "";
            }
            return found ? "the bridge gave null, the host holds " + std::to_string(host.values.size()) + " values"
                         : "the bridge gave an array, the host holds nothing";
        }
        if (bridge->size() != host.values.size()) {
            return "the bridge gave " + std::to_string(bridge->size()) + " values, the host holds " +
                   std::to_string(host.values.size());
        }
        for (std::size_t index = 0; index < bridge->size(); ++index) {
            if ((*bridge)[index] != host.values[index]) {
                // Values are not shown: one may be a URL that holds a password.
                return "value " + std::to_string(index) + " is " + lengthOf((*bridge)[index]) + ", the host's of " +
                       std::to_string(host.values[index].size()) + " units, and they differ";
            }
        }
        return "";
    }

    static std::vector<std::u16string> secrets(const HostAnswer& host) { return host.values; }

    static Verdict judge(const HostAnswer& host, Allowed allowed, const Utf8& /*utf8*/) {
        if (host.held == HostAnswer::Held::found && !host.values.empty()) {
            return {Verdict::Outcome::passed, std::to_string(host.values.size()) + " values, as the host holds them"};
        }
        const std::string what = host.held == HostAnswer::Held::found ? "an empty list" : "nothing (null)";
        if (allowed.empty) {
            return {Verdict::Outcome::passed,
                    "the host holds " + what + " for these keys, and the bridge answers so (--allow-empty)"};
        }
        return {Verdict::Outcome::failed, "the host holds " + what +
                                              " for these keys, and the broker's node would get no value: check the "
                                              "keys, or give --allow-empty if that is meant"};
    }
};

}  // namespace dravel::shapes
