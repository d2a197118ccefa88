#pragma once

#include <cstdint>
#include <vector>

#include "Faults.h"
#include "Operation.h"
#include "Store.h"
#include "TovHostApi.h"

// How tests and the demo seed and steer the stand-in host. StandInHost's natives call these;
// C++ tests call them directly. A call that Operations.def does not allow throws std::invalid_argument.
namespace standin {

TOV_HOST_API void reset();
// The operation's lookup with exactly these keys answers these values: as many of each as Operations.def says.
TOV_HOST_API void put(Operation operation, const std::vector<Units>& keys, std::vector<Units> values);
// put for each lookup of the host, its keys and values one by one.
TOV_HOST_API void putResourceCredentials(const Units& resourceKey, const Units& databaseName, const Units& identity,
                                         const Units& user, const Units& password);
TOV_HOST_API void putDefaultCredentials(const Units& databaseName, const Units& user, const Units& password);
TOV_HOST_API void putNamedExternalResourceData(const Units& key1, const Units& key2, const Units& key3,
                                               std::vector<Units> values);
TOV_HOST_API void failCreateString(int nth, bool outOfMemory);
// Any operation but createString, which fails only as failCreateString says.
TOV_HOST_API void throwFromHost(Operation operation, Thrown thrown = Thrown::runtimeError);
TOV_HOST_API std::int64_t liveStrings();
// While on, the units' count of each host string the calling thread destroys, in order (a test of the order in
// which a caller destroys its strings); on again starts anew.
TOV_HOST_API void journalStringDeaths(bool on);
TOV_HOST_API std::vector<std::uint32_t> stringDeaths();
TOV_HOST_API std::int64_t calls(Operation operation);
// What the operation was last given on this thread (Arguments.h says how), empty if it was not called.
TOV_HOST_API std::vector<Units> arguments(Operation operation);

}  // namespace standin
