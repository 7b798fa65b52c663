/*
 * Checks how day marks pass between a DayMarkStore, which holds a 32-bit mask for each category
 * from 1 to 6, and an in-memory registry. Tests prepare values with store or toggleDayMark and
 * read the raw bytes back through stored. A toggle loads the month, flips one bit and writes back
 * that category's mask alone; loading creates month keys that do not exist yet, but no values in
 * them. The registry outlives a single test, so the fixture empties it before and after each one
 * and checks that no key was left open.
 */
#include "settings/day_marks.h"
#include "settings/registry.h"
#include "settings/registry_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

const std::u16string kItemKey = u"Software\\Microsoft\\Today\\Items\\Moonleaf";

// Appends a single digit, so it only suits categories 0 to 9.
std::u16string categoryKey(int category) {
    return kItemKey + u"\\customdate" + static_cast<char16_t>(u'0' + category);
}

std::u16string valueName(int category) {
    // The digit is made a string first: adding a char16_t to the literal would move its pointer
    // instead of joining text.
    return u"cday" + std::u16string(1, static_cast<char16_t>(u'0' + category)) + u"DWORD";
}

// Lowest byte first, the order in which the masks are stored: 0x80010005 becomes 05 00 01 80.
Bytes dword(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

void store(const std::u16string& path, const std::u16string& name, uint32_t type,
           const Bytes& bytes) {
    RegKey key;
    // A failed assertion leaves only this helper, not the calling test. No key is open at that
    // point, so nothing needs closing.
    ASSERT_EQ(regCreateKey(path.c_str(), key), RegStatus::Ok);
    regSetValue(key, name.c_str(), type, bytes.data(), static_cast<uint32_t>(bytes.size()));
    regCloseKey(key);
}

class DayMarks : public ::testing::Test {
  protected:
    void SetUp() override { memoryRegistryReset(); }
    void TearDown() override {
        EXPECT_EQ(memoryOpenKeyCount(), 0);
        // Switched off here as well, so that a test that stops early does not leave opens failing
        // for the next one.
        memoryRegistryFailOpens(false);
        memoryRegistryReset();
    }
    // The stored mask of category N in a month key, or nullptr.
    const MemoryValue* stored(int category, const std::u16string& month) {
        return memoryValue(categoryKey(category) + u"\\" + month, valueName(category));
    }
};

struct KeyCase {
    int category, year, month;
    const char16_t* path;
};

// The paths are spelled out rather than built with categoryKey, so they check monthMarkKeyPath
// independently. With a four-digit year the unpadded months stay distinct: 20081 is January,
// 200811 is November.
const KeyCase kKeyCases[] = {
    {3, 2008, 3, u"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate3\\20083"},
    {3, 2008, 12, u"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate3\\200812"},
    {1, 2008, 1, u"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate1\\20081"},
    {6, 2008, 10, u"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate6\\200810"},
    {2, 2008, 11, u"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate2\\200811"},
};

TEST_F(DayMarks, MonthKeysNameTheYearThenTheMonthWithoutLeadingZeros) {
    for (const KeyCase& c : kKeyCases) {
        char16_t path[96];
        ASSERT_TRUE(monthMarkKeyPath(path, 96, c.category, c.year, c.month));
        EXPECT_EQ(std::u16string(path), std::u16string(c.path));
    }
    char16_t name[16];
    ASSERT_TRUE(monthMarkValueName(name, 16, 4));
    EXPECT_EQ(std::u16string(name), u"cday4DWORD");
}

TEST_F(DayMarks, NamesThatCannotBeFormedAreRefusedWithinTheirBuffers) {
    char16_t path[96] = u"x";
    EXPECT_FALSE(monthMarkKeyPath(path, 96, 0, 2008, 1));
    // The buffer began with "x", so the null shows that a refusal empties it.
    EXPECT_EQ(path[0], u'\0');
    EXPECT_FALSE(monthMarkKeyPath(path, 96, 7, 2008, 1));
    // One character short of "...customdate1\20081" and its null.
    char16_t tight[60];
    const std::u16string full = std::u16string(kKeyCases[2].path);
    // The size includes the null. This path has 57 characters, so 57 is refused and 58 is enough;
    // both lie within the 60 of the buffer.
    EXPECT_FALSE(monthMarkKeyPath(tight, full.size(), 1, 2008, 1));
    EXPECT_EQ(tight[0], u'\0');
    EXPECT_TRUE(monthMarkKeyPath(tight, full.size() + 1, 1, 2008, 1));
    char16_t name[10];
    EXPECT_FALSE(monthMarkValueName(name, 10, 1)); // "cday1DWORD" needs 11
}

TEST_F(DayMarks, TaggingDay31SetsBit30AndDay1Bit0) {
    DayMarkStore marks;
    bool refreshPending = false;
    toggleDayMark(marks, refreshPending, 2, 2008, 12, 31);
    EXPECT_TRUE(refreshPending);
    // Has to hold before the lines below read through the pointer.
    ASSERT_NE(stored(2, u"200812"), nullptr);
    EXPECT_EQ(stored(2, u"200812")->type, kRegDword);
    EXPECT_EQ(stored(2, u"200812")->bytes, dword(1u << 30));
    toggleDayMark(marks, refreshPending, 2, 2008, 12, 1);
    EXPECT_EQ(stored(2, u"200812")->bytes, dword((1u << 30) | 1u));
    // The query takes no year or month: it answers from the masks in the store, so from the month
    // loaded last.
    EXPECT_TRUE(dayCarriesMark(marks, 2, 31));
    EXPECT_TRUE(dayCarriesMark(marks, 2, 1));
    EXPECT_FALSE(dayCarriesMark(marks, 2, 2));
}

TEST_F(DayMarks, TogglingTwiceRestoresTheStoredMask) {
    // Bits 0 and 2 are days 1 and 3; bit 31 belongs to no day. Toggling day 17 flips bit 16, which
    // adds 0x10000.
    store(categoryKey(4) + u"\\20085", valueName(4), kRegDword, dword(0x80000005u));
    DayMarkStore marks;
    bool refreshPending = false;
    toggleDayMark(marks, refreshPending, 4, 2008, 5, 17);
    EXPECT_EQ(stored(4, u"20085")->bytes, dword(0x80010005u));
    toggleDayMark(marks, refreshPending, 4, 2008, 5, 17);
    // Bit 31 and the other days were kept through both writes.
    EXPECT_EQ(stored(4, u"20085")->bytes, dword(0x80000005u));
    // Day 1 is already marked, so this toggle clears bit 0 and turns the final 5 into 4.
    toggleDayMark(marks, refreshPending, 4, 2008, 5, 1);
    EXPECT_EQ(stored(4, u"20085")->bytes, dword(0x80000004u));
}

TEST_F(DayMarks, CategoriesOfOneDayAreIndependentAndATagWritesOnlyItsOwnMask) {
    DayMarkStore marks;
    bool refreshPending = false;
    toggleDayMark(marks, refreshPending, 2, 2009, 7, 4);
    toggleDayMark(marks, refreshPending, 5, 2009, 7, 4);
    EXPECT_EQ(stored(2, u"20097")->bytes, dword(1u << 3));
    EXPECT_EQ(stored(5, u"20097")->bytes, dword(1u << 3));
    for (int category : {1, 3, 4, 6}) {
        SCOPED_TRACE(category);
        // The load before each toggle made the key; no mask value was written into it.
        EXPECT_TRUE(memoryKeyExists(categoryKey(category) + u"\\20097"));
        EXPECT_EQ(stored(category, u"20097"), nullptr);
    }
    // Reads all the masks afresh, so the checks below rest on what was stored and not on what the
    // toggles left in memory.
    loadMonthMarks(marks, 2009, 7);
    EXPECT_TRUE(dayCarriesMark(marks, 2, 4));
    EXPECT_TRUE(dayCarriesMark(marks, 5, 4));
    EXPECT_FALSE(dayCarriesMark(marks, 3, 4));
}

TEST_F(DayMarks, LoadingAMonthClearsTheMasksOfTheMonthBefore) {
    store(categoryKey(1) + u"\\20091", valueName(1), kRegDword, dword(0x7));
    store(categoryKey(6) + u"\\20091", valueName(6), kRegDword, dword(0x100));
    DayMarkStore marks;
    loadMonthMarks(marks, 2009, 1);
    EXPECT_EQ(marks.masks[0], 0x7u);
    EXPECT_EQ(marks.masks[5], 0x100u);
    // February has nothing stored. Masks kept from January would show its days 1 to 3 and 9 as
    // marked in February.
    loadMonthMarks(marks, 2009, 2);
    for (uint32_t mask : marks.masks) {
        EXPECT_EQ(mask, 0u);
    }
}

TEST_F(DayMarks, DisplayingAMonthCreatesItsSixKeysEachWithMaskZero) {
    DayMarkStore marks;
    loadMonthMarks(marks, 2010, 4);
    for (int category = 1; category <= 6; ++category) {
        // Loading made the key; this call adds the value, even for a mask of 0.
        storeMonthMark(marks, category, 2010, 4);
    }
    for (int category = 1; category <= 6; ++category) {
        SCOPED_TRACE(category);
        EXPECT_EQ(memorySubkeys(categoryKey(category)), std::vector<std::u16string>{u"20104"});
        ASSERT_NE(stored(category, u"20104"), nullptr);
        EXPECT_EQ(stored(category, u"20104")->type, kRegDword);
        EXPECT_EQ(stored(category, u"20104")->bytes, dword(0));
    }
}

// One stored value of unusual type or length, with the mask that loading should give.
struct OddValueCase {
    const char* name;
    uint32_t type;
    Bytes bytes;
    uint32_t mask;
};

TEST_F(DayMarks, OddlyStoredMasksAreReadWithinFourBytes) {
    const OddValueCase cases[] = {
        {"eight bytes: the first four", kRegBinary, {1, 2, 3, 4, 5, 6, 7, 8}, 0x04030201u},
        {"two bytes: zero-extended", kRegBinary, {0x34, 0x12}, 0x1234u},
        {"empty", kRegDword, {}, 0u},
        {"text type: the bytes as they are", kRegSz, {0x31, 0, 0x32, 0}, 0x00320031u},
    };
    for (const OddValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case has to clear the value of the case
        // before.
        memoryRegistryReset();
        store(categoryKey(3) + u"\\20083", valueName(3), c.type, c.bytes);
        DayMarkStore marks;
        // All bits are set beforehand so that leftovers show: if the two-byte value replaced only
        // the low half, the result would be 0xFFFF1234.
        marks.masks[2] = 0xFFFFFFFFu;
        loadMonthMarks(marks, 2008, 3);
        EXPECT_EQ(marks.masks[2], c.mask);
    }
}

TEST_F(DayMarks, AKeyThatCannotBeHadLeavesTheMasksZeroAndWritesNothing) {
    // Stored before opens are made to fail, because store itself needs to create the key.
    store(categoryKey(1) + u"\\20083", valueName(1), kRegDword, dword(0x10));
    memoryRegistryFailOpens(true);
    DayMarkStore marks;
    marks.masks[0] = 0x55;
    loadMonthMarks(marks, 2008, 3);
    EXPECT_EQ(marks.masks[0], 0u);
    bool refreshPending = false;
    // The month cannot be loaded or written, yet the toggle still asks for a refresh.
    toggleDayMark(marks, refreshPending, 1, 2008, 3, 1);
    EXPECT_TRUE(refreshPending);
    memoryRegistryFailOpens(false);
    // 0x10 is day 5. Had the toggle written its mask after the failed load, this would be 0x1, day
    // 1 alone.
    EXPECT_EQ(stored(1, u"20083")->bytes, dword(0x10));
}

TEST_F(DayMarks, CategoriesAndDaysOutsideTheirRangesChangeNothing) {
    DayMarkStore marks;
    bool refreshPending = false;
    toggleDayMark(marks, refreshPending, 0, 2008, 3, 1);
    toggleDayMark(marks, refreshPending, 7, 2008, 3, 1);
    toggleDayMark(marks, refreshPending, 1, 2008, 3, 0);
    toggleDayMark(marks, refreshPending, 1, 2008, 3, 32);
    // Refused before any work: no refresh is asked for, and no key is created by a load.
    EXPECT_FALSE(refreshPending);
    EXPECT_TRUE(memorySubkeys(kItemKey).empty());
    // With every bit set, a false answer can only come from the range check. Day 32 would need bit
    // 32, which the mask does not have, and shifting a 32-bit value that far is undefined in C++.
    marks.masks[0] = 0xFFFFFFFFu;
    EXPECT_FALSE(dayCarriesMark(marks, 1, 32));
    EXPECT_FALSE(dayCarriesMark(marks, 0, 1));
    storeMonthMark(marks, 9, 2008, 3);
    EXPECT_TRUE(memorySubkeys(kItemKey).empty());
}

} // namespace
