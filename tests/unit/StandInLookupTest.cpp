// The stand-in's lookups, called as the bridge calls them: what they leave and refuse, so that a bridge that
// passes the wrong flag or context, or reads outputs of a failed lookup, is seen in the tests.
#include <gtest/gtest.h>

#include <list>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "StandInControl.h"
#include "TovConfigurableServices.h"
#include "TovStartParameters.h"
#include "TovThreadManager.h"
#include "TovWstring.h"

namespace {

standin::Units units(const std::u16string& text) { return {text.begin(), text.end()}; }

// The cast needs TovWchar to be a 16-bit unit like char16_t. The length is passed along, so the
// text needs no terminator.
TovWstring hostString(const std::u16string& text) {
    TovWstring result;
    result.assign(reinterpret_cast<const TovWchar*>(text.data()), static_cast<std::uint32_t>(text.size()));
    return result;
}

// Reads by length and not up to a terminator, so a zero unit inside the text would show in a
// comparison.
std::u16string content(const TovWstring& text) { return {text.c_str(), text.c_str() + text.length()}; }

// Each test starts from the same three entries: one resource, the defaults of "db" and one named
// list. Every host string a test makes must be gone when it ends.
class StandInLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that entries and settings left by an earlier test cannot answer a lookup
        // here.
        standin::reset();
        standin::putResourceCredentials(units(u"res"), units(u"db"), units(u"id"), units(u"alice"), units(u"pw"));
        standin::putDefaultCredentials(units(u"db"), units(u"dflt"), units(u"dflt-pw"));
        standin::putNamedExternalResourceData(units(u"a"), units(u"b"), units(u"c"), {units(u"x"), units(u"y")});
    }

    void TearDown() override { EXPECT_EQ(standin::liveStrings(), 0); }
};

TEST_F(StandInLookupTest, aResourceLookupAnswersOnlyItsOwnKeysAndOtherwiseLeavesTheOutputs) {
    struct Case {
        const char* name;
        std::u16string resource, database, identity;
        bool found;
        std::u16string user, password;
    };
    for (const Case& each : {Case{"its keys", u"res", u"db", u"id", true, u"alice", u"pw"},
                             Case{"another identity", u"res", u"db", u"other", false, u"before", u"before-pw"},
                             Case{"no resource", u"", u"db", u"id", false, u"before", u"before-pw"}}) {
        SCOPED_TRACE(each.name);
        // Values that no entry holds, so an output left alone can be told from one that was
        // cleared or filled.
        TovWstring user = hostString(u"before");
        TovWstring password = hostString(u"before-pw");
        EXPECT_EQ(TovStartParameters::startParameters()->getResourceUserIdAndPassword(
                      hostString(each.resource), hostString(each.database), hostString(each.identity), user, password),
                  each.found);
        // Checked after a failed lookup too: "before" must still be there, neither emptied nor
        // replaced by the defaults "dflt" of the same database.
        EXPECT_EQ(content(user), each.user);
        EXPECT_EQ(content(password), each.password);
    }
}

TEST_F(StandInLookupTest, theDefaultsAreWrittenOnlyWithTheFlagTrue) {
    for (const bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        TovWstring user = hostString(u"before");
        TovWstring password = hostString(u"before-pw");
        TovStartParameters::startParameters()->getDefaultDBUserAndPassword(hostString(u"db"), user, password, flag);
        // With the flag false the outputs end up empty and do not keep "before", unlike those of a
        // failed resource lookup.
        EXPECT_EQ(content(user), flag ? u"dflt" : u"");
        EXPECT_EQ(content(password), flag ? u"dflt-pw" : u"");
    }
}

TEST_F(StandInLookupTest, namedDataIsFoundOnlyWithTheCallersOwnThreadContext) {
    // This thread's first, so that the other thread's, gone when it ends, can't be made again at the same address.
    TovThreadContext* const own = TovThreadManager::threadContext(true);
    struct Case {
        const char* name;
        TovThreadContext* context;
        bool found;
        std::vector<std::u16string> values;
    };
    std::vector<Case> cases = {{"own", own, true, {u"x", u"y"}}, {"none", nullptr, false, {}}};
    TovThreadContext* otherThreads = nullptr;
    // Joined at once, so the pointer is set before it is read below and the thread that owned the
    // context has ended.
    std::thread([&] { otherThreads = TovThreadManager::threadContext(true); }).join();
    cases.push_back({"another thread's", otherThreads, false, {}});
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // A new list for each case, so the values found with the own context cannot pass for those
        // of a later one.
        std::list<TovWstring> values;
        EXPECT_EQ(TovConfigurableServices::getNamedExternalResourceData(hostString(u"a"), hostString(u"b"),
                                                                        hostString(u"c"), values, each.context),
                  each.found);
        std::vector<std::u16string> found;
        for (const TovWstring& value : values) {
            found.push_back(content(value));
        }
        // For a refused context this also checks that no value was put in the list along with the
        // false result.
        EXPECT_EQ(found, each.values);
    }
}

TEST_F(StandInLookupTest, aThrowingOperationRecordsWhatThatCallWasGiven) {
    TovWstring user;
    TovWstring password;
    TovStartParameters* const parameters = TovStartParameters::startParameters();
    // A first call that succeeds leaves its own arguments on record. The second uses other keys,
    // so a record not renewed before the throw would show "res" instead of "res2".
    parameters->getResourceUserIdAndPassword(hostString(u"res"), hostString(u"db"), hostString(u"id"), user, password);
    // Set only now, as the call above has to return normally.
    standin::throwFromHost(standin::Operation::getResourceUserIdAndPassword);
    EXPECT_THROW(parameters->getResourceUserIdAndPassword(hostString(u"res2"), hostString(u"db2"), hostString(u"id2"),
                                                          user, password),
                 std::runtime_error);
    // Only the three keys are recorded, in parameter order; the two outputs are not among them.
    EXPECT_EQ(standin::arguments(standin::Operation::getResourceUserIdAndPassword),
              (std::vector<standin::Units>{units(u"res2"), units(u"db2"), units(u"id2")}));
}

}  // namespace
