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

// The dates of one month of a holiday file's text, gathered in memory while the text is scanned,
// so that each month's key is had, read and written once, after the whole text, however the file
// orders its dates. The months in the order the text first names them.
struct GatheredMonth {
    int32_t year;
    int32_t month;
    uint32_t mask;
};

void gatherDate(std::vector<GatheredMonth>& months, const HolidayWord& word) {
    const uint32_t bit = 1u << (word.day - 1);
    // Dates of one month mostly follow one another: the last month is looked at first.
    if (!months.empty() && months.back().year == word.year && months.back().month == word.month) {
        months.back().mask |= bit;
        return;
    }
    for (GatheredMonth& m : months) {
        if (m.year == word.year && m.month == word.month) {
            m.mask |= bit;
            return;
        }
    }
    months.push_back({word.year, word.month, bit});
}

// Adds a month's gathered dates to its key: the stored mask read, and written only when the
// dates add a day to it. A mask that could not be read is not written over. False when the
// month's dates may not all be stored.
bool addHolidayMonth(CustomHolidayStore& store, int year, int month, uint32_t dates) {
    RegKey key;
    if (!openHolidayMonthKey(year, month, key)) {
        return false;
    }
    uint32_t stored = 0;
    bool added = readNumber(key, kMaskValue, stored) != ValueRead::Failed;
    if (added) {
        store.mask = stored | dates;
        added = store.mask == stored || writeNumberValue(key, kMaskValue, store.mask);
    }
    regCloseKey(key);
    return added;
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
    struct Gathering {
        std::vector<GatheredMonth> months;
        HolidayWordVisitor report;
        void* context;
    } gathering{{}, report, context};
    scanHolidayText(
        text,
        [](void* gatheringContext, const HolidayWord& word) {
            auto& g = *static_cast<Gathering*>(gatheringContext);
            if (word.kind == HolidayWordKind::Date) {
                gatherDate(g.months, word);
            }
            if (g.report != nullptr) {
                g.report(g.context, word);
            }
        },
        &gathering);
    bool complete = true;
    for (const GatheredMonth& m : gathering.months) {
        complete = addHolidayMonth(store, m.year, m.month, m.mask) && complete;
    }
    return complete;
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
