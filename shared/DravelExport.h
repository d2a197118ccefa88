#pragma once

// Marks what libDravel.so exports to other modules; everything else in it is hidden.
#define DRAVEL_EXPORT __attribute__((visibility("default")))
