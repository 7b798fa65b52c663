#include "settings/custom_holidays.h"

#include "calendar/bounded_text.h"
#include "calendar/user_file.h"
#include "settings/holiday_choice.h"
#include "settings/holiday_file.h"
#include "settings/registry.h"
#include "settings/registry_values.h"
#include "settings/settings.h"

#include <iterator>
#include <new>
#include <vector>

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

// A scan of a holiday file's text: the month whose mask the store holds while its dates come
// one after another, written once when the scan moves to another month or ends.
struct HolidayScan {
    CustomHolidayStore* store = nullptr;
    bool loaded = false; // the store holds the mask of year and month, as read from its key
    int32_t year = 0;
    int32_t month = 0;
    bool changed = false;    // a date added to it since it was read
    bool incomplete = false; // a month's key could not be had or its mask not written
    HolidayWordVisitor report = nullptr;
    void* context = nullptr;
};

void finishScanMonth(HolidayScan& scan) {
    if (scan.loaded && scan.changed && !storeHolidayMonth(*scan.store, scan.year, scan.month)) {
        scan.incomplete = true;
    }
    scan.loaded = false;
    scan.changed = false;
}

void addDate(HolidayScan& scan, const HolidayWord& word) {
    CustomHolidayStore& store = *scan.store;
    if (!scan.loaded || scan.year != word.year || scan.month != word.month) {
        finishScanMonth(scan);
        // A month key that cannot be had is asked again for each of its dates, as it reads 0.
        scan.loaded = loadHolidayMonth(store, word.year, word.month);
        scan.incomplete = scan.incomplete || !scan.loaded;
        scan.year = word.year;
        scan.month = word.month;
    }
    const uint32_t bit = 1u << (word.day - 1);
    if ((store.mask & bit) != 0) {
        return;
    }
    store.mask |= bit;
    if (scan.loaded) {
        scan.changed = true;
    } else if (!storeHolidayMonth(store, word.year, word.month)) {
        scan.incomplete = true;
    }
}

void addHolidayWord(void* context, const HolidayWord& word) {
    auto& scan = *static_cast<HolidayScan*>(context);
    if (word.kind == HolidayWordKind::Date) {
        addDate(scan, word);
    }
    if (scan.report != nullptr) {
        scan.report(scan.context, word);
    }
}

// Parses a subkey name of the store as a month key of the years 1900-2200: exactly the name that
// holidayMonthKeyPath gives that year and month.
bool isMonthKeyName(const char16_t* name, int& year, int& month) {
    int digits = 0;
    for (const char16_t* p = name; *p != u'\0'; ++p, ++digits) {
        if (*p < u'0' || *p > u'9' || digits > 6) {
            return false;
        }
    }
    if (digits < 5 || digits > 6 || name[4] == u'0') {
        return false;
    }
    year = 0;
    month = 0;
    for (int i = 0; i < digits; ++i) {
        (i < 4 ? year : month) = (i < 4 ? year : month) * 10 + (name[i] - u'0');
    }
    return year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12;
}

// The month keys that exist below the store's key; false when they cannot all be listed.
bool listMonthKeys(std::vector<HolidayDate>& months) {
    char16_t path[kPathCapacity];
    RegKey storeKey;
    if (!formatText(path, kPathCapacity, u"%s\\customholiday1", {kItemKeyPath}, {})) {
        return false;
    }
    const RegStatus opened = regOpenKey(path, storeKey);
    if (opened == RegStatus::NotFound) {
        return true;
    }
    if (opened != RegStatus::Ok) {
        return false;
    }
    bool complete = true;
    char16_t name[kPathCapacity];
    for (uint32_t index = 0;; ++index) {
        const RegStatus status = regEnumSubkey(storeKey, index, name, kPathCapacity);
        if (status == RegStatus::NotFound) {
            break;
        }
        if (status == RegStatus::MoreData) {
            continue; // too long to be a month key
        }
        if (status != RegStatus::Ok) {
            complete = false;
            break;
        }
        int year = 0;
        int month = 0;
        if (isMonthKeyName(name, year, month)) {
            try {
                months.push_back({year, month, 0});
            } catch (const std::bad_alloc&) {
                complete = false; // every name is tried instead
                break;
            }
        }
    }
    regCloseKey(storeKey);
    return complete;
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

bool loadHolidayMonth(CustomHolidayStore& store, int year, int month) {
    store.mask = 0;
    RegKey key;
    if (!openHolidayMonthKey(year, month, key)) {
        return false;
    }
    uint32_t mask = 0;
    if (readNumberValue(key, kMaskValue, mask)) {
        store.mask = mask;
    }
    regCloseKey(key);
    return true;
}

bool storeHolidayMonth(const CustomHolidayStore& store, int year, int month) {
    RegKey key;
    if (!openHolidayMonthKey(year, month, key)) {
        return false;
    }
    const bool written = writeNumberValue(key, kMaskValue, store.mask);
    regCloseKey(key);
    return written;
}

void clearCustomHolidays() {
    RegKey itemKey;
    if (regOpenKey(kItemKeyPath, itemKey) != RegStatus::Ok) {
        return;
    }
    char16_t path[kPathCapacity];
    // The month keys that exist are deleted, not every one of the 3,612 names tried: on the
    // device each attempt is a registry call of its own. Should the listing fail, every name is.
    std::vector<HolidayDate> months;
    if (listMonthKeys(months)) {
        for (const HolidayDate& m : months) {
            if (holidayMonthKeyPath(path, kPathCapacity, m.year, m.month)) {
                regDeleteKey(path);
            }
        }
        regCloseKey(itemKey);
        return;
    }
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            if (holidayMonthKeyPath(path, kPathCapacity, year, month)) {
                regDeleteKey(path);
            }
        }
    }
    regCloseKey(itemKey);
}

bool storeHolidayText(CustomHolidayStore& store, std::u16string_view text,
                      HolidayWordVisitor report, void* context) {
    HolidayScan scan;
    scan.store = &store;
    scan.report = report;
    scan.context = context;
    scanHolidayText(text, addHolidayWord, &scan);
    finishScanMonth(scan);
    return !scan.incomplete;
}

bool readHolidayFile(CustomHolidayStore& store, int32_t hdcountry,
                     const char16_t* programFilesPath) {
    if (!usesHolidayFile(hdcountry)) {
        return true;
    }
    clearCustomHolidays();
    char16_t path[kUserFilePathCapacity];
    std::string bytes;
    if (!formatText(path, std::size(path), u"%s\\Moonleaf\\fete%d.txt", {programFilesPath},
                    {hdcountry - HolidayCountryFile1 + 1})) {
        return true;
    }
    const UserFileRead read = readUserFile(path, bytes);
    if (read != UserFileRead::Read) {
        return read == UserFileRead::Absent;
    }
    try {
        return storeHolidayText(store, decodeUserFile(bytes).text);
    } catch (const std::bad_alloc&) {
        return false;
    }
}
