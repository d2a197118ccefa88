/*
 * Loads the probe library and calls its functions through pointers looked up by name. The
 * constructor runs open(), which keeps the library only if every function was found; strings() and
 * ask() then call through the pointers and need loaded() to be true. Results come back through the
 * callbacks reported() and collect(), whose sink is the object that the calling method passed
 * along.
 */
#include "checker/Probes.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

namespace hostcheck {
namespace {

// The units are copied by length, so a value may contain U+0000 and the buffer is not needed after
// the call.
void collect(void* sink, const char16_t* units, std::uint32_t length) {
    static_cast<std::vector<std::u16string>*>(sink)->emplace_back(units, length);
}

void reported(void* sink, const char* check, const char* failure) {
    auto& report = *static_cast<CheckRecords*>(sink);
    if (failure == nullptr) {
        report.passed(check);
    } else {
        report.failed(check, failure);
    }
}

// The result points into keys instead of copying them, so keys must stay alive and unchanged while
// it is used. Nothing here bounds the number of parts: ask() turns away more than kProbeMostKeys
// beforehand.
DravelKeys hostKeys(const KeyUnits& keys) {
    DravelKeys host{};
    host.count = static_cast<std::uint32_t>(keys.size());
    for (std::size_t part = 0; part < keys.size(); ++part) {
        host.units[part] = keys[part].data();  // NOLINT(cppcoreguidelines-pro-bounds-constant-array-index)
        host.lengths[part] = static_cast<std::uint32_t>(keys[part].size());  // NOLINT(cppcoreguidelines-pro-bounds-constant-array-index)
    }
    return host;
}

// A name that isn't there gives null, which open() takes as an incomplete library.
template <typename Function>
Function symbol(void* handle, const char* name) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): what dlsym finds is a function
    return reinterpret_cast<Function>(dlsym(handle, name));
}

}  // namespace

Probes::Probes(const std::string& path) : error_(open(path)) {}

std::string Probes::open(const std::string& path) {
    if (access(path.c_str(), F_OK) != 0) {
        return path + " is missing: libdravel-host-probes.so is not installed beside the host check";
    }
    // RTLD_NOW makes an unresolved function fail here, with a reason from dlerror(), instead of at
    // the first probe call. RTLD_LOCAL keeps the library's symbols out of the lookups of objects
    // loaded later.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        return dlerror();
    }
    strings_ = symbol<DravelProbeStrings>(handle_, kProbeStrings);
    bool complete = strings_ != nullptr;
    for (const dravel::natives::Native& native : dravel::natives::kAll) {
        // A null is pushed too, so that a position in natives_ stays the same as in kAll, which
        // ask() relies on.
        natives_.push_back(symbol<DravelProbeNative>(handle_, (kProbePrefix + std::string(native.name)).c_str()));
        complete = complete && natives_.back() != nullptr;
    }
    if (!complete) {
        dlclose(handle_);
        // With the handle cleared, loaded() is false and the destructor doesn't close the library
        // a second time.
        handle_ = nullptr;
        return path + " lacks the probes of this host check";
    }
    return "";
}

Probes::~Probes() {
    if (handle_ != nullptr) {
        dlclose(handle_);
    }
}

bool Probes::strings(CheckRecords& report, JNIEnv* env) const { return strings_(env, &report, reported) == 1; }

Probes::Answer Probes::ask(const dravel::natives::Native& native, const KeyUnits& keys) const {
    Answer answer;
    // Matching by name lets native be a copy rather than an element of kAll itself; the position
    // found is then the index into natives_.
    const auto probe = std::find_if(dravel::natives::kAll.begin(), dravel::natives::kAll.end(),
                                    [&](const dravel::natives::Native& each) { return std::string_view(each.name) == native.name; });
    if (keys.size() != native.keys || keys.size() > kProbeMostKeys || probe == dravel::natives::kAll.end()) {
        return answer;  // held: threw
    }
    const DravelKeys host = hostKeys(keys);
    const DravelProbeNative call = natives_.at(static_cast<std::size_t>(probe - dravel::natives::kAll.begin()));
    const DravelAnswer held = call(&host, &answer.values, collect, &answer.size);
    // Any code other than these two, not just one of its own, counts as threw.
    answer.held = held == dravelFound     ? Answer::Held::found
                  : held == dravelNothing ? Answer::Held::nothing
                                          : Answer::Held::threw;
    return answer;
}

}  // namespace hostcheck
