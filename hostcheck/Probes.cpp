/*
 * Loads the host's probes at run time and turns their C callbacks into C++ values and report
 * lines. Each call lends the keys as raw pointers and passes the address of a local result or of
 * the report as sink, which the callback casts back. The probes may be called only when loaded()
 * is true, since the function pointers are not checked again.
 */
#include "Probes.h"

#include <dlfcn.h>
#include <unistd.h>

namespace hostcheck {
namespace {

void collect(void* sink, const char16_t* units, std::uint32_t length) {
    static_cast<std::vector<std::u16string>*>(sink)->emplace_back(units, length);
}

void reported(void* sink, const char* check, const char* failure) {
    auto& report = *static_cast<Report*>(sink);
    if (failure == nullptr) {
        report.passed(check);
    } else {
        report.failed(check, failure);
    }
}

// The result borrows the strings' buffers: keys must outlive it and stay unchanged. Lengths travel
// separately, so a key may contain a zero unit.
DravelKeys hostKeys(const Keys3& keys) {
    DravelKeys host{};
    for (std::size_t part = 0; part < keys.size(); ++part) {
        host.units[part] = keys[part].data();  // NOLINT(cppcoreguidelines-pro-bounds-constant-array-index)
        host.lengths[part] = static_cast<std::uint32_t>(keys[part].size());  // NOLINT(cppcoreguidelines-pro-bounds-constant-array-index)
    }
    return host;
}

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
    // RTLD_NOW resolves the functions at load, so a missing one fails here and not in the middle
    // of a check.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        return dlerror();
    }
    strings_ = symbol<DravelProbeStrings>(handle_, kProbeStrings);
    list_ = symbol<DravelProbeList>(handle_, kProbeList);
    credentials_ = symbol<DravelProbeCredentials>(handle_, kProbeCredentials);
    // One missing probe rejects the whole library. Clearing handle_ makes loaded() false and keeps
    // the destructor from closing it twice.
    if (strings_ == nullptr || list_ == nullptr || credentials_ == nullptr) {
        dlclose(handle_);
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

bool Probes::strings(Report& report, JNIEnv* env) const { return strings_(env, &report, reported) == 1; }

Probes::List Probes::list(const Keys3& keys) const {
    List answer{};
    const DravelKeys host = hostKeys(keys);
    answer.answer = list_(&host, &answer.values, collect, &answer.size);
    return answer;
}

Probes::Credentials Probes::credentials(const Keys3& keys) const {
    const DravelKeys host = hostKeys(keys);
    std::vector<std::u16string> texts;
    Credentials answer{};
    answer.answer = credentials_(&host, &texts, collect);
    // User and password are taken only as a pair; with any other number of texts both stay empty,
    // and answer alone tells the outcome.
    if (texts.size() == 2) {
        answer.user = texts[0];
        answer.password = texts[1];
    }
    return answer;
}

}  // namespace hostcheck
