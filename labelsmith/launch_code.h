// The number that the item passes to labelsmith on its command line; labelsmith shows its list
// only when started with it.
#pragma once

#include <cstdint>

inline constexpr int32_t kLaunchCode = 57;
static_assert(kLaunchCode >= 10 && kLaunchCode <= 99, "the launch code has two decimal digits");
