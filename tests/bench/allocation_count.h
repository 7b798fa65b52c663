// The heap allocations of a benchmark program: its global operator new counts every call.
#pragma once

#include <cstdint>

// Calls of operator new (and new[]) since the program started.
uint64_t heapAllocations();
