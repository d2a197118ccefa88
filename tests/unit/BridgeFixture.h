#pragma once

#include <com_corvane_broker_jdbcnodes_JDBCParameters.h>
#include <gtest/gtest.h>

#include <string>

#include "FakeJniEnv.h"
#include "StandInControl.h"

inline standin::Units units(const std::u16string& text) { return {text.begin(), text.end()}; }

// Runs both native methods on a fake JNIEnv against an empty stand-in host, and checks after each
// test what must always hold: no JNI call made while an exception was pending, none handed a dead
// reference, every string's characters released, no host string left alive.
class BridgeFixture : public ::testing::Test {
protected:
    void SetUp() override { standin::reset(); }

    void TearDown() override {
        EXPECT_TRUE(fake.callsWhilePending.empty()) << "first: " << fake.callsWhilePending.front();
        EXPECT_TRUE(fake.deadRefsUsed.empty()) << "first: " << fake.deadRefsUsed.front();
        EXPECT_EQ(fake.unreleasedChars, 0);
        EXPECT_EQ(standin::liveStrings(), 0);
    }

    jobjectArray credentials(jstring resourceKey, jstring databaseName, jstring identity) {
        return Java_com_corvane_broker_jdbcnodes_JDBCParameters_getResourceUserAndPassword(
            fake.env(), nullptr, resourceKey, databaseName, identity);
    }

    jobjectArray list(jstring key1, jstring key2, jstring key3) {
        return Java_com_corvane_broker_jdbcnodes_JDBCParameters_getNamedExternalResourceData(fake.env(), nullptr,
                                                                                            key1, key2, key3);
    }

    jstring str(const std::u16string& text) { return fake.string(text); }

    FakeJniEnv fake;
};
