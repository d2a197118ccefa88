// The host check's masking, case by case: what shows of a text once the secrets a run has seen are masked.
// The cases the host-check tables can't make one at a time: secrets inside secrets, overlaps, cut ends.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/HostText.h"
#include "common/Secrets.h"

namespace {

struct Case {
    const char* name;
    std::string text;
    std::vector<std::u16string> secrets;
    bool cut;
    std::string shown;
};

// A secret's UTF-16 bytes, little-endian first or big-endian first, as a host may write them.
std::string utf16(const std::string& ascii, bool bigEndian) {
    std::string bytes;
    for (const char each : ascii) {
        bytes += bigEndian ? std::string(1, '\0') + each : std::string(1, each) + '\0';
    }
    return bytes;
}

void PrintTo(const Case& each, std::ostream* out) { *out << each.name; }

class Masking : public testing::TestWithParam<Case> {};

TEST_P(Masking, Shows) {
    hostcheck::Secrets secrets;
    secrets.add(GetParam().secrets);
    EXPECT_EQ(secrets.masked(GetParam().text, GetParam().cut), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Secrets, Masking,
    testing::Values(
        Case{"none", "pw-of-bob", {}, false, "pw-of-bob"},
        Case{"whole", "user bob, pw-of-bob!", {u"pw-of-bob"}, false, "user bob, ****!"},
        Case{"every_occurrence", "s3 s3 s3", {u"s3"}, false, "**** **** ****"},
        Case{"shorter_inside_longer", "pw-of-bob", {u"b", u"pw-of-bob"}, false, "****"},
        Case{"shorter_given_last", "pw-of-bob", {u"pw-of-bob", u"b"}, false, "****"},
        Case{"numbered_inside_numbered", "value-10 value-1", {u"value-1", u"value-10"}, false, "**** ****"},
        Case{"overlapping", "abcde", {u"abc", u"cde"}, false, "****"},
        Case{"adjacent", "s3cret-orderss3cret-orders", {u"s3cret-orders"}, false, "****"},
        Case{"found_through_a_fallback", "xbob xbox", {u"xbo", u"bob"}, false, "**** ****x"},
        Case{"line_end_inside", "first\nsecond\n", {u"first\nsecond"}, false, "****\n"},
        Case{"empty_secret", "text", {u""}, false, "text"},
        Case{"utf16_little_endian", "[" + utf16("s3cret", false) + "]", {u"s3cret"}, false, "[****]"},
        Case{"utf16_big_endian", "[" + utf16("s3cret", true) + "]", {u"s3cret"}, false, "[****]"},
        Case{"utf8_of_non_bmp", "p\xF0\x9F\x94\x91w.", {u"p\U0001F511w"}, false, "****."},
        Case{"cut_inside_a_secret", "the password is s3cr", {u"s3cret-orders"}, true, "the password is ****"},
        Case{"cut_after_a_whole_one", "s3cret-orders s3", {u"s3cret-orders"}, true, "**** ****"},
        Case{"end_not_cut", "the password is s3cr", {u"s3cret-orders"}, false, "the password is s3cr"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A check's line holds at most kLongestShown bytes of the checked process's text: a secret the cut falls in
// is masked, and the line says how much more there was.
TEST(SecretsForLine, CutWithANote) {
    hostcheck::Secrets secrets;
    secrets.add({u"s3cret-orders"});
    const std::string text = std::string(hostcheck::kLongestShown - 4, 'x') + "s3cret-orders";
    EXPECT_EQ(secrets.maskedForLine(text), std::string(hostcheck::kLongestShown - 4, 'x') + "**** (9 bytes more not shown)");
    EXPECT_EQ(secrets.maskedForLine("a s3cret-orders"), "a ****");
}

// Past the bytes the matcher holds, every text is masked whole, the secrets past it too, and that is known.
TEST(SecretsPastTheMost, MaskEverything) {
    hostcheck::Secrets secrets;
    std::vector<std::u16string> many;
    for (std::size_t made = 0; made * 3 * 32768 <= hostcheck::Secrets::mostBytes(); ++made) {
        many.emplace_back(32768, static_cast<char16_t>(u'a' + made % 26));
    }
    secrets.add(many);
    secrets.add({u"late"});
    EXPECT_TRUE(secrets.masksAll());
    EXPECT_EQ(secrets.masked("a late one"), "****");
    EXPECT_EQ(secrets.maskedForLine("text"), "****");
}

// A check's line as the report writes it: the checked process's text framed in it masked with the secrets known
// then (a later key's among them), the rest of the line as it is.
struct LineCase {
    const char* name;
    std::string line;
    std::string shown;
};

void PrintTo(const LineCase& each, std::ostream* out) { *out << each.name; }

class FramedLines : public testing::TestWithParam<LineCase> {};

TEST_P(FramedLines, Show) {
    hostcheck::Secrets secrets;
    secrets.add({u"a", u"s3cret-orders"});
    const std::string shown = hostcheck::unframed(
        GetParam().line, [](std::string_view text) { return std::string(text); },
        [&secrets](std::string_view text, std::size_t more) { return secrets.maskedForLine(text, more); });
    EXPECT_EQ(shown, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    HostText, FramedLines,
    testing::Values(
        LineCase{"framed_masked", "for (a): user " + hostcheck::framedHostText("s3cret-orders") + ".",
                 "for (a): user ****."},
        LineCase{"two_frames", hostcheck::framedHostText("x") + " and " + hostcheck::framedHostText("a"), "x and ****"},
        LineCase{"cut_with_a_note",
                 "held " + hostcheck::framedHostText(std::string(hostcheck::kLongestShown - 4, 'x') + "s3cret-orders"),
                 "held " + std::string(hostcheck::kLongestShown - 4, 'x') + "**** (9 bytes more not shown)"},
        LineCase{"frame_not_whole", "for (a): \x1e" "40,0:s3cret-orders", "for (a): 40,0:****"},
        LineCase{"no_frame", "for (a): 1 values", "for (a): 1 values"}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

}  // namespace
