#pragma once

// What every shape of answer (this folder, one struct a shape) is given and gives back: the plain types that the
// host check compares the bridge's answer with the host's in, and the words common to shapes. A shape's struct
// holds all that the shape decides, for the bridge, the host check and the tests:
//   Result, failure                  the entry point's JNI result type, and what it answers when it fails
//   leavesElementFailure             whether an answer may come with an element's exception left pending for
//                                    the caller (the fuzz target and the JNI-failure sweep hold it to that)
//   javaType                         the JNI type of its result, for the method's signature
//   HostForm<Text>                   the host lookup's values after its keys (HostLookups.h), a std::tuple
//   answersWhenNotHeld               whether those values are an answer when the lookup returns false
//   elementsFor(held)                how many elements its answer has when the host holds that many values
//   answers, passes                  the host check's words for what a native of the shape answers, and when
//                                    the check through the bridge passes: for its usage and manual page
//   checkName(keys)                  the name of the host check's check through the bridge, for the keys shown
//   hostCheck, judgeHost(host)       a check of the host's own answer on a line of its own before the bridge is
//                                    asked, or hostCheck nullptr for none
//   call(env, class, method, args, read)  calls the native in the host check
//   differs(java, host)              why the bridge's answer is not the host's, or empty
//   secrets(host)                    which of the host's values the report must mask
//   judge(host, allowed, utf8)       whether the check passes, in words
#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dravel::shapes {

// A native's answer as Java got it: null, or the String[]'s elements, each null or a text.
using JavaAnswer = std::optional<std::vector<std::optional<std::u16string>>>;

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

// The host check's ways of reading a Java answer and of writing text: a String[] (or null) as the answer's
// elements, and the host's UTF-16 units as a check's line shows them (UTF-8, every secret seen masked).
using ReadArray = JavaAnswer (*)(JNIEnv* env, jobjectArray array);
using Utf8 = std::function<std::string(const std::u16string& units)>;

// An element of an answer, for a report: its length only, as it may be a secret.
inline std::string lengthOf(const std::optional<std::u16string>& got) {
    return got ? "of " + std::to_string(got->size()) + " units" : "null";
}

}  // namespace dravel::shapes
