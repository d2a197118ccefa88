// A host module that counts references with TovShared from an installed Dravel.
#include <TovShared.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

int destroyed = 0;

class Document : public TovShared {
public:
    // override compiles only while the base destructor is virtual, which the delete through
    // TovShared needs.
    ~Document() override { ++destroyed; }
};

int failures = 0;

void check(bool ok, const char* what) {
    // Goes on after a failure, so one run reports them all.
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

}  // namespace

int main() {
    TovShared* document = new Document;
    check(document->share() == 1, "first share gives 1");
    check(document->share() == 2, "second share gives 2");

    std::vector<std::thread> owners;
    for (int owner = 0; owner < 8; ++owner) {
        owners.emplace_back([document] {
            for (int round = 0; round < 10000; ++round) {
                // Each pair is balanced, and the two shares held by main keep the count from
                // reaching 0 meanwhile.
                document->share();
                document->release();
            }
        });
    }
    for (std::thread& owner : owners) {
        owner.join();
    }
    check(document->release() == 1, "no update lost across threads");
    // release gives the count left and doesn't delete; the last owner does.
    if (document->release() == 0) {
        delete document;  // through the base: the derived destructor runs
    }
    check(destroyed == 1, "deleted through a TovShared pointer");

    Document original;
    original.share();
    Document copy(original);
    // original was shared once, so the copy starts at 1 and releasing it gives 0.
    check(copy.release() == 0, "a copy takes the count");
    std::puts(failures == 0 ? "consumer: all checks passed" : "consumer: checks failed");
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
