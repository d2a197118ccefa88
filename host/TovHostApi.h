#pragma once

// Marks what the host libraries export; everything else in them is hidden.
#define TOV_HOST_API __attribute__((visibility("default")))
