// Fuzzing the whole-value registry read: values of any type and size under the item key, in
// its category subkeys and in the month keys of the stores, read as the item reads them at
// creation and while painting, and one group written back and read again as a dialog does.
#include "settings/custom_holidays.h"
#include "settings/day_marks.h"
#include "settings/registry.h"
#include "settings/registry_memory.h"
#include "settings/settings.h"
#include "settings/value_table.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

constexpr int kRowCount = static_cast<int>(std::size(kSettingValues));

void storeValue(const std::u16string& path, const char16_t* name, uint32_t type,
                const uint8_t* bytes, uint32_t size) {
    RegKey key;
    if (regCreateKey(path.c_str(), key) == RegStatus::Ok) {
        regSetValue(key, name, type, bytes, size);
        regCloseKey(key);
    }
}

// One record of the input: [what][type][size, 2 bytes little-endian][bytes]. what picks a value
// of the table, a category name, a day mask or a holiday mask.
void storeRecord(int what, uint32_t type, const uint8_t* bytes, uint32_t size) {
    const std::u16string item = kItemKeyPath;
    if (what < kRowCount) {
        storeValue(item, kSettingValues[what].name, type, bytes, size);
        return;
    }
    const int extra = what - kRowCount;
    if (extra < kCategoryCount) {
        const std::u16string n(1, static_cast<char16_t>(u'1' + extra));
        storeValue(item + u"\\customdate" + n, (u"cday" + n + u"name").c_str(), type, bytes, size);
    } else if (extra == kCategoryCount) {
        storeValue(item + u"\\customdate1\\20089", u"cday1DWORD", type, bytes, size);
    } else {
        storeValue(item + u"\\customholiday1\\20089", u"cholidayday1DWORD", type, bytes, size);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    memoryRegistryReset();
    std::size_t at = 0;
    while (at + 4 <= size) {
        const int what = data[at] % (kRowCount + kCategoryCount + 2);
        const uint32_t type = data[at + 1] % 8;
        uint32_t length = data[at + 2] | static_cast<uint32_t>(data[at + 3]) << 8;
        at += 4;
        if (length > size - at) {
            length = static_cast<uint32_t>(size - at);
        }
        storeRecord(what, type, data + at, length);
        at += length;
    }

    static Settings settings; // as in the item, the record outlives one creation
    loadAllSettingsAtCreation(settings);
    DayMarkStore marks;
    loadMonthMarks(marks, 2008, 9);
    CustomHolidayStore holidays;
    loadHolidayMonth(holidays, 2008, 9);
    // What a dialog does with the group of the first value: save it, then load it again.
    if (size > 0 && data[0] % (kRowCount + kCategoryCount + 2) < kRowCount) {
        const SettingsGroup group =
            kSettingValues[data[0] % (kRowCount + kCategoryCount + 2)].group;
        saveSettingsGroup(settings, group);
        loadSettingsGroup(settings, group);
    }
    for (const CustomDayCategory& category : settings.categories) {
        bool ends = false;
        for (char16_t c : category.name) {
            ends = ends || c == u'\0';
        }
        if (!ends) {
            std::abort();
        }
    }
    if (memoryOpenKeyCount() != 0) {
        std::abort();
    }
    return 0;
}
