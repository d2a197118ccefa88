// The JNI calls the bridge makes, in order.
#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "JavaStrings.h"

namespace {

using Calls = std::vector<std::string>;

// Calls that succeed are not followed by an exception check: only a failure leaves one pending.
const Calls kConversion = {"GetStringChars", "GetStringLength", "ReleaseStringChars"};
// Expected once for each result, after the conversions and before the first element is stored,
// whatever the number of elements.
const Calls kNewArray = {"FindClass", "NewObjectArray"};

Calls joined(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

class JniCallOrderTest : public BridgeFixture {};

TEST_F(JniCallOrderTest, aNullArgumentMakesNoCallAndAnEmptyOneTheWholeConversion) {
    TovWstring fromNull;
    dravel::toWstring(fake.env(), nullptr, fromNull);
    EXPECT_TRUE(fake.calls.empty());

    TovWstring fromEmpty;
    dravel::toWstring(fake.env(), str(u""), fromEmpty);
    // The list was not cleared, but the null argument left it empty, so it holds the calls of this
    // conversion alone.
    EXPECT_EQ(fake.calls, kConversion);

    EXPECT_EQ(fromNull.length(), 0U);
    EXPECT_EQ(fromEmpty.length(), 0U);
    // Even a string converted from null must have a readable terminator.
    EXPECT_EQ(fromNull.c_str()[0], 0U);
}

TEST_F(JniCallOrderTest, credentialCallConvertsLooksUpAndStoresTwoElements) {
    standin::putResourceCredentials(units(u"res"), units(u"db"), units(u"id"), units(u"alice"), units(u"pw"));

    // The null database name makes no call, so two conversions are expected for three arguments.
    // It is looked up as the empty name, which misses the entry under "db".
    const jobjectArray result = credentials(str(u"res"), nullptr, str(u"id"));

    const Calls store = {"NewString", "SetObjectArrayElement"};
    EXPECT_EQ(fake.calls, joined({kConversion, kConversion, kNewArray, store, store}));
    EXPECT_EQ(fake.texts(result), (std::vector<std::u16string>{u"", u""}))
        << "the resource is held under another database name; the defaults of the empty name are empty";
}

TEST_F(JniCallOrderTest, listCallStoresItsElementsInLocalFrames) {
    // 300 values need two frames, one of 256 elements and one of 44. The empty value at index 1
    // must be stored like the others.
    std::vector<standin::Units> values(300, units(u"v"));
    values[1] = units(u"");
    standin::putNamedExternalResourceData(units(u"a"), units(u"b"), units(u"c"), values);

    const jobjectArray result = list(str(u"a"), str(u"b"), str(u"c"));

    const Calls store = {"NewString", "SetObjectArrayElement"};
    Calls expected = joined({kConversion, kConversion, kConversion, kNewArray});
    for (std::size_t index = 0; index < values.size(); ++index) {
        // The full frame is popped before the next is pushed, so the frames never nest.
        if (index == 256) {
            expected.emplace_back("PopLocalFrame");
        }
        if (index % 256 == 0) {
            expected.emplace_back("PushLocalFrame");
        }
        expected.insert(expected.end(), store.begin(), store.end());
    }
    expected.emplace_back("PopLocalFrame");
    EXPECT_EQ(fake.calls, expected);
    EXPECT_EQ(fake.texts(result).size(), values.size());
    EXPECT_EQ(fake.texts(result)[1], u"");
    // The 300 element references are gone without any DeleteLocalRef, since popping the frames
    // ended them.
    EXPECT_EQ(fake.liveLocalRefs(), 5) << "the three arguments, the class and the array";
    EXPECT_FALSE(fake.frameOverfilled);
}

TEST_F(JniCallOrderTest, argumentsAreConvertedInTheMethodsOwnOrder) {
    credentials(str(u"res"), str(u"db"), str(u"id"));
    // The database name and identity come before the resource key, unlike the parameter order of
    // resource, database, identity.
    EXPECT_EQ(fake.charsAskedFor, (std::vector<std::u16string>{u"db", u"id", u"res"}));

    fake.charsAskedFor.clear();
    list(str(u"k1"), str(u"k2"), str(u"k3"));
    EXPECT_EQ(fake.charsAskedFor, (std::vector<std::u16string>{u"k1", u"k2", u"k3"}));
}

// With three null keys and an empty host the result is a null array, not an empty one, so neither
// a class nor a frame is needed.
TEST_F(JniCallOrderTest, nothingFoundMakesNoClassLookup) {
    EXPECT_EQ(list(nullptr, nullptr, nullptr), nullptr);
    EXPECT_TRUE(fake.calls.empty());
}

}  // namespace
