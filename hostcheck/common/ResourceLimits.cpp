/*
 * Reads this process's resource limits into a map of printable texts and words the difference
 * between two such maps, so that a caller can take one before and one after some work and compare
 * them.
 */
#include "common/ResourceLimits.h"

#include <sys/resource.h>

#include <array>
#include <utility>

namespace hostcheck {

std::map<std::string, std::string> resourceLimits() {
    constexpr std::array<std::pair<int, const char*>, 16> kLimits{{
        {RLIMIT_CPU, "RLIMIT_CPU"}, {RLIMIT_FSIZE, "RLIMIT_FSIZE"}, {RLIMIT_DATA, "RLIMIT_DATA"},
        {RLIMIT_STACK, "RLIMIT_STACK"}, {RLIMIT_CORE, "RLIMIT_CORE"}, {RLIMIT_RSS, "RLIMIT_RSS"},
        {RLIMIT_NPROC, "RLIMIT_NPROC"}, {RLIMIT_NOFILE, "RLIMIT_NOFILE"}, {RLIMIT_MEMLOCK, "RLIMIT_MEMLOCK"},
        {RLIMIT_AS, "RLIMIT_AS"}, {RLIMIT_LOCKS, "RLIMIT_LOCKS"}, {RLIMIT_SIGPENDING, "RLIMIT_SIGPENDING"},
        {RLIMIT_MSGQUEUE, "RLIMIT_MSGQUEUE"}, {RLIMIT_NICE, "RLIMIT_NICE"}, {RLIMIT_RTPRIO, "RLIMIT_RTPRIO"},
        {RLIMIT_RTTIME, "RLIMIT_RTTIME"},
    }};
    // RLIM_INFINITY is a value of rlim_t like others, so it needs a word of its own, or it would
    // print as a huge number.
    const auto words = [](rlim_t value) { return value == RLIM_INFINITY ? std::string("unlimited") : std::to_string(value); };
    std::map<std::string, std::string> limits;
    for (const auto& [resource, name] : kLimits) {
        rlimit limit{};
        // A limit that cannot be read is left out rather than given a made-up value.
        if (getrlimit(static_cast<__rlimit_resource>(resource), &limit) == 0) {
            limits[name] = "soft " + words(limit.rlim_cur) + ", hard " + words(limit.rlim_max);
        }
    }
    return limits;
}

std::string changedLimits(const std::map<std::string, std::string>& before,
                          const std::map<std::string, std::string>& after) {
    std::string changed;
    // Goes by before's names: one missing from after is reported as "unreadable", and one that
    // only after has is not reported.
    for (const auto& [name, was] : before) {
        const auto now = after.find(name);
        const std::string is = now == after.end() ? "unreadable" : now->second;
        if (is != was) {
            changed.append(changed.empty() ? "" : "; ").append(name).append(" ").append(was).append(", now ").append(is);
        }
    }
    return changed;
}

}  // namespace hostcheck
