// The custom holidays of the holiday files: one 32-bit day mask per month below the subkey
// customholiday1 of the item key, bit d - 1 for day d, rebuilt from the chosen file and read by
// painting in place of the built-in rules.
#pragma once

#include "settings/holiday_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The mask of the month loaded last.
struct CustomHolidayStore {
    uint32_t mask = 0;
};

// "Software\Microsoft\Today\Items\Moonleaf\customholiday1\<year><month>", without leading
// zeros. False, with an empty path, when it does not fit capacity characters and a null.
bool holidayMonthKeyPath(char16_t* path, std::size_t capacity, int year, int month);

// The mask to 0, then read from the month key, which is created when absent. False when the
// month key cannot be had.
bool loadHolidayMonth(CustomHolidayStore& store, int year, int month);

// Writes the mask as cholidayday1DWORD, REG_DWORD, 4 bytes, into the month key; false when it
// was not stored.
bool storeHolidayMonth(const CustomHolidayStore& store, int year, int month);

// Deletes every month key of the years 1900-2200 below customholiday1; the key itself stays.
void clearCustomHolidays();

// Every date of a holiday file's text added to the store. The text is scanned whole first, its
// dates gathered per month in memory; then each month that has dates is written once: its key
// had, its mask read, and written only when the dates add a day to it (a mask that could not be
// read is not written over). The store is not cleared first. False when a month key could not be
// had, its mask not read or not written; std::bad_alloc when the months cannot be gathered
// (nothing is written then). report, when given, hears each word as scanHolidayText's visitor
// does, in the text's order, as the text is scanned (before any month is written).
bool storeHolidayText(CustomHolidayStore& store, std::u16string_view text,
                      HolidayWordVisitor report = nullptr, void* context = nullptr);

// Rebuilds the store from the file hdcountry (4-6) selects under programFilesPath
// ("%s\Moonleaf\fete1.txt" .. fete3.txt): cleared, then every date of the file, if it opens.
// Any other hdcountry selects no file and leaves the store as it is. False when the store may
// lack dates of a file that is there: the file could not be read now, a month not written, or
// memory ran out; a later read may build it whole.
bool readHolidayFile(CustomHolidayStore& store, int32_t hdcountry,
                     const char16_t* programFilesPath);
