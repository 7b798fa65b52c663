// Whole values over the registry layer: how the settings and the stores read a value of any
// stored size into their fixed buffers without reading past them.
#pragma once

#include "settings/registry.h"

#include <cstdint>
#include <vector>

// A value larger than this is not read at all and counts as absent.
constexpr uint32_t kMaxValueBytes = 64 * 1024;

// What a read of one value learnt: the value, that the key holds no such value (absent, larger
// than kMaxValueBytes, or gone or grown between the size query and the data read), or nothing at
// all because the registry refused the read or no memory could hold the value (a device short of
// memory answers so). A value that
// could not be read may well be stored: it must not be written back from what the reader holds.
enum class ValueRead { Found, Absent, Failed };

// The whole stored value: a size query, then the data.
// type, when given, receives the value's registry type.
ValueRead readValueBytes(RegKey key, const char16_t* name, std::vector<uint8_t>& bytes,
                         uint32_t* type = nullptr);
// As readValueBytes; true when the value was found.
bool readWholeValue(RegKey key, const char16_t* name, std::vector<uint8_t>& bytes,
                    uint32_t* type = nullptr);

// The stored bytes as a little-endian 32-bit number: the first 4 bytes of a longer value, a
// shorter one zero-extended.
uint32_t storedNumber(const std::vector<uint8_t>& bytes);

// A stored number, read as storedNumber reads the whole value: a value of at most
// kSmallValueBytes (every number the item writes) takes one data query and no heap memory; a
// longer one is read whole. False when the value is absent or, read whole, counts as absent.
// type and size, when given, receive the value's registry type and stored size.
constexpr uint32_t kSmallValueBytes = 16;
ValueRead readNumber(RegKey key, const char16_t* name, uint32_t& number, uint32_t* type = nullptr,
                     uint32_t* size = nullptr);
// As readNumber; true when the value was found.
bool readNumberValue(RegKey key, const char16_t* name, uint32_t& number, uint32_t* type = nullptr,
                     uint32_t* size = nullptr);

// Writes a REG_DWORD of 4 little-endian bytes; true when it was stored.
bool writeNumberValue(RegKey key, const char16_t* name, uint32_t value);
