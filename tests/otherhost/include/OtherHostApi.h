/*
 * Keeps what it marks exported even where a build hides symbols by default.
 */
#pragma once

#define OTHERHOST_API __attribute__((visibility("default")))
