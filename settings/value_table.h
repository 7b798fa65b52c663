// The values of the item key: one row per value and group, with its form, its field in Settings,
// and the rules that turn the stored text into the setting at a load and back at a save. Rows of a
// group are contiguous and in the order in which a save writes them; link has a row in the main
// group and one in the appointment group, both on the same ValueText.
#pragma once

#include "settings/settings.h"

#include <cstddef>
#include <cstdint>
#include <span>

enum class ValueForm {
    DigitText,    // REG_SZ, one UTF-16 character per digit, no terminating null
    TwoDigitText, // REG_SZ, always at least two characters (4 bytes), no terminating null
    Switch,       // REG_SZ, "10" on, "11" off
    Number,       // REG_DWORD
    Colour,       // REG_DWORD, 0x00BBGGRR
};

// How the ValueText (text forms) or the stored number becomes the setting after a load.
enum class LoadRule {
    Uilang,          // "2" -> 2, "3" -> 3, any other text -> 1
    Hdcountry,       // "1".."6" -> that number, any other text -> unchanged
    Fonts,           // "5".."8" -> that size, any other text -> unchanged
    Decimal,         // decimal value of the text, no range test
    LinkMain,        // "10" -> 10, "11" -> 11, any other text -> 12
    LinkAppointment, // decimal value of the text, then 11 becomes 12
    Bkground,        // "1".."4" -> shape 0..3, any other text -> unchanged
    Switch,          // "10" -> on, "11" -> off, any other text -> unchanged
    Stored,          // the number as stored, absent -> unchanged
    StoredWithFlag,  // as Stored, then the flag beside it is on exactly when the number is not 0
};

// How the setting becomes the text to write. A setting outside the listed values either takes
// the fallback text or leaves the ValueText as it is.
enum class SaveRule {
    Uilang,     // 2 -> "2", 3 -> "3", any other -> "1"
    Hdcountry,  // 1, 2, 4, 5, 6 -> that digit, any other -> "3"
    Fonts,      // 0..9 -> that digit, any other -> ValueText unchanged
    Nummondisp, // 2 -> "2", 3 -> "3", any other -> "1"
    Link,       // 10, 11, 12 -> those digits, any other -> ValueText unchanged
    Bkground,   // shape 0..3 -> "1".."4", any other -> ValueText unchanged
    Switch,     // on -> "10", off -> "11"
    Aligntype,  // 1..4 -> that digit, any other -> ValueText unchanged
    OneOrTwo,   // 1, 2 -> that digit, any other -> ValueText unchanged (aligntypey, heighttype)
    Stored,     // the number's 4 bytes as they are
};

using NumberField = int32_t* (*)(Settings&);
using ColourField = uint32_t* (*)(Settings&);
using FlagField = bool* (*)(Settings&);

template <auto Member> constexpr auto* settingsField(Settings& settings) {
    return &(settings.*Member);
}
template <int Index, auto Member> constexpr auto* categoryField(Settings& settings) {
    return &(settings.categories[Index].*Member);
}

struct SettingValue {
    const char16_t* name;
    SettingsGroup group;
    ValueForm form;
    LoadRule load;
    SaveRule save;
    ValueText ValueTexts::*text; // text forms only
    NumberField number;          // digit and two-digit texts, numbers
    ColourField colour;          // colours
    FlagField flag;              // switches; the flag beside a StoredWithFlag number
};

namespace value_rows {

constexpr SettingValue digit(const char16_t* name, SettingsGroup group, ValueText ValueTexts::*text,
                             NumberField number, LoadRule load, SaveRule save) {
    return {name, group, ValueForm::DigitText, load, save, text, number, nullptr, nullptr};
}
constexpr SettingValue twoDigit(const char16_t* name, SettingsGroup group,
                                ValueText ValueTexts::*text, NumberField number, LoadRule load,
                                SaveRule save) {
    return {name, group, ValueForm::TwoDigitText, load, save, text, number, nullptr, nullptr};
}
constexpr SettingValue onOff(const char16_t* name, ValueText ValueTexts::*text, FlagField flag) {
    return {name,
            SettingsGroup::Main,
            ValueForm::Switch,
            LoadRule::Switch,
            SaveRule::Switch,
            text,
            nullptr,
            nullptr,
            flag};
}
constexpr SettingValue number(const char16_t* name, SettingsGroup group, NumberField field) {
    return {name,    group, ValueForm::Number, LoadRule::Stored, SaveRule::Stored,
            nullptr, field, nullptr,           nullptr};
}
constexpr SettingValue heldNumber(const char16_t* name, SettingsGroup group, NumberField field,
                                  FlagField flag) {
    return {name,
            group,
            ValueForm::Number,
            LoadRule::StoredWithFlag,
            SaveRule::Stored,
            nullptr,
            field,
            nullptr,
            flag};
}
constexpr SettingValue colour(const char16_t* name, SettingsGroup group, ColourField field) {
    return {name,  group,  ValueForm::Colour, LoadRule::Stored, SaveRule::Stored, nullptr, nullptr,
            field, nullptr};
}

template <int N> constexpr SettingValue categoryShape(const char16_t* name) {
    return number(name, SettingsGroup::Category, &categoryField<N, &CustomDayCategory::bkshape>);
}
template <int N> constexpr SettingValue categoryBackground(const char16_t* name) {
    return colour(name, SettingsGroup::Category, &categoryField<N, &CustomDayCategory::bkclr>);
}
template <int N> constexpr SettingValue categoryText(const char16_t* name) {
    return colour(name, SettingsGroup::Category, &categoryField<N, &CustomDayCategory::txclr>);
}
template <int N> constexpr SettingValue categoryKeepsText(const char16_t* name) {
    return heldNumber(name, SettingsGroup::Category,
                      &categoryField<N, &CustomDayCategory::dontchangecolor>,
                      &categoryField<N, &CustomDayCategory::dontchangecolorOn>);
}
template <int N> constexpr SettingValue categoryBackgroundOff(const char16_t* name) {
    return heldNumber(name, SettingsGroup::Category,
                      &categoryField<N, &CustomDayCategory::offbkcolor>,
                      &categoryField<N, &CustomDayCategory::offbkcolorOn>);
}
template <int N> constexpr SettingValue categoryInMenu(const char16_t* name) {
    return heldNumber(name, SettingsGroup::Category,
                      &categoryField<N, &CustomDayCategory::showinmenu>,
                      &categoryField<N, &CustomDayCategory::showinmenuOn>);
}

} // namespace value_rows

// clang-format off
inline constexpr SettingValue kSettingValues[] = {
    // Main group.
    value_rows::digit(u"uilang", SettingsGroup::Main, &ValueTexts::uilang, &settingsField<&Settings::uilang>, LoadRule::Uilang, SaveRule::Uilang),
    value_rows::digit(u"hdcountry", SettingsGroup::Main, &ValueTexts::hdcountry, &settingsField<&Settings::hdcountry>, LoadRule::Hdcountry, SaveRule::Hdcountry),
    value_rows::digit(u"fonts", SettingsGroup::Main, &ValueTexts::fonts, &settingsField<&Settings::fonts>, LoadRule::Fonts, SaveRule::Fonts),
    value_rows::digit(u"nummondisp", SettingsGroup::Main, &ValueTexts::nummondisp, &settingsField<&Settings::nummondisp>, LoadRule::Decimal, SaveRule::Nummondisp),
    value_rows::twoDigit(u"link", SettingsGroup::Main, &ValueTexts::link, &settingsField<&Settings::link>, LoadRule::LinkMain, SaveRule::Link),
    value_rows::onOff(u"smonday", &ValueTexts::smonday, &settingsField<&Settings::smonday>),
    value_rows::onOff(u"bkoffwe", &ValueTexts::bkoffwe, &settingsField<&Settings::bkoffwe>),
    value_rows::onOff(u"bkoffho", &ValueTexts::bkoffho, &settingsField<&Settings::bkoffho>),
    value_rows::onOff(u"bkoffto", &ValueTexts::bkoffto, &settingsField<&Settings::bkoffto>),
    value_rows::digit(u"bkground", SettingsGroup::Main, &ValueTexts::bkground, &settingsField<&Settings::bkground>, LoadRule::Bkground, SaveRule::Bkground),
    value_rows::onOff(u"ciconoff", &ValueTexts::ciconoff, &settingsField<&Settings::ciconoff>),
    value_rows::onOff(u"startlastm", &ValueTexts::startlastm, &settingsField<&Settings::startlastm>),
    value_rows::onOff(u"jiconoff", &ValueTexts::jiconoff, &settingsField<&Settings::jiconoff>),
    value_rows::onOff(u"realvga", &ValueTexts::realvga, &settingsField<&Settings::realvga>),
    value_rows::onOff(u"usdfclrhd", &ValueTexts::usdfclrhd, &settingsField<&Settings::usdfclrhd>),
    value_rows::onOff(u"usdfclrwd", &ValueTexts::usdfclrwd, &settingsField<&Settings::usdfclrwd>),
    value_rows::onOff(u"usdfclrst", &ValueTexts::usdfclrst, &settingsField<&Settings::usdfclrst>),
    value_rows::onOff(u"usdfclrsu", &ValueTexts::usdfclrsu, &settingsField<&Settings::usdfclrsu>),
    value_rows::onOff(u"usdfclrhl", &ValueTexts::usdfclrhl, &settingsField<&Settings::usdfclrhl>),
    value_rows::onOff(u"usdfclrtd", &ValueTexts::usdfclrtd, &settingsField<&Settings::usdfclrtd>),
    value_rows::onOff(u"usdfclrstbg", &ValueTexts::usdfclrstbg, &settingsField<&Settings::usdfclrstbg>),
    value_rows::onOff(u"usdfclrsubg", &ValueTexts::usdfclrsubg, &settingsField<&Settings::usdfclrsubg>),
    value_rows::onOff(u"usdfclrhlbg", &ValueTexts::usdfclrhlbg, &settingsField<&Settings::usdfclrhlbg>),
    value_rows::onOff(u"usdfclrtdbg", &ValueTexts::usdfclrtdbg, &settingsField<&Settings::usdfclrtdbg>),
    value_rows::colour(u"hdclrd", SettingsGroup::Main, &settingsField<&Settings::hdclrd>),
    value_rows::colour(u"hdclrnd", SettingsGroup::Main, &settingsField<&Settings::hdclrnd>),
    value_rows::colour(u"tdclrd", SettingsGroup::Main, &settingsField<&Settings::tdclrd>),
    value_rows::colour(u"tdclrnd", SettingsGroup::Main, &settingsField<&Settings::tdclrnd>),
    value_rows::colour(u"wdclrd", SettingsGroup::Main, &settingsField<&Settings::wdclrd>),
    value_rows::colour(u"wdclrnd", SettingsGroup::Main, &settingsField<&Settings::wdclrnd>),
    value_rows::colour(u"stclrd", SettingsGroup::Main, &settingsField<&Settings::stclrd>),
    value_rows::colour(u"stclrnd", SettingsGroup::Main, &settingsField<&Settings::stclrnd>),
    value_rows::colour(u"suclrd", SettingsGroup::Main, &settingsField<&Settings::suclrd>),
    value_rows::colour(u"suclrnd", SettingsGroup::Main, &settingsField<&Settings::suclrnd>),
    value_rows::colour(u"hlclrd", SettingsGroup::Main, &settingsField<&Settings::hlclrd>),
    value_rows::colour(u"hlclrnd", SettingsGroup::Main, &settingsField<&Settings::hlclrnd>),
    value_rows::colour(u"stbkclrd", SettingsGroup::Main, &settingsField<&Settings::stbkclrd>),
    value_rows::colour(u"stbkclrnd", SettingsGroup::Main, &settingsField<&Settings::stbkclrnd>),
    value_rows::colour(u"subkclrd", SettingsGroup::Main, &settingsField<&Settings::subkclrd>),
    value_rows::colour(u"subkclrnd", SettingsGroup::Main, &settingsField<&Settings::subkclrnd>),
    value_rows::colour(u"hlbkclrd", SettingsGroup::Main, &settingsField<&Settings::hlbkclrd>),
    value_rows::colour(u"hlbkclrnd", SettingsGroup::Main, &settingsField<&Settings::hlbkclrnd>),
    value_rows::colour(u"tdbkclrd", SettingsGroup::Main, &settingsField<&Settings::tdbkclrd>),
    value_rows::colour(u"tdbkclrnd", SettingsGroup::Main, &settingsField<&Settings::tdbkclrnd>),
    value_rows::number(u"yoteihyotype", SettingsGroup::Main, &settingsField<&Settings::yoteihyotype>),

    // Position group.
    value_rows::digit(u"aligntype", SettingsGroup::Position, &ValueTexts::aligntype, &settingsField<&Settings::aligntype>, LoadRule::Decimal, SaveRule::Aligntype),
    value_rows::number(u"caledispxv", SettingsGroup::Position, &settingsField<&Settings::caledispxv>),
    value_rows::number(u"caledispyv", SettingsGroup::Position, &settingsField<&Settings::caledispyv>),
    value_rows::number(u"caledispxh", SettingsGroup::Position, &settingsField<&Settings::caledispxh>),
    value_rows::number(u"caledispyh", SettingsGroup::Position, &settingsField<&Settings::caledispyh>),
    value_rows::digit(u"aligntypey", SettingsGroup::Position, &ValueTexts::aligntypey, &settingsField<&Settings::aligntypey>, LoadRule::Decimal, SaveRule::OneOrTwo),

    // Height group.
    value_rows::digit(u"heighttype", SettingsGroup::Height, &ValueTexts::heighttype, &settingsField<&Settings::heighttype>, LoadRule::Decimal, SaveRule::OneOrTwo),
    value_rows::number(u"heightvalue", SettingsGroup::Height, &settingsField<&Settings::heightvalue>),

    // Category group.
    value_rows::categoryShape<0>(u"cday1bkshape"),
    value_rows::categoryShape<1>(u"cday2bkshape"),
    value_rows::categoryShape<2>(u"cday3bkshape"),
    value_rows::categoryShape<3>(u"cday4bkshape"),
    value_rows::categoryShape<4>(u"cday5bkshape"),
    value_rows::categoryShape<5>(u"cday6bkshape"),
    value_rows::categoryBackground<0>(u"cday1bkclr"),
    value_rows::categoryBackground<1>(u"cday2bkclr"),
    value_rows::categoryBackground<2>(u"cday3bkclr"),
    value_rows::categoryBackground<3>(u"cday4bkclr"),
    value_rows::categoryBackground<4>(u"cday5bkclr"),
    value_rows::categoryBackground<5>(u"cday6bkclr"),
    value_rows::categoryText<0>(u"cday1txclr"),
    value_rows::categoryText<1>(u"cday2txclr"),
    value_rows::categoryText<2>(u"cday3txclr"),
    value_rows::categoryText<3>(u"cday4txclr"),
    value_rows::categoryText<4>(u"cday5txclr"),
    value_rows::categoryText<5>(u"cday6txclr"),
    value_rows::categoryKeepsText<0>(u"cday1dontchangecolor"),
    value_rows::categoryKeepsText<1>(u"cday2dontchangecolor"),
    value_rows::categoryKeepsText<2>(u"cday3dontchangecolor"),
    value_rows::categoryKeepsText<3>(u"cday4dontchangecolor"),
    value_rows::categoryKeepsText<4>(u"cday5dontchangecolor"),
    value_rows::categoryKeepsText<5>(u"cday6dontchangecolor"),
    value_rows::categoryBackgroundOff<0>(u"cday1offbkcolor"),
    value_rows::categoryBackgroundOff<1>(u"cday2offbkcolor"),
    value_rows::categoryBackgroundOff<2>(u"cday3offbkcolor"),
    value_rows::categoryBackgroundOff<3>(u"cday4offbkcolor"),
    value_rows::categoryBackgroundOff<4>(u"cday5offbkcolor"),
    value_rows::categoryBackgroundOff<5>(u"cday6offbkcolor"),
    value_rows::categoryInMenu<0>(u"cday1showinmenu"),
    value_rows::categoryInMenu<1>(u"cday2showinmenu"),
    value_rows::categoryInMenu<2>(u"cday3showinmenu"),
    value_rows::categoryInMenu<3>(u"cday4showinmenu"),
    value_rows::categoryInMenu<4>(u"cday5showinmenu"),
    value_rows::categoryInMenu<5>(u"cday6showinmenu"),

    // Appointment group.
    value_rows::colour(u"appointclr", SettingsGroup::Appointment, &settingsField<&Settings::appointclr>),
    value_rows::heldNumber(u"appointday", SettingsGroup::Appointment, &settingsField<&Settings::appointday>, &settingsField<&Settings::appointdayOn>),
    value_rows::colour(u"appheaderclr", SettingsGroup::Appointment, &settingsField<&Settings::appheaderclr>),
    value_rows::colour(u"appactualclr", SettingsGroup::Appointment, &settingsField<&Settings::appactualclr>),
    value_rows::twoDigit(u"link", SettingsGroup::Appointment, &ValueTexts::link, &settingsField<&Settings::link>, LoadRule::LinkAppointment, SaveRule::Link),
    value_rows::number(u"appyearformat", SettingsGroup::Appointment, &settingsField<&Settings::appyearformat>),

    // Appointment-position group.
    value_rows::number(u"yoteidispxv", SettingsGroup::AppointmentPosition, &settingsField<&Settings::yoteidispxv>),
    value_rows::number(u"yoteidispyv", SettingsGroup::AppointmentPosition, &settingsField<&Settings::yoteidispyv>),
    value_rows::number(u"yoteidispxh", SettingsGroup::AppointmentPosition, &settingsField<&Settings::yoteidispxh>),
    value_rows::number(u"yoteidispyh", SettingsGroup::AppointmentPosition, &settingsField<&Settings::yoteidispyh>),

    // Past-day group.
    value_rows::number(u"pastdaypsize", SettingsGroup::PastDay, &settingsField<&Settings::pastdaypsize>),
    value_rows::colour(u"pastdayclr", SettingsGroup::PastDay, &settingsField<&Settings::pastdayclr>),
    value_rows::heldNumber(u"pastdaymark", SettingsGroup::PastDay, &settingsField<&Settings::pastdaymark>, &settingsField<&Settings::pastdaymarkOn>),
};
// clang-format on

// The rows of one group, in save order.
std::span<const SettingValue> settingValuesOf(SettingsGroup group);

// The ten day-colour rows, in DayColourRow order. Background rows carry their built-in pair.
struct DayColourRowFields {
    uint32_t Settings::*dark;    // the ...d colour
    uint32_t Settings::*notDark; // the ...nd colour
    bool Settings::*useTheme;    // usdfclr...
    bool background;
    uint32_t defaultDark;
    uint32_t defaultNotDark;
};

// clang-format off
inline constexpr DayColourRowFields kDayColourRows[] = {
    {&Settings::hdclrd, &Settings::hdclrnd, &Settings::usdfclrhd, false, 0, 0},
    {&Settings::wdclrd, &Settings::wdclrnd, &Settings::usdfclrwd, false, 0, 0},
    {&Settings::tdclrd, &Settings::tdclrnd, &Settings::usdfclrtd, false, 0, 0},
    {&Settings::stclrd, &Settings::stclrnd, &Settings::usdfclrst, false, 0, 0},
    {&Settings::suclrd, &Settings::suclrnd, &Settings::usdfclrsu, false, 0, 0},
    {&Settings::hlclrd, &Settings::hlclrnd, &Settings::usdfclrhl, false, 0, 0},
    {&Settings::stbkclrd, &Settings::stbkclrnd, &Settings::usdfclrstbg, true, kDefaultStbkclrd, kDefaultStbkclrnd},
    {&Settings::subkclrd, &Settings::subkclrnd, &Settings::usdfclrsubg, true, kDefaultSubkclrd, kDefaultSubkclrnd},
    {&Settings::hlbkclrd, &Settings::hlbkclrnd, &Settings::usdfclrhlbg, true, kDefaultHlbkclrd, kDefaultHlbkclrnd},
    {&Settings::tdbkclrd, &Settings::tdbkclrnd, &Settings::usdfclrtdbg, true, kDefaultTdbkclrd, kDefaultTdbkclrnd},
};
// clang-format on

// The subkey of each custom-day category below HKEY_LOCAL_MACHINE and the value of its name.
inline constexpr const char16_t* kCategoryKeyPaths[kCategoryCount] = {
    u"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate1",
    u"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate2",
    u"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate3",
    u"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate4",
    u"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate5",
    u"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate6",
};
inline constexpr const char16_t* kCategoryNameValues[kCategoryCount] = {
    u"cday1name", u"cday2name", u"cday3name", u"cday4name", u"cday5name", u"cday6name",
};

// The platform's wide-string-to-integer conversion: leading white space (the runtime's, as
// isRuntimeWhiteSpace knows it), an optional sign, the decimal digits up to the first other
// character; 0 without digits. Saturates at the int32_t range.
int32_t decimalValueOfText(const char16_t* text);

// Load rule of a text-form row applied to its ValueText (the setting is changed or kept).
void applyTextLoadRule(const SettingValue& row, const ValueText& text, Settings& settings);
// Save rule of a text-form row: replaces the ValueText by the setting's text when the rule lists
// the setting's value (or has a fallback), otherwise leaves it.
void formSaveText(const SettingValue& row, Settings& settings, ValueText& text);
// The number of characters written for a text-form value: its text, padded with nulls to the
// form's width (one character for a digit text, two for two-digit texts and switches).
int writtenCharacters(ValueForm form, const ValueText& text);
