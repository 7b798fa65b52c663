// The byte layout of the records that the item and labelsmith share with the Today host and the
// shell: each is checked at compile time against its published layout, at the device's 32-bit
// width (pointers and handles of 4 bytes) and at the 64-bit desktop width (8 bytes, aligned to
// 8), so that a field declared with the wrong type shows in either build.
#pragma once

#include <cstddef>

// The size or offset of a record field at the width of this build.
constexpr std::size_t byWidth(std::size_t at32Bits, std::size_t at64Bits) {
    static_assert(sizeof(void*) == 4 || sizeof(void*) == 8, "a 32-bit or a 64-bit build");
    return sizeof(void*) == 4 ? at32Bits : at64Bits;
}
