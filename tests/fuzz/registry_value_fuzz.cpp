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
#include <vector>

namespace {

constexpr int kRowCount = static_cast<int>(std::size(kSettingValues));

constexpr int kWhatCount = kRowCount + kCategoryCount + 2;

// Where a record goes: its key's path and its value's name.
struct Place {
    std::u16string path;
    std::u16string name;
};

// One record of the input: [what][type][size, 2 bytes little-endian][bytes]. what picks a value
// of the table, a category name, a day mask or a holiday mask. The places are spelled once for
// every input, as an input costs only the calls it makes.
const Place& placeOf(int what) {
    static const std::vector<Place> places = [] {
        const std::u16string item = kItemKeyPath;
        std::vector<Place> all;
        for (const SettingValue& row : kSettingValues) {
            all.push_back({item, row.name});
        }
        for (int category = 0; category < kCategoryCount; ++category) {
            const std::u16string n(1, static_cast<char16_t>(u'1' + category));
            all.push_back({item + u"\\customdate" + n, u"cday" + n + u"name"});
        }
        all.push_back({item + u"\\customdate1\\20089", u"cday1DWORD"});
        all.push_back({item + u"\\customholiday1\\20089", u"cholidayday1DWORD"});
        return all;
    }();
    return places[what];
}

void storeRecord(int what, uint32_t type, const uint8_t* bytes, uint32_t size) {
    const Place& place = placeOf(what);
    RegKey key;
    if (regCreateKey(place.path.c_str(), key) == RegStatus::Ok) {
        regSetValue(key, place.name.c_str(), type, bytes, size);
        regCloseKey(key);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    memoryRegistryReset();
    std::size_t at = 0;
    while (at + 4 <= size) {
        const int what = data[at] % kWhatCount;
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
    if (size > 0 && data[0] % kWhatCount < kRowCount) {
        const SettingsGroup group = kSettingValues[data[0] % kWhatCount].group;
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
