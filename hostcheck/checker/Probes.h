#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <vector>

#include "Natives.h"
#include "checker/CheckRecords.h"
#include "probes/HostProbes.h"
#include "shapes/ShapeCheck.h"

namespace hostcheck {

// A native's keys, decoded.
using KeyUnits = std::vector<std::u16string>;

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
    bool strings(CheckRecords& report, JNIEnv* env) const;

    // A native's host lookup for the keys, as HostProbes.h says for its shape.
    using Answer = dravel::shapes::HostAnswer;
    Answer ask(const dravel::natives::Native& native, const KeyUnits& keys) const;

private:
    // Loads the library; why it could not, or empty.
    std::string open(const std::string& path);

    void* handle_ = nullptr;
    DravelProbeStrings strings_ = nullptr;
    std::vector<DravelProbeNative> natives_;  // in the order of dravel::natives::kAll
    std::string error_;  // last: made by open(), which sets the members above
};

}  // namespace hostcheck
