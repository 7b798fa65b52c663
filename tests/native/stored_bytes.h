// Stored registry bytes for the native tests, written into the in-memory registry.
#pragma once

#include "settings/registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

using Bytes = std::vector<uint8_t>;

// UTF-16LE bytes of a text, without a terminating null.
inline Bytes utf16(std::u16string_view text) {
    Bytes bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

inline Bytes dword(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

// Writes a value as given, creating its key.
inline void store(const char16_t* path, const char16_t* name, uint32_t type, const Bytes& bytes) {
    RegKey key;
    ASSERT_EQ(regCreateKey(path, key), RegStatus::Ok);
    regSetValue(key, name, type, bytes.data(), static_cast<uint32_t>(bytes.size()));
    regCloseKey(key);
}
