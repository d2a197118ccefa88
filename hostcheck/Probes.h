#pragma once

#include <jni.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "HostProbes.h"
#include "Report.h"

namespace hostcheck {

using Keys3 = std::array<std::u16string, 3>;

// The host's side of the checks: libdravel-host-probes.so at that path, loaded here so that a host library that
// can't be loaded is a failed check.
class Probes {
public:
    explicit Probes(const std::string& path);
    Probes(const Probes&) = delete;
    Probes& operator=(const Probes&) = delete;
    ~Probes();

    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }  // why it is not loaded

    // The host string checks and createString, one report line each; false when any failed.
    bool strings(Report& report, JNIEnv* env) const;

    struct List {
        DravelAnswer answer;
        std::vector<std::u16string> values;  // as the links give them
        std::uint64_t size = 0;              // what size() said
    };
    List list(const Keys3& keys) const;

    struct Credentials {
        DravelAnswer answer;  // dravelFound when held for the resource, dravelNothing for the defaults
        std::u16string user;
        std::u16string password;
    };
    Credentials credentials(const Keys3& keys) const;

private:
    // Loads the library; why it could not, or empty.
    std::string open(const std::string& path);

    void* handle_ = nullptr;
    DravelProbeStrings strings_ = nullptr;
    DravelProbeList list_ = nullptr;
    DravelProbeCredentials credentials_ = nullptr;
    std::string error_;  // last: made by open(), which sets the members above

};

}  // namespace hostcheck
