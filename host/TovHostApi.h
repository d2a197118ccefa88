#pragma once

// Marks what the host libraries export; everything else in them is hidden. A DLL exports only what
// __declspec(dllexport) marks, and its users import it: the stand-in defines TOV_HOST_BUILDING while it is built.
#if defined(_WIN32) && defined(TOV_HOST_BUILDING)
#define TOV_HOST_API __declspec(dllexport)
#elif defined(_WIN32)
#define TOV_HOST_API __declspec(dllimport)
#else
#define TOV_HOST_API __attribute__((visibility("default")))
#endif
