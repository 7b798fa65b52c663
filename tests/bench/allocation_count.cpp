// The replaced global allocation functions of a benchmark program. In a file of their own, so
// that no call site sees new and delete inlined.
#include "allocation_count.h"

#include <cstdlib>
#include <new>

namespace {

uint64_t g_allocations = 0;

} // namespace

uint64_t heapAllocations() {
    return g_allocations;
}

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
