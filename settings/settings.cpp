#include "settings/settings.h"

#include "settings/registry.h"
#include "settings/registry_values.h"
#include "settings/value_table.h"

#include <cstring>
#include <vector>

namespace {

// Copies stored bytes as UTF-16 text (whatever the registry type; an odd last byte is dropped)
// into a buffer of capacity characters: at most capacity - 1 characters, the rest nulls.
void copyText(const std::vector<uint8_t>& bytes, char16_t* buffer, int capacity) {
    std::size_t characters = bytes.size() / 2;
    if (characters > static_cast<std::size_t>(capacity - 1)) {
        characters = static_cast<std::size_t>(capacity - 1);
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(capacity); ++i) {
        buffer[i] =
            i < characters ? static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)) : u'\0';
    }
}

void writeText(RegKey key, const char16_t* name, ValueForm form, const ValueText& text) {
    const int characters = writtenCharacters(form, text);
    uint8_t bytes[2 * kValueTextCapacity];
    for (int i = 0; i < characters; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(text.text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(text.text[i] >> 8);
    }
    regSetValue(key, name, kRegSz, bytes, static_cast<uint32_t>(2 * characters));
}

bool isText(ValueForm form) {
    return form == ValueForm::DigitText || form == ValueForm::TwoDigitText ||
           form == ValueForm::Switch;
}

} // namespace

void loadSettingsGroup(Settings& settings, SettingsGroup group) {
    RegKey key;
    if (regCreateKey(kItemKeyPath, key) != RegStatus::Ok) {
        return;
    }
    std::vector<uint8_t> bytes;
    const std::span<const SettingValue> rows = settingValuesOf(group);
    for (const SettingValue& row : rows) {
        if (!readWholeValue(key, row.name, bytes)) {
            continue;
        }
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
    for (const SettingValue& row : rows) {
        if (isText(row.form)) {
            applyTextLoadRule(row, settings.texts.*row.text, settings);
        } else if (row.load == LoadRule::StoredWithFlag) {
            *row.flag(settings) = *row.number(settings) != 0;
        }
    }
}

void saveSettingsGroup(Settings& settings, SettingsGroup group) {
    RegKey key;
    if (regCreateKey(kItemKeyPath, key) != RegStatus::Ok) {
        return;
    }
    for (const SettingValue& row : settingValuesOf(group)) {
        if (isText(row.form)) {
            ValueText& text = settings.texts.*row.text;
            formSaveText(row, settings, text);
            writeText(key, row.name, row.form, text);
        } else if (row.form == ValueForm::Colour) {
            writeNumberValue(key, row.name, *row.colour(settings));
        } else {
            writeNumberValue(key, row.name, static_cast<uint32_t>(*row.number(settings)));
        }
    }
    regCloseKey(key);
}

void loadCategoryName(int index, char16_t (&name)[kCategoryNameCapacity]) {
    RegKey key;
    if (index < 0 || index >= kCategoryCount ||
        regCreateKey(kCategoryKeyPaths[index], key) != RegStatus::Ok) {
        return;
    }
    std::vector<uint8_t> bytes;
    const bool found = readWholeValue(key, kCategoryNameValues[index], bytes);
    regCloseKey(key);
    if (found) {
        copyText(bytes, name, kCategoryNameCapacity);
    }
}

void loadCategoryNames(Settings& settings) {
    for (int i = 0; i < kCategoryCount; ++i) {
        loadCategoryName(i, settings.categories[i].name);
    }
}

void loadAllSettingsAtCreation(Settings& settings) {
    loadSettingsGroup(settings, SettingsGroup::Main);
    loadSettingsGroup(settings, SettingsGroup::Position);
    loadCategoryNames(settings);
    loadSettingsGroup(settings, SettingsGroup::Category);
    loadSettingsGroup(settings, SettingsGroup::Appointment);
    loadSettingsGroup(settings, SettingsGroup::AppointmentPosition);
    loadSettingsGroup(settings, SettingsGroup::PastDay);
    loadSettingsGroup(settings, SettingsGroup::Height);
}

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

void resetDayColours(Settings& settings, uint32_t todayTextColour) {
    for (const DayColourRowFields& row : kDayColourRows) {
        settings.*row.dark = row.background ? row.defaultDark : todayTextColour;
        settings.*row.notDark = row.background ? row.defaultNotDark : todayTextColour;
        settings.*row.useTheme = true;
    }
}

void pickDayColour(Settings& settings, DayColourRow row, uint32_t colour) {
    const DayColourRowFields& fields = kDayColourRows[static_cast<int>(row)];
    settings.*fields.dark = colour;
    settings.*fields.notDark = colour;
    settings.*fields.useTheme = false;
    saveSettingsGroup(settings, SettingsGroup::Main);
}
