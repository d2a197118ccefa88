#pragma once

#include <jni.h>

#include <array>
#include <cstddef>
#include <utility>

#include "HostBoundary.h"
#include "JavaStrings.h"
#include "Shapes.h"
#include "TovWstring.h"

namespace dravel {

// The host lookup for the keys, its host strings handed in the order of its arguments.
template <typename Native, typename Lookup, typename Keys, std::size_t... Argument>
auto askingHost(Lookup lookup, const Keys& keys, std::index_sequence<Argument...> /*arguments*/) {
    return [lookup, &keys](auto&... values) { return lookup(std::get<Native::slots[Argument]>(keys)..., values...); };
}

// Converts each argument into its host string, in the order of the native's line; false at the first that can't
// be read, the rest left unread.
template <typename Native, typename Arguments, typename Keys, std::size_t... Index>
bool convert(JNIEnv* env, const Arguments& arguments, Keys& keys, std::index_sequence<Index...> /*keys*/) {
    return (toWstring(env, std::get<Native::conversion[Index]>(arguments), std::get<Index>(keys)) && ...);
}

// A native's body, the same for each: its arguments (in Java's order) converted in its line's order, each into a
// host string of its own, then the host looked up, the answer made by its shape; inside the one boundary. The
// host strings go in the reverse order of their conversion, after the shape's own values.
template <typename Native, typename Lookup>
typename Native::Shape::Result answer(JNIEnv* env, Lookup lookup,
                                      const std::array<jstring, Native::native.keys>& arguments) {
    using Shape = typename Native::Shape;
    return atHostBoundary<Shape>(env, [&] {
        using Order = std::make_index_sequence<Native::native.keys>;
        std::array<TovWstring, Native::native.keys> keys;
        if (!convert<Native>(env, arguments, keys, Order{})) {
            return Shape::failure;  // a key that can't be read is not looked up as another
        }
        return Shape::answer(env, askingHost<Native>(lookup, keys, Order{}));
    });
}

}  // namespace dravel
