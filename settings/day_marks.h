// The day marks of the six custom-day categories: one 32-bit mask per category and month below
// the category's subkey customdate1 .. customdate6 of the item key, bit d - 1 for day d.
#pragma once

#include "settings/settings.h"

#include <cstddef>
#include <cstdint>

// The six masks of the month loaded last; masks[N - 1] belongs to category N. Beside them, what
// the registry holds of that month's masks as last read or written, so that writing a mask back
// unchanged costs nothing.
struct DayMarkStore {
    uint32_t masks[kCategoryCount] = {};
    int32_t year = 0;
    int32_t month = 0;
    bool stored[kCategoryCount] = {};          // the value is a REG_DWORD of exactly 4 bytes
    uint32_t storedMasks[kCategoryCount] = {}; // ...holding this mask
    // The registry refused the key or the value of the month: its mask reads 0 here, but the
    // month may well hold marks, so it is not written back.
    bool unread[kCategoryCount] = {};
};

// "Software\Microsoft\Today\Items\Moonleaf\customdateN\<year><month>": the month key of category
// N (1-6), year and month in decimal without leading zeros. False, with an empty path, when the
// category is not one of the six or the path does not fit capacity characters and a null.
bool monthMarkKeyPath(char16_t* path, std::size_t capacity, int category, int year, int month);

// "cdayNDWORD": the mask value of category N (1-6) in its month keys.
bool monthMarkValueName(char16_t* name, std::size_t capacity, int category);

// All six masks to 0, then each one read from its month key (created when absent). A key that
// cannot be had or a missing value leaves that mask 0 (the first also marks it unread); a value
// longer than 4 bytes gives its first 4 bytes, a shorter one its bytes zero-extended.
void loadMonthMarks(DayMarkStore& store, int year, int month);

// Writes mask N of the store as category N's value in its month key, REG_DWORD, 4 bytes; nothing
// when the month's value already holds exactly those bytes as last read or written, or when it
// could not be read.
void storeMonthMark(DayMarkStore& store, int category, int year, int month);

// Does day (1-31) carry category N (1-6) in the masks loaded last?
bool dayCarriesMark(const DayMarkStore& store, int category, int day);

// The tag command of category N on a day: asks for a refresh, loads the day's month, flips the
// day's bit of mask N and stores that one mask back. A category outside 1-6 or a day outside
// 1-31 changes nothing, nor does a mask that could not be read (the tag can be tried again).
void toggleDayMark(DayMarkStore& store, bool& refreshPending, int category, int year, int month,
                   int day);
