// libDravel.so loaded as the broker's JVM loads it, and what to do when the loader cannot.
#include <algorithm>
#include <set>

#include "checker/Checks.h"
#include "checker/JavaCalls.h"
#include "checker/LoadedObjects.h"
#include "LocalFrame.h"

namespace hostcheck {
namespace {

// The library that the loader could not find, from its message ("libx.so.5: cannot open shared object file").
std::string missingLibrary(const std::string& message) {
    // Cuts the word that ends where the loader's phrase begins. In "x.so: liby.so: cannot open
    // shared object file" the phrase starts at 13 and the last space before it is at 5, leaving
    // "liby.so".
    const std::size_t end = message.find(": cannot open shared object file");
    const std::size_t start = message.rfind(' ', end);
    return message.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

// What to do about a loader's message.
std::string advice(const std::string& message, const std::string& runpath) {
    // An undefined symbol means that the libraries were found but are the wrong ones, so the
    // advice concerns their order, not a missing file.
    if (message.find("undefined symbol") != std::string::npos) {
        return "the host libraries found at run time lack an operation the bridge was built against: put the "
               "libraries it was built against first (fix DRAVEL_HOST_RUNPATH, or a stray LD_LIBRARY_PATH)";
    }
    if (message.find("cannot open shared object file") != std::string::npos) {
        return missingLibrary(message) + " is not found where libDravel.so has the loader look (RUNPATH " +
               (runpath.empty() ? "none" : runpath) +
               ", then the system's folders): put the host's libraries there, or rebuild with DRAVEL_HOST_RUNPATH "
               "naming the folder that holds them";
    }
    if (message.find("java.library.path") != std::string::npos) {
        return "no libDravel.so there: install the runtime package, or give --library-path the folder that holds "
               "libDravel.so";
    }
    if (message.find("wrong ELF class") != std::string::npos || message.find("invalid ELF header") != std::string::npos) {
        return "that libDravel.so is not a library for this machine and JVM";
    }
    return "see the troubleshooting section of dravel-host-check(1)";
}

// Shows the SONAME beside the path, because the file's name can differ from the name other
// libraries ask for. An object without one shows its path alone.
std::string described(const LoadedObject& object) {
    return object.path + (object.soname.empty() ? "" : " (SONAME " + object.soname + ")");
}

}  // namespace

bool checkBridgeLoads(CheckRecords& report, JNIEnv* env, const std::string& libraryPath, const std::string& runpath) {
    const std::string check = "libDravel.so loads as the broker's JVM loads it (System.loadLibrary from " + libraryPath + ")";
    report.begin(check);
    // The state before the load, by path. Without it, libraries the JVM already had could not be
    // told from those that came with the bridge.
    std::set<std::string> before;
    for (const LoadedObject& object : loadedObjects()) {
        before.insert(object.path);
    }
    const dravel::LocalFrame frame(env, kCheckReferences);
    const jclass parameters = env->FindClass(kParameters);
    // Initializing the class runs its System.loadLibrary("Dravel").
    const Native& any = natives().front();
    // The lookup forces the class's initializer to run, and with it the load. Its result is only
    // tested for null; no native is called here.
    if (parameters == nullptr || env->GetStaticMethodID(parameters, any.table.name, any.signature.c_str()) == nullptr) {
        // The throwable is read and cleared here, so the caller doesn't inherit a pending
        // exception from a failed load. Its masked text is also what advice searches for the
        // loader's wording.
        const std::string message =
            env->ExceptionCheck() == JNI_TRUE ? report.masked(takeThrowable(env)) : "no such class or method";
        report.failed(check, message + ": " + advice(message, runpath));
        return false;
    }
    // What came with it: the objects newly loaded that it needs, and that they need in turn.
    std::vector<LoadedObject> loaded = loadedObjects();
    loaded.erase(std::remove_if(loaded.begin(), loaded.end(),
                                [&](const LoadedObject& object) { return before.count(object.path) != 0; }),
                 loaded.end());
    const auto bridge = std::find_if(loaded.begin(), loaded.end(), [](const LoadedObject& object) {
        return object.soname.rfind("libDravel.so", 0) == 0;
    });
    // Without a matching new object there is no list of needs to follow, so the pass names the
    // library only.
    if (bridge == loaded.end()) {
        report.passed(check, "loaded libDravel.so");
        return true;
    }
    // Starts with the bridge's direct needs and grows as they are found. Names that match no new
    // object, such as a library loaded earlier, are left out of the report.
    std::set<std::string> wanted(bridge->needed.begin(), bridge->needed.end());
    std::string with;
    for (bool more = true; more;) {
        more = false;
        for (LoadedObject& object : loaded) {
            if (!object.path.empty() && wanted.count(object.soname) != 0) {
                with += (with.empty() ? "" : ", ") + described(object);
                wanted.insert(object.needed.begin(), object.needed.end());
                // An empty path marks the object as done. Each further pass needs at least one
                // newly marked object, so the loop ends even when libraries need each other.
                object.path.clear();  // reported
                more = true;
            }
        }
    }
    report.passed(check, "loaded " + described(*bridge) + (with.empty() ? "" : "; with it " + with));
    return true;
}

}  // namespace hostcheck
