// The host's string services, as the bridge relies on them.
#include <functional>
#include <optional>

#include "probes/CheckBoundary.h"
#include "probes/HostProbes.h"
#include "probes/HostStrings.h"
#include "checker/JavaCalls.h"
#include "LocalFrame.h"
#include "java_lang_String.h"

namespace hostcheck {
namespace {

// A pair, U+0000, a letter, another pair and a lone low surrogate.
std::u16string surrogatesAndNul() { return {0xD83D, 0xDE00, 0x0000, u'a', 0xDBFF, 0xDFFF, 0xDC00}; }

// Cycles through a to z, so that a shifted or dropped unit shows as a mismatch, which one repeated
// letter would hide. letters(1001) ends in 'm', as 1000 % 26 is 12.
std::u16string letters(std::size_t count) {
    std::u16string text;
    for (std::size_t index = 0; index < count; ++index) {
        text += static_cast<char16_t>(u'a' + index % 26);
    }
    return text;
}

// The units as text: printable ASCII as it is, any other unit as \uXXXX, so that NULs and lone surrogates show.
std::string shown(const std::u16string& units) {
    std::string text;
    for (const char16_t unit : units) {
        if (unit >= 0x20 && unit < 0x7F && unit != u'\\') {
            text += static_cast<char>(unit);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            text += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) {
                text += kHex[(unit >> static_cast<unsigned>(shift)) & 0xFU];
            }
        }
    }
    return "\"" + text + "\"";
}

std::string differs(const std::u16string& got, const std::u16string& expected) {
    return "held " + std::to_string(got.size()) + " units " + shown(got) + " instead of " +
           std::to_string(expected.size()) + " units " + shown(expected);
}

std::string pastItsSize() {
    return "the host's libraries wrote past the " + std::to_string(sizeof(TovWstring)) +
           " bytes that its headers declare for TovWstring: the headers and the libraries are not of one version";
}

// length() and c_str() are tried directly, not through contentOf(), which would build its text
// from a pointer that may be null here.
Reason startsEmpty() {
    GuardedString text;
    if (text.get().length() != 0) {
        return "a new string has length " + std::to_string(text.get().length());
    }
    if (text.get().c_str() == nullptr) {
        return "c_str() of a new string is null";
    }
    // endIntact() destroys the string before it looks at the guard bytes, so a write past the end
    // by the destructor is caught too. text.get() must not be used afterwards.
    return text.endIntact() ? Reason() : pastItsSize();
}

// Counts past any inline buffer, and back; the source has no NUL after the counted units.
Reason assignsExactlyTheCount() {
    const std::u16string source = letters(1001);
    const std::vector<HostUnit> units(source.begin(), source.end());
    GuardedString text;
    // One string takes each length in turn, so leftovers show: after 1000 units, a count of 3 must
    // leave exactly "abc". source is one unit longer than the largest count, so a letter, not a
    // NUL, follows the counted units each time.
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{55}, std::size_t{1000}, std::size_t{3}}) {
        text.get().assign(units.data(), static_cast<std::uint32_t>(count));
        if (contentOf(text.get()) != source.substr(0, count)) {
            return "assign of " + std::to_string(count) + " units " + differs(contentOf(text.get()), source.substr(0, count));
        }
    }
    return text.endIntact() ? Reason() : pastItsSize();
}

Reason copiesByAssignment() {
    const std::u16string longer = letters(300);
    const std::u16string shorter = u"short";
    GuardedString source;
    GuardedString target;
    // The lengths go from 300 to 5 to 0, so that a target that keeps its old length or tail is
    // caught. The source is read again as well, since being copied must leave it unchanged.
    for (const std::u16string& content : {longer, shorter, std::u16string()}) {
        assignText(source.get(), content);
        target.get() = source.get();
        if (contentOf(target.get()) != content || contentOf(source.get()) != content) {
            return "a copy " + differs(contentOf(target.get()), content);
        }
    }
    return source.endIntact() && target.endIntact() ? Reason() : pastItsSize();
}

Reason comparesUpToTheNul() {
    struct Case {
        std::u16string content;
        std::u16string argument;
        bool equal;
    };
    const std::u16string marker = u"default_User@default_Server";
    // marker has 27 units, so its 26-unit prefix and the text with "!" added each differ from it
    // by one unit at the end; the lower-case variant differs in two letters alone.
    const Case cases[] = {
        {marker, marker, true},
        {marker, u"default_user@default_server", false},
        {marker, marker.substr(0, 26), false},
        {marker, marker + u"!", false},
        {u"", u"", true},
        {u"", marker, false},
        {surrogatesAndNul().substr(0, 2), surrogatesAndNul().substr(0, 2), true},
    };
    GuardedString text;
    for (const Case& each : cases) {
        assignText(text.get(), each.content);
        // equals() gets no length, so the argument needs the NUL that hostUnits() adds. The
        // temporary vector lives until the whole comparison is done.
        if (text.get().equals(hostUnits(each.argument).data()) != each.equal) {
            return "equals(" + shown(each.argument) + ") of " + shown(each.content) + " is " +
                   (each.equal ? "false" : "true");
        }
    }
    return text.endIntact() ? Reason() : pastItsSize();
}

Reason keepsSurrogatesAndNul() {
    const std::u16string units = surrogatesAndNul();
    GuardedString text;
    GuardedString copy;
    // The text has seven units. Stopping at the NUL would leave two, and a detour through
    // well-formed UTF-8 would lose the last one, a lone 0xDC00.
    assignText(text.get(), units);
    copy.get() = text.get();
    if (contentOf(text.get()) != units) {
        return "assign " + differs(contentOf(text.get()), units);
    }
    if (contentOf(copy.get()) != units) {
        return "a copy " + differs(contentOf(copy.get()), units);
    }
    return text.endIntact() && copy.endIntact() ? Reason() : pastItsSize();
}

Reason makesJavaStrings(JNIEnv* env, const std::u16string& content) {
    const dravel::LocalFrame frame(env, kCheckReferences);
    const std::vector<HostUnit> units = hostUnits(content);
    const jstring made = java_lang_String::createString(env, units.data(), static_cast<jint>(content.size()));
    if (dravel::clearPendingException(env)) {
        return "createString of " + std::to_string(content.size()) + " units raised an exception (described above)";
    }
    if (made == nullptr) {
        return "createString of " + std::to_string(content.size()) + " units gave null";
    }
    const std::u16string got = dravel::javaText(env, made);
    return got == content ? Reason() : "the Java string " + differs(got, content);
}

// Stops at the first text that fails, so its reason is the one reported.
Reason makesAllJavaStrings(JNIEnv* env) {
    Reason reason = makesJavaStrings(env, surrogatesAndNul());
    if (!reason) {
        reason = makesJavaStrings(env, letters(1000));
    }
    if (!reason) {
        reason = makesJavaStrings(env, u"");
    }
    return reason;
}

}  // namespace
}  // namespace hostcheck

extern "C" __attribute__((visibility("default"))) int dravel_probe_strings(JNIEnv* env, void* sink,
                                                                           DravelReport report) {
    using namespace hostcheck;
    const std::pair<const char*, std::function<Reason()>> checks[] = {
        {"host string: a new one is empty", startsEmpty},
        {"host string: assign copies exactly count units, no NUL needed", assignsExactlyTheCount},
        {"host string: copy assignment", copiesByAssignment},
        {"host string: equals compares up to the NUL", comparesUpToTheNul},
        {"host string: surrogates and U+0000 unchanged", keepsSurrogatesAndNul},
        {"createString: exact units, an empty Java string for length 0", [env] { return makesAllJavaStrings(env); }},
    };
    bool allPassed = true;
    // guarded() turns a C++ exception from a check into a reason, so it doesn't cross the C
    // interface and the remaining checks still run.
    for (const auto& [name, check] : checks) {
        const Reason reason = guarded(check);
        // The text belongs to this round's reason, so the receiver must copy what it wants to
        // keep.
        report(sink, name, reason ? reason->c_str() : nullptr);
        allPassed = allPassed && !reason;
    }
    return allPassed ? 1 : 0;
}
