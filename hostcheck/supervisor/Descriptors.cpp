/*
 * Closes the gaps between the descriptors to keep, in rising order, and then all above the last.
 * With 7, 1 and 5 kept, it closes 3 to 4, 6, and 8 upwards.
 */
#include "supervisor/Descriptors.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace hostcheck {
namespace {

// [first, last], by close_range where the kernel has it, one by one up to the descriptor limit elsewhere.
void closeRange(unsigned first, unsigned last) {
    if (first > last) {
        return;
    }
    if (syscall(SYS_close_range, first, last, 0) == 0) {  // NOLINT(cppcoreguidelines-pro-type-vararg)
        return;
    }
    rlimit limit{};
    // The cap also ends the loop below: a last of UINT_MAX alone would never be passed.
    const unsigned most = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                              ? static_cast<unsigned>(std::min<rlim_t>(limit.rlim_cur, INT_MAX))
                              : 65536U;
    for (unsigned fd = first; fd <= std::min(last, most); ++fd) {
        close(static_cast<int>(fd));
    }
}

}  // namespace

void closeAllBut(const std::vector<int>& kept) {
    std::vector<unsigned> keep;
    for (const int fd : kept) {
        // Drops negative numbers too, which the cast would turn into huge ones.
        if (fd > 2) {
            keep.push_back(static_cast<unsigned>(fd));
        }
    }
    std::sort(keep.begin(), keep.end());
    unsigned from = 3;
    for (const unsigned fd : keep) {
        // For a duplicate, or for 3 itself, the range is empty and closeRange returns at once.
        closeRange(from, fd - 1);
        from = fd + 1;
    }
    closeRange(from, UINT_MAX);
}

}  // namespace hostcheck
