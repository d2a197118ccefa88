// The failures a real JVM can't be made to produce, and the rule that no JNI call but the
// exception functions is made while an exception is pending.
#include <algorithm>
#include <vector>

#include "BridgeFixture.h"

namespace {

using Strings = std::vector<std::u16string>;

// Seeds one credential entry under res, db, id and one list of three values under k, k, k, so that
// a null or a gap in a result comes from the fault a test sets and not from a failed lookup.
class BridgeFailureTest : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        standin::putResourceCredentials(units(u"res"), units(u"db"), units(u"id"), units(u"alice"), units(u"pw"));
        standin::putNamedExternalResourceData(units(u"k"), units(u"k"), units(u"k"),
                                              {units(u"a"), units(u"b"), units(u"c")});
    }
};

TEST_F(BridgeFailureTest, noClassOrNoArrayGivesNullWithNothingPending) {
    for (bool failFindClass : {true, false}) {
        SCOPED_TRACE(failFindClass ? "FindClass fails" : "NewObjectArray fails");
        fake.failFindClass = failFindClass;
        fake.failNewObjectArray = !failFindClass;

        EXPECT_EQ(credentials(str(u"res"), str(u"db"), str(u"id")), nullptr);
        EXPECT_EQ(list(str(u"k"), str(u"k"), str(u"k")), nullptr);

        EXPECT_TRUE(fake.pendingException.empty());
        const std::string raised = failFindClass ? "java/lang/NoClassDefFoundError" : "java/lang/OutOfMemoryError";
        // One description for each of the two calls: the error is reported and cleared, and the
        // caller sees only null.
        EXPECT_EQ(fake.described, (std::vector<std::string>{raised, raised}));
        // Neither call gets as far as making an element.
        EXPECT_EQ(standin::calls(standin::Operation::createString), 0);
        // The fake serves both rounds; without this the second would see four entries, not two.
        fake.described.clear();
    }
}

TEST_F(BridgeFailureTest, charactersTheJvmCannotSupplyAreNeitherReadNorReleased) {
    // Arguments that can't be read lead to this entry, not to the alice entry seeded in SetUp.
    standin::putDefaultCredentials(units(u""), units(u"anon"), units(u"anon-pw"));
    fake.failGetStringChars = true;

    const jobjectArray result = credentials(str(u"res"), str(u"db"), str(u"id"));
    fake.failGetStringChars = false;

    // Each argument counts as empty: the empty identity asks for the defaults of the empty name.
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(fake.texts(result), (Strings{u"anon", u"anon-pw"}));
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "GetStringLength"), 0);
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "ReleaseStringChars"), 0);
    // One for each argument: a failed read doesn't stop the next argument from being asked for.
    EXPECT_EQ(fake.described.size(), 3U);
    EXPECT_TRUE(fake.pendingException.empty());
}

TEST_F(BridgeFailureTest, aFailedCredentialElementStaysPendingAndNothingFollowsIt) {
    for (int failing : {1, 2}) {
        SCOPED_TRACE(failing);
        fake.calls.clear();
        // 1 fails the user's string, 2 the password's.
        standin::failCreateString(failing);

        const jobjectArray result = credentials(str(u"res"), str(u"db"), str(u"id"));

        ASSERT_NE(result, nullptr);
        EXPECT_EQ(fake.pendingException, "java/lang/OutOfMemoryError");
        EXPECT_EQ(fake.texts(result), failing == 1 ? (Strings{u"<null>", u"<null>"}) : (Strings{u"alice", u"<null>"}));
        // Elements before the failing one are stored: none for 1, one for 2.
        EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "SetObjectArrayElement"), failing - 1);
        // The check that finds the exception is the last JNI call, so it is neither described nor
        // cleared, and the Java caller receives it.
        EXPECT_EQ(fake.calls.back(), "ExceptionCheck");
        fake.pendingException.clear();  // as the Java caller's catch would
    }
}

TEST_F(BridgeFailureTest, aFailedListElementIsSkippedDescribedAndCleared) {
    // Only the second of three strings fails, so b's slot stays null while a and c are stored.
    standin::failCreateString(2);

    const jobjectArray result = list(str(u"k"), str(u"k"), str(u"k"));

    ASSERT_NE(result, nullptr);
    EXPECT_EQ(fake.texts(result), (Strings{u"a", u"<null>", u"c"}));
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "SetObjectArrayElement"), 2);
    EXPECT_EQ(fake.described, (std::vector<std::string>{"java/lang/OutOfMemoryError"}));
    EXPECT_TRUE(fake.pendingException.empty());
}

TEST_F(BridgeFailureTest, withoutALocalFrameEachElementIsDeletedOnceStored) {
    fake.failPushLocalFrame = true;

    const jobjectArray result = list(str(u"k"), str(u"k"), str(u"k"));

    ASSERT_NE(result, nullptr);
    EXPECT_EQ(fake.texts(result), (Strings{u"a", u"b", u"c"}));
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "DeleteLocalRef"), 3);
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "PopLocalFrame"), 0);
    // Three elements left undeleted would make this 8.
    EXPECT_EQ(fake.liveLocalRefs, 5) << "the three arguments, the class and the array";
    // This is the error of the failed PushLocalFrame, which is described and cleared while the
    // list is still built.
    EXPECT_EQ(fake.described, (std::vector<std::string>{"java/lang/OutOfMemoryError"}));
    EXPECT_TRUE(fake.pendingException.empty());
}

TEST_F(BridgeFailureTest, aHostThatThrowsGivesNullWithNothingPending) {
    using standin::Operation;
    for (Operation operation :
         {Operation::startParameters, Operation::getResourceUserIdAndPassword, Operation::getDefaultDBUserAndPassword,
          Operation::threadContext, Operation::getNamedExternalResourceData}) {
        SCOPED_TRACE(static_cast<int>(operation));
        // Keeps the count below to the one description of this round.
        fake.described.clear();
        standin::throwFromHost(operation);

        const bool listOperation =
            operation == Operation::threadContext || operation == Operation::getNamedExternalResourceData;
        // The identity x has no entry, so the credentials call goes on from the resource lookup to
        // the defaults, and getDefaultDBUserAndPassword is reached too.
        const jobjectArray result =
            listOperation ? list(str(u"k"), str(u"k"), str(u"k")) : credentials(str(u"res"), str(u"db"), str(u"x"));

        EXPECT_EQ(result, nullptr);
        EXPECT_TRUE(fake.pendingException.empty());
        EXPECT_EQ(fake.described, (std::vector<std::string>{"java/lang/IllegalStateException"}));
        // The host strings alive at the throw are destroyed as it unwinds.
        EXPECT_EQ(standin::liveStrings(), 0);
    }
}

}  // namespace
