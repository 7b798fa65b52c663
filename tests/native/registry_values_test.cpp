/*
 * Compares the two ways of reading a number from the registry: one small query through
 * readNumberValue, and the whole value fetched by readWholeValue and converted by storedNumber.
 * Both tests work on the in-memory registry, which outlives a test, so they reset it before and
 * after. The path is the same in each: store puts a value in, the key is opened and read, and the
 * key is closed again.
 */
#include "settings/registry.h"
#include "settings/registry_memory.h"
#include "settings/registry_values.h"
#include "stored_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr char16_t kPath[] = u"Software\\Moonleaf test";

// A stored number reads the same in one small query as read whole, whatever its size and type:
// the first four bytes, a shorter value zero-extended, an oversized one absent.
TEST(RegistryValues, NumbersReadAsTheWholeValueReadsThem) {
    // The sizes sit on both sides of the 4 bytes a number takes and of kMaxValueBytes, the largest
    // size that is still found.
    for (uint32_t size : {0u, 1u, 3u, 4u, 5u, 15u, 16u, 17u, 1024u, kMaxValueBytes,
                          kMaxValueBytes + 1, 70u * 1024}) {
        for (uint32_t type : {kRegDword, kRegBinary, kRegSz}) {
            SCOPED_TRACE("size " + std::to_string(size) + ", type " + std::to_string(type));
            memoryRegistryReset();
            Bytes bytes(size);
            for (uint32_t i = 0; i < size; ++i) {
                // The bytes count up from 0xA1 and wrap past 0xFF, so a lost or swapped byte
                // changes the number: A1 A2 A3 reads as 0x00A3A2A1, five bytes read as 0xA4A3A2A1.
                bytes[i] = static_cast<uint8_t>(0xA1 + i);
            }
            store(kPath, u"value", type, bytes);
            RegKey key;
            ASSERT_EQ(regOpenKey(kPath, key), RegStatus::Ok);
            std::vector<uint8_t> whole;
            uint32_t wholeType = kRegNone;
            const bool wholeFound = readWholeValue(key, u"value", whole, &wholeType);
            uint32_t number = 0xDEADBEEF;
            uint32_t numberType = kRegNone;
            uint32_t numberSize = 0;
            const bool found = readNumberValue(key, u"value", number, &numberType, &numberSize);
            regCloseKey(key);
            EXPECT_EQ(found, wholeFound);
            EXPECT_EQ(found, size <= kMaxValueBytes);
            if (found) {
                EXPECT_EQ(number, storedNumber(whole));
                EXPECT_EQ(numberType, wholeType);
                EXPECT_EQ(numberSize, whole.size());
            }
        }
    }
    memoryRegistryReset();
}

TEST(RegistryValues, AnAbsentNumberIsNotFoundAndLeavesItsOutputs) {
    memoryRegistryReset();
    // Another value is stored so that the key opens and the failure comes from the missing name
    // alone.
    store(kPath, u"other", kRegDword, dword(7));
    RegKey key;
    ASSERT_EQ(regOpenKey(kPath, key), RegStatus::Ok);
    uint32_t number = 5;
    uint32_t type = 9;
    uint32_t size = 9;
    EXPECT_FALSE(readNumberValue(key, u"value", number, &type, &size));
    EXPECT_EQ(number, 5u);
    EXPECT_EQ(type, 9u);
    EXPECT_EQ(size, 9u);
    regCloseKey(key);
    EXPECT_EQ(memoryOpenKeyCount(), 0);
    memoryRegistryReset();
}

} // namespace
