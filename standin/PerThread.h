#pragma once

#include <deque>
#include <mutex>

namespace standin {

// Each thread's own T, made on the thread's first use and kept until the process ends. The thread reaches it
// through a plain pointer, so a thread's end runs no code of the stand-in's: under mingw-w64 thread_local is
// emulated, and a thread-local destructor may run after the thread's storage is gone. The states of ended
// threads stay listed, so readers can sum them and nothing they hold is lost to a leak checker; a thread
// costs its T once, for the life of the process.
template <class T>
class PerThread {
public:
    static T& own() {
        thread_local T* mine = nullptr;
        if (mine == nullptr) {
            mine = &added();
        }
        return *mine;
    }

    // Calls visit(const T&) for every thread's T, the ended threads' too, while no thread is added.
    template <class Visit>
    static void forEach(Visit visit) {
        All& all = list();
        const std::lock_guard<std::mutex> lock(all.mutex);
        for (const T& each : all.states) {
            visit(each);
        }
    }

private:
    struct All {
        std::mutex mutex;
        std::deque<T> states;  // a deque keeps each element where it is as more are added
    };

    // Never destroyed: threads may still reach their state while the process exits.
    static All& list() {
        static auto* instance = new All;
        return *instance;
    }

    static T& added() {
        All& all = list();
        const std::lock_guard<std::mutex> lock(all.mutex);
        return all.states.emplace_back();
    }
};

}  // namespace standin
