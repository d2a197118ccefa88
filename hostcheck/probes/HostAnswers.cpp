// The host's own answers for the keys the operator gave, as the bridge asks for them: one probe a native,
// dravel_probe_NAME, made from its host lookup (bridge/HostLookups.h) by the form of its shape.
#include <list>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "DravelNatives.h"
#include "HostLookups.h"
#include "probes/HostProbes.h"
#include "probes/HostStrings.h"

namespace {

using dravel::Shape;
using hostcheck::HostUnit;

static_assert(dravel::natives::kMostKeys <= kProbeMostKeys, "a native takes more keys than a probe is handed");

void give(void* sink, DravelTake take, const TovWstring& text) {
    const std::u16string content = hostcheck::contentOf(text);
    take(sink, content.data(), static_cast<std::uint32_t>(content.size()));
}

// The lookup's parameters as values: its keys, from the probe's, then what it answers into.
template <typename Values, std::size_t... Key>
void assignKeys(Values& values, const DravelKeys& keys, std::index_sequence<Key...> /*keys*/) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-constant-array-index): Key < keys.count, checked by the caller
    (std::get<Key>(values).assign(std::vector<HostUnit>(keys.units[Key], keys.units[Key] + keys.lengths[Key]).data(),
                                  keys.lengths[Key]),
     ...);
}

// Asks the lookup for the keys and hands over what it found, as HostProbes.h says for the shape.
template <Shape shape, typename... Parameters>
DravelAnswer probe(bool (*lookup)(Parameters...), const DravelKeys& keys, void* sink, DravelTake take,
                   std::uint64_t* size) {
    using Values = std::tuple<std::decay_t<Parameters>...>;
    constexpr std::size_t answers = shape == Shape::credentials ? 2 : 1;
    constexpr std::size_t keyCount = sizeof...(Parameters) - answers;
    using Answer = std::tuple_element_t<keyCount, Values>;
    static_assert(std::is_same_v<Answer, std::conditional_t<shape == Shape::list, std::list<TovWstring>, TovWstring>>,
                  "a host lookup's form is not its native's shape's (bridge/HostLookups.h says each form)");
    if (keys.count != keyCount) {
        return dravelThrew;
    }
    Values values;
    assignKeys(values, keys, std::make_index_sequence<keyCount>{});
    const bool found = std::apply(lookup, values);
    if constexpr (shape == Shape::credentials) {
        give(sink, take, std::get<keyCount>(values));
        give(sink, take, std::get<keyCount + 1>(values));
        *size = 2;
        return found ? dravelFound : dravelNothing;
    } else if constexpr (shape == Shape::list) {
        if (!found) {
            return dravelNothing;
        }
        const std::list<TovWstring>& list = std::get<keyCount>(values);
        *size = list.size();
        // Every node, by following the links: std::distance over a whole list gives size() again.
        for (const TovWstring& value : list) {
            give(sink, take, value);
        }
        return dravelFound;
    } else {
        if (!found) {
            return dravelNothing;
        }
        give(sink, take, std::get<keyCount>(values));
        *size = 1;
        return dravelFound;
    }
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

// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): a C function for each native, named by it
#define DRAVEL_PROBE(name)                                                                                          \
    extern "C" __attribute__((visibility("default"))) DravelAnswer dravel_probe_##name(                            \
        const DravelKeys* keys, void* sink, DravelTake take, std::uint64_t* size) {                                 \
        return answered(                                                                                            \
            [&] { return probe<dravel::natives::name.shape>(&dravel::host::name, *keys, sink, take, size); });     \
    }
DRAVEL_EACH_NATIVE(DRAVEL_PROBE)
#undef DRAVEL_PROBE
