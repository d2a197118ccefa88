// The order in which a native's host strings are destroyed: its shape's own values first (credentials: the
// password, then the user; a list: its values, front to back), then its keys in the reverse of the order they
// were converted in (credentials converts the database name, the identity, then the resource key). The
// stand-in journals the length of each host string the calling thread destroys; each string here is of a
// length of its own.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "BridgeFixture.h"

namespace {

class DestructionOrderTest;

struct Case {
    const char* name;
    std::function<void(DestructionOrderTest&)> call;
    std::vector<std::uint32_t> deaths;  // the lengths destroyed, in order
};

// A case is shown by its name.
void PrintTo(const Case& shown, std::ostream* out) { *out << shown.name; }

class DestructionOrderTest : public BridgeFixture, public ::testing::WithParamInterface<Case> {
public:
    jobjectArray askCredentials(jstring key, jstring database, jstring identity) {
        return credentials(key, database, identity);
    }
    jobjectArray askList(jstring key1, jstring key2, jstring key3) { return list(key1, key2, key3); }
    jstring text(const std::u16string& units) { return str(units); }

protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        standin::putResourceCredentials(units(u"k"), units(u"dd"), units(u"iii"), units(u"uuuu"), units(u"ppppp"));
        standin::putDefaultCredentials(units(u"dd"), units(u"uuuuuu"), units(u"ppppppp"));
        standin::putNamedExternalResourceData(units(u"a"), units(u"bb"), units(u"ccc"),
                                              {units(u"dddd"), units(u"eeeee")});
    }
};

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): GoogleTest's registration
const Case kCases[] = {
    {"credentialsHeld",
     [](DestructionOrderTest& self) { self.askCredentials(self.text(u"k"), self.text(u"dd"), self.text(u"iii")); },
     {5, 4, 1, 3, 2}},  // password, user; then key, identity, database
    {"credentialsDefaults",
     [](DestructionOrderTest& self) { self.askCredentials(self.text(u"k"), self.text(u"dd"), self.text(u"")); },
     {7, 6, 1, 0, 2}},
    {"listHeld",
     [](DestructionOrderTest& self) { self.askList(self.text(u"a"), self.text(u"bb"), self.text(u"ccc")); },
     {4, 5, 3, 2, 1}},  // the values, front to back; then key3, key2, key1
    {"listNotHeld",
     [](DestructionOrderTest& self) { self.askList(self.text(u"a"), self.text(u"bb"), self.text(u"c")); },
     {1, 2, 1}},
};

TEST_P(DestructionOrderTest, valuesThenKeysInReverseOfConversion) {
    standin::journalStringDeaths(true);
    GetParam().call(*this);
    standin::journalStringDeaths(false);
    EXPECT_EQ(standin::stringDeaths(), GetParam().deaths);
}

INSTANTIATE_TEST_SUITE_P(Natives, DestructionOrderTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
