// The stand-in's host string, as the bridge relies on it.
#include <gtest/gtest.h>

#include <string>

#include "HostText.h"
#include "StandInControl.h"
#include "TovWstring.h"

namespace {

// Built from the pointer and length(), not by looking for a NUL, so a wrong length or an embedded
// NUL shows up in the comparison.
std::u16string content(const TovWstring& text) { return {text.c_str(), text.c_str() + text.length()}; }

// The count goes along with the pointer, so a NUL inside the text is kept; the cast relies on
// TovWchar being as wide as char16_t.
TovWstring hostString(const std::u16string& text) {
    TovWstring result;
    result.assign(reinterpret_cast<const TovWchar*>(text.data()), static_cast<std::uint32_t>(text.size()));
    return result;
}

TEST(TovWstringTest, startsEmptyWithAValidText) {
    const TovWstring empty;
    EXPECT_EQ(empty.length(), 0U);
    ASSERT_NE(empty.c_str(), nullptr);
    EXPECT_EQ(empty.c_str()[0], 0U);
}

TEST(TovWstringTest, assignCopiesExactlyTheCountGiven) {
    const std::u16string source = u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const auto* units = reinterpret_cast<const TovWchar*>(source.data());
    TovWstring text;
    // One object takes every count in turn, so each assign must replace what the previous one
    // left, growing and shrinking; 62 is the whole source.
    for (const std::uint32_t count : {3U, 43U, 62U, 0U, 20U, 1U}) {  // short, the inline buffer full, past it, back
        SCOPED_TRACE(count);
        text.assign(units, count);
        EXPECT_EQ(content(text), source.substr(0, count));
        EXPECT_EQ(text.c_str()[count], 0U);
    }
    text.assign(nullptr, 0);
    EXPECT_EQ(text.length(), 0U);
}

TEST(TovWstringTest, assignFromItsOwnContentAndCopies) {
    TovWstring text = hostString(u"the quick brown fox jumps over the lazy dog, twice over");  // past the inline buffer
    // The source lies inside the text being replaced: skipping "the " leaves "quick", which must
    // be read before its storage is overwritten or released.
    text.assign(text.c_str() + 4, 5);
    EXPECT_EQ(content(text), u"quick");

    TovWstring copy(text);
    TovWstring assigned = hostString(u"something much longer than the inline buffer of a host string");
    assigned = text;
    // Going through a reference still makes this a self-assignment, which must leave the content
    // intact.
    const TovWstring& itself = text;
    text = itself;
    EXPECT_EQ(content(copy), u"quick");
    EXPECT_EQ(content(assigned), u"quick");
    EXPECT_EQ(content(text), u"quick");
}

TEST(TovWstringTest, equalsComparesUpToTheNul) {
    constexpr auto kMarker = dravel::hostText(u"default_User@default_Server");
    static_assert(kMarker.size() == 28, "27 units and the NUL");
    struct Case {
        std::u16string content;
        bool equal;
    };
    // A match needs equal case and equal length. The fifth text holds the marker's 27 units plus a
    // NUL of its own, made by the explicit 28, and that extra unit makes it unequal.
    const Case cases[] = {
        {u"default_User@default_Server", true},
        {u"default_user@default_server", false},
        {u"default_User@default_Serve", false},
        {u"default_User@default_Server!", false},
        {std::u16string(u"default_User@default_Server\0", 28), false},
        {u"", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.content.begin(), each.content.end()));
        EXPECT_EQ(hostString(each.content).equals(kMarker.data()), each.equal);
    }
    const TovWchar empty[] = {0};
    EXPECT_TRUE(TovWstring().equals(empty));
}

TEST(TovWstringTest, everyValueIsCountedWhileAlive) {
    // Counts are compared with this starting value, so strings alive elsewhere do not matter.
    const std::int64_t before = standin::liveStrings();
    {
        const TovWstring first = hostString(u"a long string that needs an allocation of its own to hold it");
        const TovWstring second(first);  // NOLINT(performance-unnecessary-copy-initialization)
        // The string inside hostString no longer counts separately here; only first and its copy
        // do.
        EXPECT_EQ(standin::liveStrings(), before + 2);
    }
    EXPECT_EQ(standin::liveStrings(), before);
}

}  // namespace
