#pragma once

// Marks what libDravel.so (Dravel.dll) exports to other modules; everything else in it is hidden. A DLL exports
// only what __declspec(dllexport) marks, and its users import it: the bridge's own code is built with
// DRAVEL_BUILDING.
#if defined(_WIN32) && defined(DRAVEL_BUILDING)
#define DRAVEL_EXPORT __declspec(dllexport)
#elif defined(_WIN32)
#define DRAVEL_EXPORT __declspec(dllimport)
#else
#define DRAVEL_EXPORT __attribute__((visibility("default")))
#endif
