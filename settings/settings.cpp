/*
 * Moves groups of settings between the Settings record and the registry, driven by the rows of a
 * value table. Loading remembers a value's raw bytes beside the converted field, and saving
 * compares against them so that unchanged values cost no write. Two bit masks steer the traffic: a
 * group marked unread is not saved, and one marked unsaved is tried again by saveUnsavedSettings.
 * Load order matters because two groups share a stored value, so creation and reload walk the same
 * list. The day-colour functions change the record and, apart from the reset, save through the
 * Main group.
 */
#include "settings/settings.h"

#include "settings/registry.h"
#include "settings/registry_values.h"
#include "settings/value_table.h"

#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Copies stored bytes as UTF-16 text (whatever the registry type; an odd last byte is dropped)
// into a buffer of capacity characters: at most capacity - 1 characters, the rest nulls.
void copyText(const std::vector<uint8_t>& bytes, char16_t* buffer, int capacity) {
    // With room for 10, 24 bytes hold 12 characters: 9 are copied and the tenth place is null.
    // Five bytes give 2 characters.
    std::size_t characters = bytes.size() / 2;
    if (characters > static_cast<std::size_t>(capacity - 1)) {
        characters = static_cast<std::size_t>(capacity - 1);
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(capacity); ++i) {
        buffer[i] =
            i < characters ? static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)) : u'\0';
    }
}

constexpr bool sameValueName(const char16_t* a, const char16_t* b) {
    while (*a != u'\0' && *a == *b) {
        ++a;
        ++b;
    }
    // The loop stops at the first difference or at the end of a, so the two are equal here only if
    // both names ended together.
    return *a == *b;
}

constexpr std::size_t kRowCount = std::size(kSettingValues);

// The stored-value slot of every row: rows that name the same value (link, in the main and the
// appointment group) share one.
struct ValueSlots {
    int slot[kRowCount] = {};
    int count = 0;
};
// Gives each row the slot of an earlier row with the same name, or else the next free one: names
// A, B, A get slots 0, 1, 0 and a count of 2. Runs at compile time, so the assertion below catches
// a table whose distinct names no longer match the size of Settings::stored.
constexpr ValueSlots makeValueSlots() {
    ValueSlots slots;
    for (std::size_t row = 0; row < kRowCount; ++row) {
        slots.slot[row] = -1;
        for (std::size_t earlier = 0; earlier < row; ++earlier) {
            if (sameValueName(kSettingValues[earlier].name, kSettingValues[row].name)) {
                slots.slot[row] = slots.slot[earlier];
                break;
            }
        }
        if (slots.slot[row] < 0) {
            slots.slot[row] = slots.count++;
        }
    }
    return slots;
}
constexpr ValueSlots kValueSlots = makeValueSlots();
static_assert(kValueSlots.count == kStoredValueCount, "one stored value per value name");

// The index comes from the row's address, so row must be an element of kSettingValues itself, not
// a copy.
StoredValue& storedValueOf(Settings& settings, const SettingValue& row) {
    return settings.stored[kValueSlots.slot[&row - kSettingValues]];
}

// A value longer than the 20 bytes kept here is marked unknown, which makes the next save write it
// without comparing.
void remember(StoredValue& stored, uint32_t type, const uint8_t* bytes, std::size_t size) {
    stored.known = size <= sizeof stored.bytes;
    if (!stored.known) {
        return;
    }
    stored.type = type;
    stored.size = static_cast<uint32_t>(size);
    if (size > 0) {
        std::memcpy(stored.bytes, bytes, size);
    }
}

// Writes the value unless the item key already holds exactly this type and these bytes.
// Writes the value unless the item key already holds exactly this type and these bytes; false
// when a write was refused.
bool writeIfChanged(RegKey key, const SettingValue& row, StoredValue& stored, uint32_t type,
                    const uint8_t* bytes, std::size_t size) {
    if (stored.known && stored.type == type && stored.size == size &&
        (size == 0 || std::memcmp(stored.bytes, bytes, size) == 0)) {
        return true;
    }
    if (regSetValue(key, row.name, type, bytes, static_cast<uint32_t>(size)) == RegStatus::Ok) {
        remember(stored, type, bytes, size);
        return true;
    }
    // What the key now holds is uncertain, so the next save writes again rather than trusting the
    // old bytes.
    stored.known = false;
    return false;
}

bool isText(ValueForm form) {
    return form == ValueForm::DigitText || form == ValueForm::TwoDigitText ||
           form == ValueForm::Switch;
}

} // namespace

bool loadSettingsGroup(Settings& settings, SettingsGroup group) {
    RegKey key;
    if (regCreateKey(kItemKeyPath, key) != RegStatus::Ok) {
        settings.unread |= unreadBit(group);
        return false;
    }
    bool whole = true;
    std::vector<uint8_t> bytes;
    const std::span<const SettingValue> rows = settingValuesOf(group);
    for (const SettingValue& row : rows) {
        uint32_t type = kRegNone;
        StoredValue& stored = storedValueOf(settings, row);
        const ValueRead read = readValueBytes(key, row.name, bytes, &type);
        if (read != ValueRead::Found) {
            // The field and its text keep their earlier contents; only the remembered bytes are
            // dropped, so a save that reaches this row writes it.
            stored.known = false;
            whole = whole && read == ValueRead::Absent;
            continue;
        }
        remember(stored, type, bytes.data(), bytes.size());
        if (isText(row.form)) {
            ValueText& text = settings.texts.*row.text;
            copyText(bytes, text.text, kValueTextCapacity);
        } else if (row.form == ValueForm::Colour) {
            *row.colour(settings) = storedNumber(bytes);
        } else {
            *row.number(settings) = static_cast<int32_t>(storedNumber(bytes));
        }
    }
    regCloseKey(key);
    // Runs after all rows are read and also covers absent values, whose rules then work on the
    // text or number already in the record.
    for (const SettingValue& row : rows) {
        if (isText(row.form)) {
            applyTextLoadRule(row, settings.texts.*row.text, settings);
        } else if (row.load == LoadRule::StoredWithFlag) {
            *row.flag(settings) = *row.number(settings) != 0;
        }
    }
    if (whole) {
        settings.unread &= ~unreadBit(group);
    } else {
        settings.unread |= unreadBit(group);
    }
    return whole;
}

void saveSettingsGroup(Settings& settings, SettingsGroup group) {
    RegKey key;
    // Leaves the unsaved bit as it stands; confirmSettingsGroup or a whole load must clear the
    // unread bit first.
    if ((settings.unread & unreadBit(group)) != 0) {
        return;
    }
    if (regCreateKey(kItemKeyPath, key) != RegStatus::Ok) {
        settings.unsaved |= unreadBit(group);
        return;
    }
    bool written = true;
    for (const SettingValue& row : settingValuesOf(group)) {
        StoredValue& stored = storedValueOf(settings, row);
        if (isText(row.form)) {
            // A text as UTF-16 without a terminating null.
            ValueText& text = settings.texts.*row.text;
            formSaveText(row, settings, text);
            const int characters = writtenCharacters(row.form, text);
            uint8_t bytes[2 * kValueTextCapacity];
            // Low byte first: the text 11 becomes 31 00 31 00, 4 bytes.
            for (int i = 0; i < characters; ++i) {
                bytes[2 * i] = static_cast<uint8_t>(text.text[i] & 0xFF);
                bytes[2 * i + 1] = static_cast<uint8_t>(text.text[i] >> 8);
            }
            // The write stands left of && so that a refused value does not stop the rows after it
            // from being written.
            written = writeIfChanged(key, row, stored, kRegSz, bytes,
                                     2 * static_cast<std::size_t>(characters)) &&
                      written;
        } else {
            const uint32_t value = row.form == ValueForm::Colour
                                       ? *row.colour(settings)
                                       : static_cast<uint32_t>(*row.number(settings));
            const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                      static_cast<uint8_t>(value >> 16),
                                      static_cast<uint8_t>(value >> 24)};
            written = writeIfChanged(key, row, stored, kRegDword, bytes, sizeof bytes) && written;
        }
    }
    regCloseKey(key);
    if (written) {
        settings.unsaved &= ~unreadBit(group);
    } else {
        settings.unsaved |= unreadBit(group);
    }
}

void confirmSettingsGroup(Settings& settings, SettingsGroup group) {
    // Must come before the save, which returns at once for a group still marked unread.
    settings.unread &= ~unreadBit(group);
    saveSettingsGroup(settings, group);
}

bool loadCategoryName(int index, char16_t (&name)[kCategoryNameCapacity]) {
    RegKey key;
    if (index < 0 || index >= kCategoryCount) {
        return true; // no such category: nothing to read
    }
    if (regCreateKey(kCategoryKeyPaths[index], key) != RegStatus::Ok) {
        return false;
    }
    std::vector<uint8_t> bytes;
    const ValueRead read = readValueBytes(key, kCategoryNameValues[index], bytes);
    regCloseKey(key);
    if (read == ValueRead::Found) {
        copyText(bytes, name, kCategoryNameCapacity);
    }
    return read != ValueRead::Failed;
}

void loadCategoryNames(Settings& settings) {
    bool whole = true;
    for (int i = 0; i < kCategoryCount; ++i) {
        // The call comes first so that one failed name does not keep the remaining categories from
        // being read.
        whole = loadCategoryName(i, settings.categories[i].name) && whole;
    }
    if (whole) {
        settings.unread &= ~kUnreadCategoryNames;
    } else {
        settings.unread |= kUnreadCategoryNames;
    }
}

namespace {

// The loads of item creation in their order; the category names stand as kUnreadCategoryNames.
constexpr uint32_t kCreationLoads[] = {
    unreadBit(SettingsGroup::Main),
    unreadBit(SettingsGroup::Position),
    kUnreadCategoryNames,
    unreadBit(SettingsGroup::Category),
    unreadBit(SettingsGroup::Appointment),
    unreadBit(SettingsGroup::AppointmentPosition),
    unreadBit(SettingsGroup::PastDay),
    unreadBit(SettingsGroup::Height),
};

// load is a single bit from kCreationLoads. The group loop relies on PastDay being the last
// enumerator; the groups take bits 0 to 6, so bit 7 for the names cannot collide with them.
void runCreationLoad(Settings& settings, uint32_t load) {
    if (load == kUnreadCategoryNames) {
        loadCategoryNames(settings);
        return;
    }
    for (int g = 0; g <= static_cast<int>(SettingsGroup::PastDay); ++g) {
        if (load == unreadBit(static_cast<SettingsGroup>(g))) {
            loadSettingsGroup(settings, static_cast<SettingsGroup>(g));
        }
    }
}

} // namespace

void loadAllSettingsAtCreation(Settings& settings) {
    for (uint32_t load : kCreationLoads) {
        runCreationLoad(settings, load);
    }
}

// If only Category failed, the first three loads are skipped and Category through Height run. The
// result holds bits set before and clear now; a load that newly fails in this pass is marked in
// unread but not reported.
uint32_t reloadUnreadSettings(Settings& settings) {
    // From the first load that could not read on, every load runs again in creation's order, so
    // that a value two groups share (link) ends as creation leaves it: by the later group's rule.
    const uint32_t before = settings.unread;
    bool again = false;
    for (uint32_t load : kCreationLoads) {
        again = again || (settings.unread & load) != 0;
        if (again) {
            runCreationLoad(settings, load);
        }
    }
    return before & ~settings.unread;
}

void saveUnsavedSettings(Settings& settings) {
    for (int g = 0; g <= static_cast<int>(SettingsGroup::PastDay); ++g) {
        if ((settings.unsaved & unreadBit(static_cast<SettingsGroup>(g))) != 0) {
            saveSettingsGroup(settings, static_cast<SettingsGroup>(g));
        }
    }
}

// With any flag on, every call reaches the save, yet writeIfChanged lets through only values that
// differ from the remembered bytes or have none remembered.
void applyThemeColours(Settings& settings, uint32_t todayTextColour) {
    bool anyOn = false;
    for (const DayColourRowFields& row : kDayColourRows) {
        if (!(settings.*row.useTheme)) {
            continue;
        }
        anyOn = true;
        settings.*row.dark = row.background ? row.defaultDark : todayTextColour;
        settings.*row.notDark = row.background ? row.defaultNotDark : todayTextColour;
    }
    if (anyOn) {
        saveSettingsGroup(settings, SettingsGroup::Main);
    }
}

// Ignores the current flags, unlike applyThemeColours; turning them all on makes the next
// applyThemeColours refresh the colours and save.
void resetDayColours(Settings& settings, uint32_t todayTextColour) {
    for (const DayColourRowFields& row : kDayColourRows) {
        settings.*row.dark = row.background ? row.defaultDark : todayTextColour;
        settings.*row.notDark = row.background ? row.defaultNotDark : todayTextColour;
        settings.*row.useTheme = true;
    }
}

void pickDayColour(Settings& settings, DayColourRow row, uint32_t colour) {
    // Indexing by the enumerator requires kDayColourRows to be in the order of DayColourRow.
    const DayColourRowFields& fields = kDayColourRows[static_cast<int>(row)];
    settings.*fields.dark = colour;
    settings.*fields.notDark = colour;
    // Without this the next applyThemeColours would overwrite the picked colour.
    settings.*fields.useTheme = false;
    saveSettingsGroup(settings, SettingsGroup::Main);
}
