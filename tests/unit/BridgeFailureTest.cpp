// The bridge's failure paths in the fake JNIEnv. The JVM runs them too (JniFaultSweepTest, with failures made
// by the jni-faults agent); only here are checked what each failure describes and in what order, that no host
// lookup follows an argument that can't be read, that no JNI call but the exception functions is made while
// an exception is pending, that no reference is used once deleted, the exact count of references left, and
// what no JVM can be made to do: a host list that disagrees with its size, strings too long for Java.
#include <algorithm>
#include <functional>
#include <cstdint>
#include <cstring>
#include <list>
#include <stdexcept>
#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "CredentialsArray.h"
#include "HostBoundary.h"
#include "HostUnit.h"
#include "JavaArrays.h"
#include "JavaStrings.h"
#include "ListElements.h"
#include "Shapes.h"

namespace {

using Strings = std::vector<std::u16string>;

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
        EXPECT_EQ(fake.described, (std::vector<std::string>{raised, raised}));
        EXPECT_EQ(standin::calls(standin::Operation::createString), 0);
        fake.described.clear();
    }
}

// An argument whose characters can't be had must not be taken for the empty one: the empty identity
// would give the defaults, the empty key another list. The method returns null without a host lookup.
TEST_F(BridgeFailureTest, anArgumentWhoseCharactersCannotBeHadGivesNullWithoutALookup) {
    using standin::Operation;
    standin::putDefaultCredentials(units(u"db"), units(u"anon"), units(u"anon-pw"));
    standin::putNamedExternalResourceData(units(u""), units(u"k"), units(u"k"), {units(u"other")});
    for (const bool silent : {false, true}) {
        for (int failing = 1; failing <= 3; ++failing) {
            SCOPED_TRACE(std::string(silent ? "raising nothing, " : "raising, ") + "argument " +
                         std::to_string(failing));
            fake.calls.clear();
            fake.described.clear();
            fake.silentGetStringChars = silent;

            fake.failNthFallibleCall = failing;
            EXPECT_EQ(credentials(str(u"res"), str(u"db"), str(u"id")), nullptr);
            fake.failNthFallibleCall = failing;
            EXPECT_EQ(list(str(u""), str(u"k"), str(u"k")), nullptr);

            EXPECT_EQ(standin::calls(Operation::startParameters), 0);
            EXPECT_EQ(standin::calls(Operation::getNamedExternalResourceData), 0);
            EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "GetStringChars"), 2 * failing);
            EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "ReleaseStringChars"), 2 * (failing - 1));
            EXPECT_EQ(fake.described, (std::vector<std::string>(2, "java/lang/OutOfMemoryError")));
            EXPECT_TRUE(fake.pendingException.empty());
        }
    }
}

TEST_F(BridgeFailureTest, aFailedCredentialElementStaysPendingAndNothingFollowsIt) {
    for (int failing : {1, 2}) {
        SCOPED_TRACE(failing);
        fake.calls.clear();
        standin::failCreateString(failing, true);

        const jobjectArray result = credentials(str(u"res"), str(u"db"), str(u"id"));

        ASSERT_NE(result, nullptr);
        EXPECT_EQ(fake.pendingException, "java/lang/OutOfMemoryError");
        EXPECT_EQ(fake.texts(result), failing == 1 ? (Strings{u"<null>", u"<null>"}) : (Strings{u"alice", u"<null>"}));
        EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "SetObjectArrayElement"), failing - 1);
        EXPECT_EQ(fake.calls.back(), "ExceptionCheck");
        fake.pendingException.clear();  // as the Java caller's catch would
    }
}

// A failed element is described and cleared and its slot stays null. After an OutOfMemoryError no
// further element is made; after a failure of another kind the walk goes on.
TEST_F(BridgeFailureTest, aFailedListElementIsDescribedAndOnlyRunningOutOfMemoryEndsTheWalk) {
    struct Case {
        bool outOfMemory;
        Strings elements;
        int made;
        std::string described;
    };
    const Case cases[] = {
        {false, {u"a", u"<null>", u"c"}, 3, "java/lang/IllegalStateException"},
        {true, {u"a", u"<null>", u"<null>"}, 2, "java/lang/OutOfMemoryError"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.described);
        standin::reset();
        standin::putNamedExternalResourceData(units(u"k"), units(u"k"), units(u"k"),
                                              {units(u"a"), units(u"b"), units(u"c")});
        fake.described.clear();
        standin::failCreateString(2, each.outOfMemory);

        const jobjectArray result = list(str(u"k"), str(u"k"), str(u"k"));

        ASSERT_NE(result, nullptr);
        EXPECT_EQ(fake.texts(result), each.elements);
        EXPECT_EQ(standin::calls(standin::Operation::createString), each.made);
        EXPECT_EQ(fake.described, (std::vector<std::string>{each.described}));
        EXPECT_TRUE(fake.pendingException.empty());
    }
}

// Without a local frame every reference the walk makes is deleted by itself: an element's once it is stored
// (never before: it would be stored dead), a failed element's pending throwable once it is read.
TEST_F(BridgeFailureTest, withoutALocalFrameEveryReferenceIsDeletedOnceDoneWith) {
    struct Case {
        int failingElement;  // 0 for none
        bool outOfMemory;
        Strings elements;
        std::vector<std::string> described;
        int refsLeft;  // the arguments, the class, the array; and the class the host raised its exception of
    };
    const std::string noFrame = "java/lang/OutOfMemoryError";
    const Case cases[] = {
        {0, false, {u"a", u"b", u"c"}, {noFrame}, 5},
        {2, false, {u"a", u"<null>", u"c"}, {noFrame, "java/lang/IllegalStateException"}, 6},
        {2, true, {u"a", u"<null>", u"<null>"}, {noFrame, "java/lang/OutOfMemoryError"}, 6},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.failingElement * 10 + static_cast<int>(each.outOfMemory));
        fake.calls.clear();
        fake.described.clear();
        fake.failPushLocalFrame = true;
        if (each.failingElement > 0) {
            standin::failCreateString(each.failingElement, each.outOfMemory);
        }
        const int before = fake.liveLocalRefs();

        const jobjectArray result = list(str(u"k"), str(u"k"), str(u"k"));

        ASSERT_NE(result, nullptr);
        EXPECT_EQ(fake.texts(result), each.elements);
        EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "PopLocalFrame"), 0);
        EXPECT_EQ(fake.liveLocalRefs() - before, each.refsLeft);
        EXPECT_EQ(fake.described, each.described);
        EXPECT_TRUE(fake.pendingException.empty());
    }
}

TEST_F(BridgeFailureTest, aHostThatThrowsAnythingGivesNullWithNothingPending) {
    using standin::Operation;
    using standin::Thrown;
    for (Operation operation :
         {Operation::startParameters, Operation::getResourceUserIdAndPassword, Operation::getDefaultDBUserAndPassword,
          Operation::threadContext, Operation::getNamedExternalResourceData}) {
        for (Thrown thrown : {Thrown::runtimeError, Thrown::badAlloc, Thrown::ownClass, Thrown::integer}) {
            SCOPED_TRACE(static_cast<int>(operation) * 10 + static_cast<int>(thrown));
            fake.described.clear();
            standin::throwFromHost(operation, thrown);

            const bool listOperation =
                operation == Operation::threadContext || operation == Operation::getNamedExternalResourceData;
            const jobjectArray result =
                listOperation ? list(str(u"k"), str(u"k"), str(u"k")) : credentials(str(u"res"), str(u"db"), str(u"x"));

            EXPECT_EQ(result, nullptr);
            EXPECT_TRUE(fake.pendingException.empty());
            EXPECT_EQ(fake.described, (std::vector<std::string>{"java/lang/IllegalStateException"}));
            EXPECT_EQ(standin::liveStrings(), 0);
        }
    }
}

// A host value longer than a Java string can be: never handed on, neither as a negative length nor as one
// that HotSpot's NewString rejects with a NegativeArraySizeException.
struct OversizedHostString {
    const dravel::HostUnit* c_str() const { return &unit; }
    std::uint32_t length() const { return units; }
    std::uint32_t units;
    dravel::HostUnit unit = 0;
};

// A user or password too long for Java leaves no credentials: null, the failure described, nothing pending.
TEST_F(BridgeFailureTest, aCredentialTooLongForJavaGivesNull) {
    const OversizedHostString fits{1};
    const OversizedHostString tooLong{std::uint32_t{1} << 30U};
    for (const bool userTooLong : {true, false}) {
        SCOPED_TRACE(userTooLong ? "user" : "password");
        fake.described.clear();

        EXPECT_EQ(dravel::credentialsArray(fake.env(), userTooLong ? tooLong : fits, userTooLong ? fits : tooLong),
                  nullptr);

        EXPECT_EQ(fake.described, (std::vector<std::string>{"java/lang/IllegalStateException"}));
        EXPECT_TRUE(fake.pendingException.empty());
    }
}

TEST_F(BridgeFailureTest, lengthsBeyondJavaAreFailuresNotNegativeLengths) {
    static_assert(dravel::fitsJni(std::size_t{0x7FFFFFFF}) && !dravel::fitsJni(std::size_t{0x80000000}));
    static_assert(dravel::fitsJavaString(0x3FFFFFFFU) && !dravel::fitsJavaString(0x40000000U));

    EXPECT_EQ(dravel::newStringArray(fake.env(), std::size_t{0x80000000}), nullptr);
    for (const std::uint32_t units : {std::uint32_t{1} << 30U, std::uint32_t{1} << 31U}) {
        EXPECT_EQ(dravel::newJavaString(fake.env(), OversizedHostString{units}), nullptr) << units;
    }

    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "NewObjectArray"), 0);
    EXPECT_EQ(standin::calls(standin::Operation::createString), 0);
    EXPECT_EQ(fake.described, (std::vector<std::string>{"java/lang/OutOfMemoryError", "java/lang/IllegalStateException",
                                                        "java/lang/IllegalStateException"}));
    EXPECT_TRUE(fake.pendingException.empty());
}

// Makes the list's size() say length, whatever its nodes, as a host of another build mode's list does:
// libstdc++'s list keeps its size in the word after its two links.
void sayLength(std::list<TovWstring>& values, std::size_t length) {
    static_assert(sizeof(std::list<TovWstring>) == 3 * sizeof(void*), "a list of two links and a size");
    std::memcpy(reinterpret_cast<char*>(&values) + 2 * sizeof(void*), &length, sizeof length);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
}

// A host whose list's nodes are more or fewer than its size() said (the array is made for size()): the walk
// never stores past the array's end, and says that the list disagrees; a list that agrees is stored whole.
// The native's array of such a list is null, the reason described; that of one that agrees holds every value.
TEST_F(BridgeFailureTest, theListWalkTellsAListThatDisagreesWithItsSize) {
    struct Case {
        std::size_t nodes;
        jsize length;  // what size() said
        dravel::ListWalk walk;
        Strings stored;
    };
    const Case cases[] = {
        {3, 2, dravel::ListWalk::disagrees, {u"v", u"v"}},
        {2, 3, dravel::ListWalk::disagrees, {u"v", u"v", u"<null>"}},
        {3, 3, dravel::ListWalk::stored, {u"v", u"v", u"v"}},
        {0, 0, dravel::ListWalk::stored, {}},
        {0, 1, dravel::ListWalk::disagrees, {u"<null>"}},
    };
    const TovWchar unit = u'v';
    for (const Case& each : cases) {
        std::list<TovWstring> values(each.nodes);
        for (TovWstring& value : values) {
            value.assign(&unit, 1);
        }
        const jobjectArray array = dravel::newStringArray(fake.env(), static_cast<std::size_t>(each.length));

        EXPECT_EQ(dravel::storeElements(fake.env(), array, each.length, values), each.walk) << each.nodes;
        EXPECT_EQ(fake.texts(array), each.stored) << each.nodes;

        fake.described.clear();
        sayLength(values, static_cast<std::size_t>(each.length));
        const jobjectArray answered = dravel::listArray(fake.env(), values);
        sayLength(values, each.nodes);
        if (each.walk == dravel::ListWalk::disagrees) {
            EXPECT_EQ(answered, nullptr) << each.nodes;
            EXPECT_EQ(fake.described, std::vector<std::string>{"java/lang/IllegalStateException"}) << each.nodes;
        } else {
            EXPECT_EQ(fake.texts(answered), each.stored) << each.nodes;
            EXPECT_TRUE(fake.described.empty()) << each.nodes;
        }
        EXPECT_TRUE(fake.pendingException.empty()) << each.nodes;
    }
}

// The boundary serves a native of any return type: a body that throws gives the type's empty value.
TEST_F(BridgeFailureTest, theHostBoundaryGivesEachReturnTypeItsEmptyValue) {
    const auto fails = [](auto value) {
        return []() -> decltype(value) { throw std::runtime_error("host failure"); };
    };
    EXPECT_EQ(dravel::atHostBoundary(fake.env(), fails(jint{7})), 0);
    EXPECT_EQ(dravel::atHostBoundary(fake.env(), fails(jboolean{JNI_TRUE})), JNI_FALSE);
    EXPECT_EQ(dravel::atHostBoundary(fake.env(), fails(jstring{})), nullptr);
    bool ran = false;
    dravel::atHostBoundary(fake.env(), [&ran] {
        ran = true;
        throw 42;  // NOLINT(hicpp-exception-baseclass): a host may throw anything
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(dravel::atHostBoundary(fake.env(), [] { return jint{7}; }), 7);

    EXPECT_EQ(fake.described, (std::vector<std::string>(4, "java/lang/IllegalStateException")));
    EXPECT_TRUE(fake.pendingException.empty());
}

// What a native leaves pending is its body's: the boundary adds no JNI call after a body that answered, for
// any shape, and a credentials element's exception stays for the caller with the array.
TEST_F(BridgeFailureTest, theHostBoundaryLeavesPendingWhatTheBodyLeft) {
    struct Case {
        jobjectArray (*run)(JNIEnv* env, const std::function<jobjectArray()>& body);
        bool answers;         // the body answers an array, else null
        const char* pending;  // what the body leaves pending ("" nothing), and so what the caller sees
    };
    const auto credentials = [](JNIEnv* env, const std::function<jobjectArray()>& body) {
        return dravel::atHostBoundary<dravel::shapes::Credentials>(env, body);
    };
    const auto list = [](JNIEnv* env, const std::function<jobjectArray()>& body) {
        return dravel::atHostBoundary<dravel::shapes::List>(env, body);
    };
    const std::vector<Case> cases = {
        {credentials, true, "java/lang/OutOfMemoryError"},
        {credentials, false, ""},
        {list, true, ""},
        {list, false, ""},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& each = cases[index];
        const auto answer = each.answers ? static_cast<jobjectArray>(static_cast<jobject>(str(u"value"))) : nullptr;
        fake.calls.clear();
        const jobjectArray result = each.run(fake.env(), [&] {
            fake.pendingException = each.pending;
            return answer;
        });
        EXPECT_EQ(result, answer) << index;
        EXPECT_EQ(fake.pendingException, each.pending) << index;
        EXPECT_TRUE(fake.calls.empty()) << index;
        fake.pendingException.clear();
    }
}

TEST_F(BridgeFailureTest, aHostFailureIsReportedAfterClearingAnExceptionAlreadyPending) {
    fake.pendingException = "java/lang/ArithmeticException";

    dravel::reportHostFailure(fake.env());

    EXPECT_EQ(fake.described, (std::vector<std::string>{"java/lang/ArithmeticException", "java/lang/IllegalStateException"}));
    EXPECT_TRUE(fake.pendingException.empty());
}

}  // namespace
