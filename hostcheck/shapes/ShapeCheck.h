#pragma once

// What the host check makes of every shape of answer (bridge/Shapes.h): the plain types that it compares the
// bridge's answer with the host's in, and for each shape a ShapeCheck<Shape> in a file of this folder, one a
// shape (the build includes each the table names: shapes/ShapeChecks.h), holding:
//   answers                          what a native of it answers, in the usage and manual page: "the ANSWERS
//                                    NAME answers, asked through the bridge and of the host"
//   passes                           when its check through the bridge passes, in the manual page
//   javaType                         the JNI type of its result, for the method's signature
//   call(env, class, method, args, read)  calls the native in the host check
//   hostCheck, judgeHost(host)       a check of the host's own answer on a line of its own before the bridge is
//                                    asked, or hostCheck nullptr for none
//   differs(java, host)              why the bridge's answer is not the host's, or empty
//   secrets(host)                    which of the host's values the report must mask
//   judge(host, allowed, utf8)       whether the check passes, in words
#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace dravel::shapes {

// An array's elements as Java got them, each null or a text.
using JavaElements = std::vector<std::optional<std::u16string>>;

// A native's answer as Java got it, whatever its shape answers: null (none: std::monostate), an array's
// elements, or a scalar's value (a boolean as 0 or 1, any integer widened to a jlong).
using JavaAnswer = std::variant<std::monostate, JavaElements, jlong>;

// The host's own answer for the keys.
struct HostAnswer {
    enum class Held { threw, nothing, found } held = Held::threw;
    std::vector<std::u16string> values;  // what it found, in order: for a list, as the links give them
    std::uint64_t size = 0;              // how many: for a list, what size() said
};

// What the operator allows to pass.
struct Allowed {
    bool defaults = false;  // --allow-default
    bool empty = false;     // --allow-empty
};

// A check's outcome, in words.
struct Verdict {
    enum class Outcome { passed, skipped, failed } outcome;
    std::string words;
};

// The host check's ways of reading a Java answer and of writing text: a String[] (or null) as the answer
// (its elements, or null), and the host's UTF-16 units as a check's line shows them (UTF-8, every secret seen masked).
using ReadArray = JavaAnswer (*)(JNIEnv* env, jobjectArray array);
using Utf8 = std::function<std::string(const std::u16string& units)>;

// The host check's side of a shape: a shape without one does not compile where the check asks for it.
template <typename Shape>
struct ShapeCheck;

// An element of an answer, for a report: its length only, as it may be a secret.
inline std::string lengthOf(const std::optional<std::u16string>& got) {
    return got ? "of " + std::to_string(got->size()) + " units" : "null";
}

}  // namespace dravel::shapes
