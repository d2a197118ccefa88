#pragma once

#include <string>
#include <vector>

#include "shapes/StringArrayCheck.h"

namespace dravel::shapes {

struct Credentials;

// String[] {user, password}: what the host holds for the keys, or its default credentials (the lookup says which).
template <>
struct ShapeCheck<Credentials> : StringArrayCheck {
    static constexpr const char* answers = "credentials";
    static constexpr const char* passes =
        "when the host holds credentials for the keys, or with --allow-default when the database's default "
        "credentials answer";
    static constexpr const char* hostCheck = nullptr;

    static std::string differs(const JavaAnswer& answer, const HostAnswer& host) {
        const JavaElements* const bridge = std::get_if<JavaElements>(&answer);  // null: the bridge gave null
        const std::u16string& user = host.values.at(0);
        const std::u16string& password = host.values.at(1);
        if (bridge == nullptr) {
            return "the bridge gave null";
        }
        if (bridge->size() != 2) {
            return "the bridge's array is not of length 2";
        }
        // Neither user is shown: whatever came back as one may be a password.
        if ((*bridge)[0] != user) {
            return "the bridge's user is " + lengthOf((*bridge)[0]) + ", the host's of " + std::to_string(user.size()) +
                   " units, and they differ";
        }
        if ((*bridge)[1] != password) {
            return "the bridge's password is " + lengthOf((*bridge)[1]) + ", the host's of " +
                   std::to_string(password.size()) + " units, and they differ";
        }
        return "";
    }

    static std::vector<std::u16string> secrets(const HostAnswer& host) { return {host.values.at(1)}; }

    static Verdict judge(const HostAnswer& host, Allowed allowed, const Utf8& utf8) {
        const std::u16string& hostUser = host.values.at(0);
        const std::u16string& password = host.values.at(1);
        // A user that holds the password (a host that answers them swapped, say) would show it.
        const bool userShowsPassword = !password.empty() && hostUser.find(password) != std::u16string::npos;
        const std::string user =
            userShowsPassword ? "a user that holds the password (not shown)" : "user \"" + utf8(hostUser) + "\"";
        const std::string answer = user + ", a password of " + std::to_string(password.size()) + " units";
        if (host.held == HostAnswer::Held::found) {
            return {Verdict::Outcome::passed, answer + ", held for the resource, as the host answers"};
        }
        const std::string kind = hostUser.empty() && password.empty()
                                     ? std::string("empty credentials")
                                     : "the database's default credentials (" + answer + ")";
        if (allowed.defaults) {
            return {Verdict::Outcome::passed,
                    "the host holds none for the resource; " + kind + ", as the host answers (--allow-default)"};
        }
        return {Verdict::Outcome::failed, "the host holds no credentials for this resource and the lookup fell back to " +
                                              kind + ": check the keys, or give --allow-default if the defaults are meant"};
    }
};

}  // namespace dravel::shapes
