#pragma once

#include <jni.h>

#include <string_view>

// On Windows a DLL exports only what __declspec(dllexport) marks: with a jni_md.h whose JNIEXPORT is anything
// else (the Linux one's visibility attribute), Dravel.dll would build without its entry points and the JVM
// would fail to bind the natives. The entry points' files include this, so such a build stops here.
#if defined(_WIN32)
// Only a macro can spell out what JNIEXPORT expands to.
#define DRAVEL_TEXT_OF(...) #__VA_ARGS__     // NOLINT(cppcoreguidelines-macro-usage)
#define DRAVEL_TEXT(...) DRAVEL_TEXT_OF(__VA_ARGS__)  // NOLINT(cppcoreguidelines-macro-usage)
static_assert(std::string_view(DRAVEL_TEXT(JNIEXPORT)).find("dllexport") != std::string_view::npos,
              "JNIEXPORT does not export from a DLL: build against the Windows jni_md.h (DRAVEL_JNI_MD_DIR)");
#endif
