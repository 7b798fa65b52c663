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

// Every date of a holiday file's text added to the store. The dates of one month that follow one
// another are gathered in the store's mask and its month key written once, when the text moves
// to another month or ends; a date already there writes nothing. The store is not cleared first.
// False when a month key could not be had or a mask not written. report, when given, hears each
// word as scanHolidayText's visitor does, once the store has taken it: a date's day is then in
// the store's mask.
bool storeHolidayText(CustomHolidayStore& store, std::u16string_view text,
                      HolidayWordVisitor report = nullptr, void* context = nullptr);

// Rebuilds the store from the file hdcountry (4-6) selects under programFilesPath
// ("%s\Moonleaf\fete1.txt" .. fete3.txt): cleared, then every date of the file, if it opens.
// Any other hdcountry selects no file and leaves the store as it is. False when the store may
// lack dates of a file that is there: the file could not be read now, a month not written, or
// memory ran out; a later read may build it whole.
bool readHolidayFile(CustomHolidayStore& store, int32_t hdcountry,
                     const char16_t* programFilesPath);
