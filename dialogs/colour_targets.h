// Which stored colour a pick in an options dialog changes (the ColourTarget codes of the change
// buttons), what the picker starts from, and what a choice stores and saves.
#pragma once

#include "settings/settings.h"

#include <cstdint>

// The setting of a dialog control in the category the dialog edits (1-6; only the controls of
// the category dialog depend on it; any other number stands for category 1).
using DialogNumber = int32_t* (*)(Settings&, int32_t category);
using DialogFlag = bool* (*)(Settings&, int32_t category);
using DialogColour = uint32_t* (*)(Settings&, int32_t category);

constexpr int categoryIndex(int32_t category) {
    return category >= 1 && category <= kCategoryCount ? category - 1 : 0;
}
template <auto Member> constexpr auto* settingOf(Settings& settings, int32_t) {
    return &(settings.*Member);
}
template <auto Member> constexpr auto* categorySettingOf(Settings& settings, int32_t category) {
    return &(settings.categories[categoryIndex(category)].*Member);
}

struct ColourTarget {
    int32_t code;
    bool dayColour;     // codes 1-10: a pair of the day colours with its use-theme flag
    DayColourRow row;   // the pair, for day colours
    DialogColour value; // the single value, for the other codes
    SettingsGroup group;
};

// clang-format off
inline constexpr ColourTarget kColourTargets[] = {
    {1, true, DayColourRow::Weekday, nullptr, SettingsGroup::Main},
    {2, true, DayColourRow::Today, nullptr, SettingsGroup::Main},
    {3, true, DayColourRow::Saturday, nullptr, SettingsGroup::Main},
    {4, true, DayColourRow::Sunday, nullptr, SettingsGroup::Main},
    {5, true, DayColourRow::Holiday, nullptr, SettingsGroup::Main},
    {6, true, DayColourRow::TodayBackground, nullptr, SettingsGroup::Main},
    {7, true, DayColourRow::SaturdayBackground, nullptr, SettingsGroup::Main},
    {8, true, DayColourRow::SundayBackground, nullptr, SettingsGroup::Main},
    {9, true, DayColourRow::HolidayBackground, nullptr, SettingsGroup::Main},
    {10, true, DayColourRow::Header, nullptr, SettingsGroup::Main},
    {100, false, DayColourRow::Header, &categorySettingOf<&CustomDayCategory::txclr>, SettingsGroup::Category},
    {101, false, DayColourRow::Header, &categorySettingOf<&CustomDayCategory::bkclr>, SettingsGroup::Category},
    {150, false, DayColourRow::Header, &settingOf<&Settings::appointclr>, SettingsGroup::Appointment},
    {160, false, DayColourRow::Header, &settingOf<&Settings::pastdayclr>, SettingsGroup::PastDay},
    {170, false, DayColourRow::Header, &settingOf<&Settings::appheaderclr>, SettingsGroup::Appointment},
    {180, false, DayColourRow::Header, &settingOf<&Settings::appactualclr>, SettingsGroup::Appointment},
};
// clang-format on

// The target of a code, or null for a code that names none.
const ColourTarget* findColourTarget(int32_t code);

// The colour a swatch of the target shows and a pick starts from: for day colours the value of
// the set in use (the d value while darkText is on, the nd value otherwise), for the category
// codes the value of the category, otherwise the single value. 0 for an unknown code.
uint32_t targetColour(Settings& settings, int32_t code, bool darkText, int32_t category);

// A chosen colour: day colours go into both values of the pair and clear the row's use-theme
// flag; the other codes store the one value. Then the target's group is saved. An unknown code
// changes and saves nothing and answers false.
bool storePickedColour(Settings& settings, int32_t code, uint32_t colour, int32_t category);
