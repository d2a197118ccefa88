// The host's own answers for the keys the operator gave, as the bridge asks for them: one probe a native,
// dravel_probe_NAME, made from its host lookup (bridge/HostLookups.h) by its shape's HostForm.
#include <exception>
#include <list>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "Boundary.h"
#include "HostLookups.h"
#include "Natives.h"
#include "Shapes.h"
#include "probes/HostProbes.h"
#include "probes/HostStrings.h"

namespace {

using hostcheck::HostUnit;

void give(void* sink, DravelTake take, const TovWstring& text, std::uint64_t& size) {
    const std::u16string content = hostcheck::contentOf(text);
    take(sink, content.data(), static_cast<std::uint32_t>(content.size()));
    ++size;
}

// Every node, by following the links (std::distance over a whole list gives size() again); size what size() says.
void give(void* sink, DravelTake take, const std::list<TovWstring>& list, std::uint64_t& size) {
    std::uint64_t nodes = 0;
    for (const TovWstring& value : list) {
        give(sink, take, value, nodes);
    }
    size += list.size();
}

// The lookup's parameters as values: its keys, from the probe's, then what it answers into.
template <typename Values, std::size_t... Key>
void assignKeys(Values& values, const DravelKeys& keys, std::index_sequence<Key...> /*keys*/) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-constant-array-index): Key < keys.count, checked by the caller
    (std::get<Key>(values).assign(std::vector<HostUnit>(keys.units[Key], keys.units[Key] + keys.lengths[Key]).data(),
                                  keys.lengths[Key]),
     ...);
}

// The types of a tuple's elements from From on.
template <std::size_t From, typename Tuple, std::size_t... Index>
auto tailOf(std::index_sequence<Index...> /*rest*/) -> std::tuple<std::tuple_element_t<From + Index, Tuple>...>;

// Each value from From on; none for a shape whose lookup answers by its result alone.
template <std::size_t From, typename Values, std::size_t... Index>
void giveFrom([[maybe_unused]] const Values& values, [[maybe_unused]] void* sink, [[maybe_unused]] DravelTake take,
              [[maybe_unused]] std::uint64_t& size, std::index_sequence<Index...> /*rest*/) {
    (give(sink, take, std::get<From + Index>(values), size), ...);
}

// Asks the native's lookup for the keys and hands over what it found, as HostProbes.h says.
template <typename Native, typename... Parameters>
DravelAnswer probe(bool (*lookup)(Parameters...), const DravelKeys& keys, void* sink, DravelTake take,
                   std::uint64_t* size) {
    using Shape = typename Native::Shape;
    using Values = std::tuple<std::decay_t<Parameters>...>;
    constexpr std::size_t keyCount = Native::native.keys;
    static_assert(sizeof...(Parameters) >= keyCount, "a host lookup takes fewer keys than its native (Natives.def)");
    using Rest = std::make_index_sequence<sizeof...(Parameters) - keyCount>;
    static_assert(std::is_same_v<decltype(tailOf<keyCount, Values>(Rest{})), typename Shape::template HostForm<TovWstring>>,
                  "a host lookup's form after its keys is not its native's shape's HostForm (bridge/HostLookups.h)");
    if (keys.count != keyCount) {
        return dravelThrew;
    }
    Values values;
    assignKeys(values, keys, std::make_index_sequence<keyCount>{});
    const bool found = std::apply(lookup, values);
    *size = 0;
    if (found || Shape::answersWhenNotHeld) {
        giveFrom<keyCount>(values, sink, take, *size, Rest{});
    }
    return found ? dravelFound : dravelNothing;
}

}  // namespace

// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): a C function for each native, named by it
#define DRAVEL_NATIVE(NAME, ...)                                                                                    \
    extern "C" __attribute__((visibility("default"))) DravelAnswer dravel_probe_##NAME(                            \
        const DravelKeys* keys, void* sink, DravelTake take, std::uint64_t* size) {                                 \
        /* a C++ exception of any kind is an answer of its own */                                                   \
        return dravel::atBoundary(                                                                                  \
            [&] { return probe<dravel::natives::NAME>(&dravel::host::NAME, *keys, sink, take, size); },             \
            [](const std::exception_ptr& /*thrown*/) { return dravelThrew; });                                      \
    }
#include "Natives.def"
#undef DRAVEL_NATIVE
