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

// Where a record goes: the key (an index into the key paths) and the value's name.
struct Place {
    int key = 0;
    std::u16string name;
};

// The keys the records go to: the item key, each category's key, then the month keys of the
// day marks and of the holidays.
constexpr int kKeyCount = 1 + kCategoryCount + 2;

struct Places {
    std::u16string keys[kKeyCount];
    std::vector<Place> values; // by what
};

// One record of the input: [what][type][size, 2 bytes little-endian][bytes]. what picks a value
// of the table, a category name, a day mask or a holiday mask. The places are spelled once for
// every input, as an input costs only the calls it makes.
const Places& places() {
    static const Places all = [] {
        Places made;
        const std::u16string item = kItemKeyPath;
        made.keys[0] = item;
        for (const SettingValue& row : kSettingValues) {
            made.values.push_back({0, row.name});
        }
        for (int category = 0; category < kCategoryCount; ++category) {
            const std::u16string n(1, static_cast<char16_t>(u'1' + category));
            made.keys[1 + category] = item + u"\\customdate" + n;
            made.values.push_back({1 + category, u"cday" + n + u"name"});
        }
        made.keys[1 + kCategoryCount] = item + u"\\customdate1\\20089";
        made.values.push_back({1 + kCategoryCount, u"cday1DWORD"});
        made.keys[2 + kCategoryCount] = item + u"\\customholiday1\\20089";
        made.values.push_back({2 + kCategoryCount, u"cholidayday1DWORD"});
        return made;
    }();
    return all;
}

// Stores the input's records. Each key is made when its first record comes, in the order the
// records name them, and stays open until the last record is stored: a record costs only the
// write of its value.
void storeRecords(const uint8_t* data, std::size_t size) {
    const Places& all = places();
    RegKey keys[kKeyCount];
    std::size_t at = 0;
    while (at + 4 <= size) {
        const Place& place = all.values[data[at] % kWhatCount];
        const uint32_t type = data[at + 1] % 8;
        uint32_t length = data[at + 2] | static_cast<uint32_t>(data[at + 3]) << 8;
        at += 4;
        if (length > size - at) {
            length = static_cast<uint32_t>(size - at);
        }
        RegKey& key = keys[place.key];
        if (key.handle != 0 || regCreateKey(all.keys[place.key].c_str(), key) == RegStatus::Ok) {
            regSetValue(key, place.name.c_str(), type, data + at, length);
        }
        at += length;
    }
    for (RegKey& key : keys) {
        regCloseKey(key);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    memoryRegistryReset();
    storeRecords(data, size);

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
