// The number that the item passes to labelsmith on its command line; labelsmith shows its list
// only when started with it.
#pragma once

#include <cstdint>

inline constexpr int32_t kLaunchCode = 57;
static_assert(kLaunchCode >= 10 && kLaunchCode <= 99, "the launch code has two decimal digits");

// The number on labelsmith's command line, by the platform's decimal conversion: leading white
// space, an optional sign, then the digits up to the first other character; 0 without digits
// (and for no command line at all).
int32_t launchCodeOf(const char16_t* commandLine);

// Whether labelsmith was started by the item: its number is the launch code.
bool isLaunchCode(int32_t code);
