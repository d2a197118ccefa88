/*
 * Checks a shared object's count: what share and release return, how copying and assignment carry
 * the count over, and that updates from several threads all take effect. The count is seen only
 * through those return values, so countOf adds one and takes it off again. The object never
 * deletes itself; whoever gets 0 from release does that, through the virtual destructor.
 */
#include "TovShared.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <numeric>
#include <thread>
#include <typeinfo>
#include <vector>

namespace {

// A pointer of 8 bytes and a count of 4 make 12, padded to 16 by the alignment of 8. With another
// pointer size the check passes without looking.
static_assert(sizeof(void*) != 8 || (sizeof(TovShared) == 16 && alignof(TovShared) == 8),
              "on 64-bit: the virtual-table pointer and the 32-bit count");

// The count of an object, read without changing it.
std::int32_t countOf(TovShared& object) {
    // The count is one higher between the two calls, so the result is exact only while no other
    // thread uses the object.
    object.share();
    return object.release();
}

// The count reaches the caller's object because copying a TovShared copies its count too; a count
// of zero or less gives a new object's 0.
TovShared withCount(std::int32_t count) {
    TovShared object;
    for (std::int32_t step = 0; step < count; ++step) {
        object.share();
    }
    return object;
}

TEST(TovSharedTest, countsAsGiven) {
    struct Case {
        const char* what;
        std::int32_t start;
        bool share;
        std::int32_t result;
    };
    const Case cases[] = {
        {"a new object's share gives 1", 0, true, 1},
        {"then release gives 0", 1, false, 0},
        {"release at 0 gives -1, unclamped", 0, false, -1},
        {"share from -1 gives 0", -1, true, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        TovShared object;
        // A single release takes a new object from 0 to -1, the one negative start in the table.
        if (each.start < 0) {
            object.release();
        } else {
            object = withCount(each.start);
        }
        EXPECT_EQ(each.share ? object.share() : object.release(), each.result);
    }
}

TEST(TovSharedTest, copiesTakeTheSourcesCount) {
    TovShared three = withCount(3);
    TovShared copy(three);
    EXPECT_EQ(countOf(copy), 3);

    TovShared other = withCount(7);
    TovShared& assigned = (other = three);
    EXPECT_EQ(&assigned, &other);
    EXPECT_EQ(countOf(other), 3);
    // The source keeps its 3 after being copied and assigned from.
    EXPECT_EQ(countOf(three), 3);
}

// Assigning an object to itself changes nothing, not even while other threads share it: an assignment
// that read the count and stored it back would lose their updates in between.
TEST(TovSharedTest, selfAssignmentLosesNoConcurrentUpdate) {
    constexpr int kShares = 1'000'000;
    TovShared object;
    std::atomic<bool> sharing{true};
    std::thread sharer([&] {
        for (int share = 0; share < kShares; ++share) {
            object.share();
        }
        sharing = false;
    });
    TovShared& self = object;
    // Assigns for as long as the other thread is sharing. One stale count written back would leave
    // the total below 1,000,000.
    while (sharing) {
        object = self;
    }
    sharer.join();
    EXPECT_EQ(countOf(object), kShares);
}

struct Derived : TovShared {
    // Keeps a reference to the caller's flag, which the destructor sets, so the flag must outlive
    // the object.
    explicit Derived(bool& destroyed) : destroyed_(destroyed) {}
    ~Derived() override { destroyed_ = true; }
    bool& destroyed_;
};

// Assignment through the base copies the count and nothing else: each object keeps its own dynamic
// type, and so its own destructor.
TEST(TovSharedTest, assigningBetweenDerivedTypesKeepsEachObjectsOwnType) {
    struct Other : TovShared {};
    bool derivedDestroyed = false;
    TovShared* derived = new Derived(derivedDestroyed);
    auto* other = new Other;
    other->share();
    other->share();

    *static_cast<TovShared*>(derived) = *other;

    // The 2 comes from the two shares of the other object; the new object started at 0.
    EXPECT_EQ(countOf(*derived), 2);
    EXPECT_EQ(typeid(*derived), typeid(Derived));
    EXPECT_EQ(typeid(*static_cast<TovShared*>(other)), typeid(Other));
    // Deletes through the base pointer, so the flag is set only if the destructor is virtual and
    // the assignment left the type alone.
    delete derived;
    EXPECT_TRUE(derivedDestroyed);
    *static_cast<TovShared*>(other) = TovShared();
    EXPECT_EQ(typeid(*static_cast<TovShared*>(other)), typeid(Other));
    delete other;
}

TEST(TovSharedTest, theLastReleaseDeletesThroughTheBase) {
    bool destroyed = false;
    TovShared* object = new Derived(destroyed);
    object->share();
    object->share();
    EXPECT_EQ(object->release(), 1);
    // The two shares made the count 2, so the first release gave 1 and this one gives 0, which
    // tells the caller to delete.
    if (object->release() == 0) {
        delete object;
    }
    EXPECT_TRUE(destroyed);
}

TEST(TovSharedTest, concurrentUpdatesAreNeitherLostNorShared) {
    constexpr int kThreads = 8;
    constexpr int kCalls = 20000;
    TovShared object;
    // Sized before any thread starts and not resized while they run, so each thread can append to
    // its own inner vector without a lock.
    std::vector<std::vector<std::int32_t>> seen(kThreads);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            // Holds every thread until all have been created, so that their calls overlap.
            while (!go.load()) {
            }
            for (int call = 0; call < kCalls; ++call) {
                seen[thread].push_back(object.share());
            }
        });
    }
    go = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Each share returned its own result: together they are 1..N, each once.
    std::vector<std::int32_t> all;
    for (const auto& results : seen) {
        all.insert(all.end(), results.begin(), results.end());
    }
    std::sort(all.begin(), all.end());
    std::vector<std::int32_t> expected(all.size());
    std::iota(expected.begin(), expected.end(), 1);
    // 8 threads of 20,000 calls must give exactly 1 to 160,000. A lost update would show as a
    // repeated number.
    EXPECT_EQ(all, expected);

    // The joined threads are dropped so the vector can be used again; the object keeps its count
    // of 160,000.
    threads.clear();
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&] {
            for (int call = 0; call < kCalls; ++call) {
                // Each round adds one and takes off two, a net loss of one, so 160,000 rounds
                // bring the count back to 0.
                object.share();
                object.release();
                object.release();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(countOf(object), 0);
}

}  // namespace
