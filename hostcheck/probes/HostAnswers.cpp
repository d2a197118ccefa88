// The host's own answers for the keys the operator gave, as the bridge asks for them.
#include <list>

#include "Credentials.h"
#include "Guarded.h"
#include "HostProbes.h"
#include "HostStrings.h"
#include "TovConfigurableServices.h"
#include "TovThreadManager.h"

namespace {

using hostcheck::HostUnit;

struct HostKeys {
    explicit HostKeys(const DravelKeys& keys) {
        TovWstring* const targets[] = {&first, &second, &third};
        for (int part = 0; part < 3; ++part) {
            const std::vector<HostUnit> units(keys.units[part], keys.units[part] + keys.lengths[part]);
            targets[part]->assign(units.data(), keys.lengths[part]);
        }
    }
    TovWstring first;
    TovWstring second;
    TovWstring third;
};

void give(void* sink, DravelTake take, const TovWstring& text) {
    const std::u16string content = hostcheck::contentOf(text);
    take(sink, content.data(), static_cast<std::uint32_t>(content.size()));
}

// Runs a host call; a C++ exception of any kind is an answer of its own.
template <typename Call>
DravelAnswer answered(const Call& call) noexcept {
    try {
        return call();
    } catch (...) {
        return dravelThrew;
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) DravelAnswer dravel_probe_list(const DravelKeys* keys, void* sink,
                                                                                 DravelTake take, std::uint64_t* size) {
    return answered([&] {
        const HostKeys host(*keys);
        std::list<TovWstring> values;
        if (!TovConfigurableServices::getNamedExternalResourceData(host.first, host.second, host.third, values,
                                                                   TovThreadManager::threadContext(true))) {
            return dravelNothing;
        }
        *size = values.size();
        // Every node, by following the links: std::distance over a whole list gives size() again.
        for (const TovWstring& value : values) {
            give(sink, take, value);
        }
        return dravelFound;
    });
}

extern "C" __attribute__((visibility("default"))) DravelAnswer dravel_probe_credentials(const DravelKeys* keys,
                                                                                        void* sink, DravelTake take) {
    return answered([&] {
        const HostKeys host(*keys);  // resource key, database name, identity
        TovWstring user;
        TovWstring password;
        const bool held = dravel::lookUpCredentials(host.first, host.second, host.third, user, password);
        give(sink, take, user);
        give(sink, take, password);
        return held ? dravelFound : dravelNothing;
    });
}
