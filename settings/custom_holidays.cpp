#include "settings/custom_holidays.h"

#include "calendar/bounded_text.h"
#include "calendar/user_file.h"
#include "settings/holiday_choice.h"
#include "settings/holiday_file.h"
#include "settings/registry.h"
#include "settings/registry_values.h"
#include "settings/settings.h"

#include <iterator>

namespace {

constexpr std::size_t kPathCapacity = 96;
constexpr char16_t kMaskValue[] = u"cholidayday1DWORD";
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2200;

bool openHolidayMonthKey(int year, int month, RegKey& key) {
    char16_t path[kPathCapacity];
    return holidayMonthKeyPath(path, kPathCapacity, year, month) &&
           regCreateKey(path, key) == RegStatus::Ok;
}

void addHolidayWord(void* context, const HolidayWord& word) {
    if (word.kind != HolidayWordKind::Date) {
        return;
    }
    auto& store = *static_cast<CustomHolidayStore*>(context);
    loadHolidayMonth(store, word.year, word.month);
    const uint32_t bit = 1u << (word.day - 1);
    if ((store.mask & bit) != 0) {
        return;
    }
    store.mask |= bit;
    storeHolidayMonth(store, word.year, word.month);
}

} // namespace

bool holidayMonthKeyPath(char16_t* path, std::size_t capacity, int year, int month) {
    if (capacity == 0) {
        return false;
    }
    if (!formatText(path, capacity, u"%s\\customholiday1\\%d%d", {kItemKeyPath}, {year, month})) {
        path[0] = u'\0';
        return false;
    }
    return true;
}

void loadHolidayMonth(CustomHolidayStore& store, int year, int month) {
    store.mask = 0;
    RegKey key;
    if (!openHolidayMonthKey(year, month, key)) {
        return;
    }
    uint32_t mask = 0;
    if (readNumberValue(key, kMaskValue, mask)) {
        store.mask = mask;
    }
    regCloseKey(key);
}

void storeHolidayMonth(const CustomHolidayStore& store, int year, int month) {
    RegKey key;
    if (!openHolidayMonthKey(year, month, key)) {
        return;
    }
    writeNumberValue(key, kMaskValue, store.mask);
    regCloseKey(key);
}

void clearCustomHolidays() {
    RegKey itemKey;
    if (regOpenKey(kItemKeyPath, itemKey) != RegStatus::Ok) {
        return;
    }
    char16_t path[kPathCapacity];
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            if (holidayMonthKeyPath(path, kPathCapacity, year, month)) {
                regDeleteKey(path);
            }
        }
    }
    regCloseKey(itemKey);
}

void storeHolidayText(CustomHolidayStore& store, std::u16string_view text) {
    scanHolidayText(text, addHolidayWord, &store);
}

void readHolidayFile(CustomHolidayStore& store, int32_t hdcountry,
                     const char16_t* programFilesPath) {
    if (!usesHolidayFile(hdcountry)) {
        return;
    }
    clearCustomHolidays();
    char16_t path[kUserFilePathCapacity];
    std::string bytes;
    if (!formatText(path, std::size(path), u"%s\\Moonleaf\\fete%d.txt", {programFilesPath},
                    {hdcountry - HolidayCountryFile1 + 1}) ||
        !readUserFile(path, bytes)) {
        return;
    }
    storeHolidayText(store, decodeUserFile(bytes).text);
}
