/*
 * Sorts the subkeys of a registry path into months and other names. monthOfKeyName alone decides:
 * monthKeysBelow keeps the names it accepts, in date order, and keysNotMonths returns those it
 * rejects. Both ask memorySubkeys afresh at each call, so a result follows what the registry
 * memory holds at that moment.
 */
#include "tools/month_keys.h"

#include "settings/registry_memory.h"
#include "settings/settings.h"

#include <algorithm>
#include <string>

bool monthOfKeyName(std::u16string_view name, int& year, int& month) {
    if (name.size() != 5 && name.size() != 6) {
        return false;
    }
    int value[2] = {0, 0};
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] < u'0' || name[i] > u'9') {
            return false;
        }
        // The first four digits build the year and the rest the month: 200812 gives 2008 and 12,
        // 20083 gives 2008 and 3.
        int& part = value[i < 4 ? 0 : 1];
        part = part * 10 + (name[i] - u'0');
    }
    // A zero in fifth place is refused, so 200803 is no second name for 20083. On failure year and
    // month stay untouched.
    if (name[0] == u'0' || name[4] == u'0' || value[1] < 1 || value[1] > 12) {
        return false;
    }
    year = value[0];
    month = value[1];
    return true;
}

namespace {

std::u16string subkeyPath(const char16_t* subkey) {
    return std::u16string(kItemKeyPath) + u"\\" + subkey;
}

std::vector<MonthKey> monthKeysBelow(const std::u16string& path) {
    std::vector<MonthKey> keys;
    for (const std::u16string& name : memorySubkeys(path)) {
        MonthKey key;
        if (monthOfKeyName(name, key.year, key.month)) {
            key.name = name;
            keys.push_back(key);
        }
    }
    // Compared as numbers because, as text, 200812 would sort before 20083.
    std::sort(keys.begin(), keys.end(), [](const MonthKey& a, const MonthKey& b) {
        return a.year != b.year ? a.year < b.year : a.month < b.month;
    });
    return keys;
}

} // namespace

std::vector<MonthKey> categoryMonthKeys(int category) {
    // Builds a single character and its terminator, so category has to lie in 0 to 9.
    const char16_t digit[2] = {static_cast<char16_t>(u'0' + category), 0};
    return monthKeysBelow(subkeyPath((std::u16string(u"customdate") + digit).c_str()));
}

std::vector<MonthKey> holidayMonthKeys() {
    return monthKeysBelow(subkeyPath(u"customholiday1"));
}

std::vector<std::u16string> keysNotMonths(const std::u16string& path) {
    std::vector<std::u16string> names;
    int year = 0;
    int month = 0;
    for (const std::u16string& name : memorySubkeys(path)) {
        if (!monthOfKeyName(name, year, month)) {
            names.push_back(name);
        }
    }
    return names;
}
