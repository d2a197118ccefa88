// Prints a DLL's version resource as Windows reads it for the file's properties (GetFileVersionInfo,
// VerQueryValue): the fixed part's file and product versions and flags, then the strings named, one "NAME=value"
// line each, from its block 040904B0; "NAME" alone for one it lacks.
// Usage: dravel-version-info FILE NAME...
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("usage: dravel-version-info FILE NAME...\n");
        return 2;
    }
    const DWORD size = GetFileVersionInfoSizeA(argv[1], nullptr);
    std::vector<char> info(size);
    if (size == 0 || GetFileVersionInfoA(argv[1], 0, size, info.data()) == 0) {
        std::printf("%s has no version resource: error %lu\n", argv[1], GetLastError());
        return 1;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length) != 0 && fixed != nullptr) {
        std::printf("fileVersion=%u.%u.%u.%u\nproductVersion=%u.%u.%u.%u\nflags=%#lx\n",
                    unsigned{HIWORD(fixed->dwFileVersionMS)}, unsigned{LOWORD(fixed->dwFileVersionMS)},
                    unsigned{HIWORD(fixed->dwFileVersionLS)}, unsigned{LOWORD(fixed->dwFileVersionLS)},
                    unsigned{HIWORD(fixed->dwProductVersionMS)}, unsigned{LOWORD(fixed->dwProductVersionMS)},
                    unsigned{HIWORD(fixed->dwProductVersionLS)}, unsigned{LOWORD(fixed->dwProductVersionLS)},
                    fixed->dwFileFlags & fixed->dwFileFlagsMask);
    }
    for (int index = 2; index < argc; ++index) {
        const std::string query = std::string("\\StringFileInfo\\040904B0\\") + argv[index];
        char* value = nullptr;
        if (VerQueryValueA(info.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) != 0 && length > 0) {
            std::printf("%s=%s\n", argv[index], value);
        } else {
            std::printf("%s\n", argv[index]);
        }
    }
    return 0;
}
