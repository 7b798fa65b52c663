// The options dialogs: one row per dialog with its commands, its two templates, the settings
// group it loads at opening and saves at OK, its OK button and its controls as data. The shell
// fills and collects any dialog from its row; the functions below decide what to check and what
// to collect.
#pragma once

#include "dialogs/colour_targets.h"
#include "resources/moonleaf_ids.h"
#include "settings/interface_language.h"
#include "settings/settings.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

// One radio of a group: the value its setting takes when it is chosen.
struct RadioChoice {
    uint16_t control;
    int32_t value;
};

// A radio group: the identifier range of the opening call, the setting, the radios in screen
// order, and the radio checked for a value that no radio stands for (0: none).
struct RadioGroup {
    uint16_t first;
    uint16_t last;
    DialogNumber setting;
    std::span<const RadioChoice> choices;
    uint16_t defaultRadio;
};

enum class CheckMapping {
    Switch,       // a true/false setting
    HeldNumber,   // a number 1/0 with the flag beside it: shown from the flag, collected as both
    TapOpensLink, // link: checked for 10; collects 10 when checked and 12 when not
};

struct CheckBox {
    uint16_t control;
    CheckMapping mapping;
    DialogFlag flag;     // Switch and HeldNumber
    DialogNumber number; // HeldNumber and TapOpensLink
    bool setOnly;        // opening checks it when the setting is on and never clears it
};

// A colour swatch, its change button and the ColourTarget code that the button picks.
struct SwatchControl {
    uint16_t control;
    uint16_t changeButton;
    int32_t target;
};

// An edit box with its up-down control, 0 to 3000.
struct NumericField {
    uint16_t edit;
    uint16_t upDown;
    DialogNumber setting;
    bool digitsOnly;
};
inline constexpr int32_t kFieldLowest = 0;
inline constexpr int32_t kFieldHighest = 3000;

enum class LabelText {
    CategoryName,  // the name of the category being edited
    PastDaysTitle, // "過ぎた日の表示設定"
};

// The past days' title, in the language the dialog opened in.
inline constexpr TextPair kPastDaysTitle = {u"過ぎた日の表示設定", u"Past days"};

struct RunTimeLabel {
    uint16_t control;
    LabelText text;
};

// The notice after the day colours' reset, in the language the dialog opened in, under the
// caption "Moonleaf" in either.
inline constexpr TextPair kResetNoticeText = {
    u"色設定をデフォルトに戻しました。\n反映させるにはこの設定ダイアログを一度閉じてください。",
    u"The colours are back to their defaults.\nClose this dialog to see them."};
inline constexpr char16_t kResetNoticeCaption[] = u"Moonleaf";

// What a dialog does at OK besides collecting and saving.
enum class DialogFollowUp {
    None,
    ReadUserFiles, // re-read the chosen holiday file and the language file
};

struct OptionsDialog {
    std::span<const uint16_t> commands; // the category dialog: categories 1 to 6 in order
    uint16_t portraitTemplate;
    uint16_t landscapeTemplate;
    bool usesGroup; // false: the about box, which loads and saves nothing
    SettingsGroup group;
    bool loadsCategoryNames;
    uint16_t okButton;
    std::span<const RadioGroup> radios;
    std::span<const CheckBox> checks;
    std::span<const SwatchControl> swatches;
    std::span<const NumericField> fields;
    std::span<const RunTimeLabel> labels;
    uint16_t resetButton; // the day colours' reset, 0 elsewhere
    DialogFollowUp followUp;
};

namespace dialog_rows {

using S = Settings;
using C = CustomDayCategory;

// Months shown and font size.
inline constexpr uint16_t kMonthsCommands[] = {CMD_MONTHS_AND_FONT};
inline constexpr RadioChoice kMonthsShown[] = {
    {IDC_MONTHS_1, 1}, {IDC_MONTHS_2, 2}, {IDC_MONTHS_3, 3}};
inline constexpr RadioChoice kFontSizes[] = {
    {IDC_FONT_5, 5}, {IDC_FONT_6, 6}, {IDC_FONT_7, 7}, {IDC_FONT_8, 8}};
inline constexpr RadioGroup kMonthsRadios[] = {
    {IDC_MONTHS_1, IDC_MONTHS_3, &settingOf<&S::nummondisp>, kMonthsShown, 0},
    {IDC_FONT_5, IDC_FONT_8, &settingOf<&S::fonts>, kFontSizes, 0},
};

// Language and holidays.
inline constexpr uint16_t kLanguageCommands[] = {CMD_LANGUAGE_AND_HOLIDAYS};
inline constexpr RadioChoice kUiLanguages[] = {{IDC_UI_ENGLISH, UiLanguageEnglish},
                                               {IDC_UI_JAPANESE, UiLanguageJapanese},
                                               {IDC_UI_FILE, UiLanguageFile}};
inline constexpr RadioChoice kHolidayCountries[] = {
    {IDC_HOLIDAYS_US, HolidayCountryUnitedStates}, {IDC_HOLIDAYS_JAPAN, HolidayCountryJapan},
    {IDC_HOLIDAYS_FILE1, HolidayCountryFile1},     {IDC_HOLIDAYS_FILE2, HolidayCountryFile2},
    {IDC_HOLIDAYS_FILE3, HolidayCountryFile3},     {IDC_HOLIDAYS_NONE, HolidayCountryNone}};
inline constexpr RadioGroup kLanguageRadios[] = {
    {IDC_UI_ENGLISH, IDC_UI_FILE, &settingOf<&S::uilang>, kUiLanguages, 0},
    {IDC_HOLIDAYS_US, IDC_HOLIDAYS_FILE3, &settingOf<&S::hdcountry>, kHolidayCountries,
     IDC_HOLIDAYS_NONE},
};

// Miscellaneous.
inline constexpr uint16_t kMiscellaneousCommands[] = {CMD_MISCELLANEOUS};
constexpr CheckBox switchBox(uint16_t control, DialogFlag flag) {
    return {control, CheckMapping::Switch, flag, nullptr, false};
}
constexpr CheckBox linkBox(uint16_t control) {
    return {control, CheckMapping::TapOpensLink, nullptr, &settingOf<&S::link>, false};
}
inline constexpr CheckBox kMiscellaneousChecks[] = {
    linkBox(IDC_MISC_TAP_OPENS),
    switchBox(IDC_MISC_MONDAY_FIRST, &settingOf<&S::smonday>),
    switchBox(IDC_MISC_FROM_LAST_MONTH, &settingOf<&S::startlastm>),
    switchBox(IDC_MISC_NO_CALENDAR_ICON, &settingOf<&S::ciconoff>),
    switchBox(IDC_MISC_NO_MOVE_ICONS, &settingOf<&S::jiconoff>),
    switchBox(IDC_MISC_REAL_VGA, &settingOf<&S::realvga>),
};

// Day background: bkground holds the DayShape (stored plus one); the square's radio comes
// second on screen but third by identifier.
inline constexpr uint16_t kDayBackgroundCommands[] = {CMD_DAY_BACKGROUND};
inline constexpr RadioChoice kDayShapes[] = {{IDC_BG_CIRCLE, DayShapeCircle},
                                             {IDC_BG_SQUARE, DayShapeSquare},
                                             {IDC_BG_ROUNDED, DayShapeRoundedSquare},
                                             {IDC_BG_BRUSH, DayShapeBrush}};
inline constexpr RadioGroup kDayBackgroundRadios[] = {
    {IDC_BG_CIRCLE, IDC_BG_BRUSH, &settingOf<&S::bkground>, kDayShapes, 0},
};
inline constexpr CheckBox kDayBackgroundChecks[] = {
    switchBox(IDC_BG_OFF_WEEKENDS, &settingOf<&S::bkoffwe>),
    switchBox(IDC_BG_OFF_HOLIDAYS, &settingOf<&S::bkoffho>),
    switchBox(IDC_BG_OFF_TODAY, &settingOf<&S::bkoffto>),
};

// Linked scheduler.
inline constexpr uint16_t kSchedulerCommands[] = {CMD_LINKED_SCHEDULER};
inline constexpr RadioChoice kSchedulers[] = {
    {IDC_SCHED_CALENDAR, LinkedSchedulerCalendar},
    {IDC_SCHED_OFFISNAIL, LinkedSchedulerOffisnailDate},
    {IDC_SCHED_OFFISNAIL_PLUS, LinkedSchedulerOffisnailDatePlus},
    {IDC_SCHED_SAISUKE, LinkedSchedulerSaiSuke}};
inline constexpr RadioGroup kSchedulerRadios[] = {
    {IDC_SCHED_CALENDAR, IDC_SCHED_SAISUKE, &settingOf<&S::yoteihyotype>, kSchedulers, 0},
};

// About.
inline constexpr uint16_t kAboutCommands[] = {CMD_ABOUT};

// Day colours: text swatches of the six rows, then the four backgrounds.
inline constexpr uint16_t kDayColoursCommands[] = {CMD_DAY_COLOURS};
inline constexpr SwatchControl kDayColourSwatches[] = {
    {IDC_DC_HEADER, IDC_DC_HEADER_CHANGE, 10},
    {IDC_DC_WEEKDAY, IDC_DC_WEEKDAY_CHANGE, 1},
    {IDC_DC_TODAY, IDC_DC_TODAY_CHANGE, 2},
    {IDC_DC_SATURDAY, IDC_DC_SATURDAY_CHANGE, 3},
    {IDC_DC_SUNDAY, IDC_DC_SUNDAY_CHANGE, 4},
    {IDC_DC_HOLIDAY, IDC_DC_HOLIDAY_CHANGE, 5},
    {IDC_DC_TODAY_BG, IDC_DC_TODAY_BG_CHANGE, 6},
    {IDC_DC_SATURDAY_BG, IDC_DC_SATURDAY_BG_CHANGE, 7},
    {IDC_DC_SUNDAY_BG, IDC_DC_SUNDAY_BG_CHANGE, 8},
    {IDC_DC_HOLIDAY_BG, IDC_DC_HOLIDAY_BG_CHANGE, 9},
};

// Custom-day category: shapes stored as the DayShape itself, flags as 1/0.
inline constexpr uint16_t kCategoryCommands[] = {CMD_CATEGORY1, CMD_CATEGORY2, CMD_CATEGORY3,
                                                 CMD_CATEGORY4, CMD_CATEGORY5, CMD_CATEGORY6};
inline constexpr RadioChoice kCategoryShapes[] = {{IDC_CAT_CIRCLE, DayShapeCircle},
                                                  {IDC_CAT_SQUARE, DayShapeSquare},
                                                  {IDC_CAT_ROUNDED, DayShapeRoundedSquare},
                                                  {IDC_CAT_BRUSH, DayShapeBrush}};
inline constexpr RadioGroup kCategoryRadios[] = {
    {IDC_CAT_CIRCLE, IDC_CAT_BRUSH, &categorySettingOf<&C::bkshape>, kCategoryShapes, 0},
};
constexpr CheckBox heldBox(uint16_t control, DialogNumber number, DialogFlag flag,
                           bool setOnly = false) {
    return {control, CheckMapping::HeldNumber, flag, number, setOnly};
}
inline constexpr CheckBox kCategoryChecks[] = {
    heldBox(IDC_CAT_KEEP_TEXT, &categorySettingOf<&C::dontchangecolor>,
            &categorySettingOf<&C::dontchangecolorOn>),
    heldBox(IDC_CAT_NO_BG, &categorySettingOf<&C::offbkcolor>,
            &categorySettingOf<&C::offbkcolorOn>),
    heldBox(IDC_CAT_IN_MENU, &categorySettingOf<&C::showinmenu>,
            &categorySettingOf<&C::showinmenuOn>),
};
inline constexpr SwatchControl kCategorySwatches[] = {
    {IDC_CAT_TEXT, IDC_CAT_TEXT_CHANGE, 100},
    {IDC_CAT_BG, IDC_CAT_BG_CHANGE, 101},
};
inline constexpr RunTimeLabel kCategoryLabels[] = {{IDC_CAT_NAME, LabelText::CategoryName}};

// Appointment marks: the tap radios' range also covers the check box 1054, so the check boxes
// are set after the radios.
inline constexpr uint16_t kAppointmentCommands[] = {CMD_APPOINTMENT_MARKS};
inline constexpr RadioChoice kTapActions[] = {{IDC_APP_TAP_OPENS, TapActionOpenScheduler},
                                              {IDC_APP_TAP_SHOWS, TapActionAppointments},
                                              {IDC_APP_TAP_NOTHING, TapActionNothing}};
inline constexpr RadioChoice kYearFormats[] = {
    {IDC_APP_FORMAT_DMY, 1}, {IDC_APP_FORMAT_YMD, 2}, {IDC_APP_FORMAT_MDY, 3}};
inline constexpr RadioGroup kAppointmentRadios[] = {
    {IDC_APP_TAP_OPENS, IDC_APP_TAP_NOTHING, &settingOf<&S::link>, kTapActions, 0},
    {IDC_APP_FORMAT_DMY, IDC_APP_FORMAT_MDY, &settingOf<&S::appyearformat>, kYearFormats, 0},
};
inline constexpr CheckBox kAppointmentChecks[] = {
    heldBox(IDC_APP_MARK_DAYS, &settingOf<&S::appointday>, &settingOf<&S::appointdayOn>),
};
inline constexpr SwatchControl kAppointmentSwatches[] = {
    {IDC_APP_MARK, IDC_APP_MARK_CHANGE, 150},
    {IDC_APP_HEADER, IDC_APP_HEADER_CHANGE, 170},
    {IDC_APP_TEXT, IDC_APP_TEXT_CHANGE, 180},
};

// Past days.
inline constexpr uint16_t kPastDaysCommands[] = {CMD_PAST_DAYS};
inline constexpr RadioChoice kPenSizes[] = {
    {IDC_PAST_PEN_1, 1}, {IDC_PAST_PEN_2, 2}, {IDC_PAST_PEN_3, 3}};
inline constexpr RadioGroup kPastDaysRadios[] = {
    {IDC_PAST_PEN_1, IDC_PAST_PEN_3, &settingOf<&S::pastdaypsize>, kPenSizes, 0},
};
inline constexpr CheckBox kPastDaysChecks[] = {
    heldBox(IDC_PAST_MARK, &settingOf<&S::pastdaymark>, &settingOf<&S::pastdaymarkOn>, true),
};
inline constexpr SwatchControl kPastDaysSwatches[] = {{IDC_PAST_COLOUR, IDC_PAST_CHANGE, 160}};
inline constexpr RunTimeLabel kPastDaysLabels[] = {{IDC_PAST_TITLE, LabelText::PastDaysTitle}};

// Calendar position: edit 1080 + i with up-down 1084 + i.
inline constexpr uint16_t kPositionCommands[] = {CMD_CALENDAR_POSITION};
inline constexpr RadioChoice kAlignX[] = {
    {IDC_POS_LEFT, 1}, {IDC_POS_CENTRE, 2}, {IDC_POS_RIGHT, 3}, {IDC_POS_CUSTOM_X, 4}};
inline constexpr RadioChoice kAlignY[] = {{IDC_POS_TOP, 1}, {IDC_POS_CUSTOM_Y, 2}};
inline constexpr RadioGroup kPositionRadios[] = {
    {IDC_POS_LEFT, IDC_POS_CUSTOM_X, &settingOf<&S::aligntype>, kAlignX, 0},
    {IDC_POS_TOP, IDC_POS_CUSTOM_Y, &settingOf<&S::aligntypey>, kAlignY, 0},
};
inline constexpr NumericField kPositionFields[] = {
    {IDC_POS_XV, IDC_POS_XV_UPDOWN, &settingOf<&S::caledispxv>, true},
    {IDC_POS_YV, IDC_POS_YV_UPDOWN, &settingOf<&S::caledispyv>, true},
    {IDC_POS_XH, IDC_POS_XH_UPDOWN, &settingOf<&S::caledispxh>, false},
    {IDC_POS_YH, IDC_POS_YH_UPDOWN, &settingOf<&S::caledispyh>, false},
};

// Appointment text position.
inline constexpr uint16_t kAppointmentPositionCommands[] = {CMD_APPOINTMENT_POSITION};
inline constexpr NumericField kAppointmentPositionFields[] = {
    {IDC_APPPOS_XV, IDC_APPPOS_XV_UPDOWN, &settingOf<&S::yoteidispxv>, true},
    {IDC_APPPOS_YV, IDC_APPPOS_YV_UPDOWN, &settingOf<&S::yoteidispyv>, true},
    {IDC_APPPOS_XH, IDC_APPPOS_XH_UPDOWN, &settingOf<&S::yoteidispxh>, false},
    {IDC_APPPOS_YH, IDC_APPPOS_YH_UPDOWN, &settingOf<&S::yoteidispyh>, false},
};

// Display height.
inline constexpr uint16_t kHeightCommands[] = {CMD_DISPLAY_HEIGHT};
inline constexpr RadioChoice kHeightTypes[] = {{IDC_HEIGHT_DEFAULT, 1}, {IDC_HEIGHT_CUSTOM, 2}};
inline constexpr RadioGroup kHeightRadios[] = {
    {IDC_HEIGHT_DEFAULT, IDC_HEIGHT_CUSTOM, &settingOf<&S::heighttype>, kHeightTypes, 0},
};
inline constexpr NumericField kHeightFields[] = {
    {IDC_HEIGHT_VALUE, IDC_HEIGHT_UPDOWN, &settingOf<&S::heightvalue>, true},
};

} // namespace dialog_rows

// clang-format off
inline constexpr OptionsDialog kOptionsDialogs[] = {
    // Months shown and font size.
    {dialog_rows::kMonthsCommands, IDD_MONTHS_PORTRAIT, IDD_MONTHS_LANDSCAPE, true, SettingsGroup::Main, false, IDC_OK,
     dialog_rows::kMonthsRadios, {}, {}, {}, {}, 0, DialogFollowUp::None},
    // Language and holidays.
    {dialog_rows::kLanguageCommands, IDD_LANGUAGE_PORTRAIT, IDD_LANGUAGE_LANDSCAPE, true, SettingsGroup::Main, false, IDC_OK,
     dialog_rows::kLanguageRadios, {}, {}, {}, {}, 0, DialogFollowUp::ReadUserFiles},
    // Miscellaneous.
    {dialog_rows::kMiscellaneousCommands, IDD_MISCELLANEOUS_PORTRAIT, IDD_MISCELLANEOUS_LANDSCAPE, true, SettingsGroup::Main, false, IDC_OK,
     {}, dialog_rows::kMiscellaneousChecks, {}, {}, {}, 0, DialogFollowUp::None},
    // Day background.
    {dialog_rows::kDayBackgroundCommands, IDD_DAY_BACKGROUND_PORTRAIT, IDD_DAY_BACKGROUND_LANDSCAPE, true, SettingsGroup::Main, false, IDC_OK,
     dialog_rows::kDayBackgroundRadios, dialog_rows::kDayBackgroundChecks, {}, {}, {}, 0, DialogFollowUp::None},
    // Linked scheduler.
    {dialog_rows::kSchedulerCommands, IDD_SCHEDULER_PORTRAIT, IDD_SCHEDULER_LANDSCAPE, true, SettingsGroup::Main, false, IDC_OK,
     dialog_rows::kSchedulerRadios, {}, {}, {}, {}, 0, DialogFollowUp::None},
    // About: loads and saves nothing.
    {dialog_rows::kAboutCommands, IDD_ABOUT_PORTRAIT, IDD_ABOUT_LANDSCAPE, false, SettingsGroup::Main, false, IDC_OK,
     {}, {}, {}, {}, {}, 0, DialogFollowUp::None},
    // Day colours: nothing to collect; OK saves the main group.
    {dialog_rows::kDayColoursCommands, IDD_DAY_COLOURS_PORTRAIT, IDD_DAY_COLOURS_LANDSCAPE, true, SettingsGroup::Main, false, IDC_OK2,
     {}, {}, dialog_rows::kDayColourSwatches, {}, {}, IDC_DC_RESET, DialogFollowUp::None},
    // Custom-day category 1 to 6.
    {dialog_rows::kCategoryCommands, IDD_CATEGORY_PORTRAIT, IDD_CATEGORY_LANDSCAPE, true, SettingsGroup::Category, true, IDC_OK2,
     dialog_rows::kCategoryRadios, dialog_rows::kCategoryChecks, dialog_rows::kCategorySwatches, {}, dialog_rows::kCategoryLabels, 0, DialogFollowUp::None},
    // Appointment marks.
    {dialog_rows::kAppointmentCommands, IDD_APPOINTMENT_PORTRAIT, IDD_APPOINTMENT_LANDSCAPE, true, SettingsGroup::Appointment, false, IDC_OK2,
     dialog_rows::kAppointmentRadios, dialog_rows::kAppointmentChecks, dialog_rows::kAppointmentSwatches, {}, {}, 0, DialogFollowUp::None},
    // Past days.
    {dialog_rows::kPastDaysCommands, IDD_PAST_DAYS_PORTRAIT, IDD_PAST_DAYS_LANDSCAPE, true, SettingsGroup::PastDay, false, IDC_OK2,
     dialog_rows::kPastDaysRadios, dialog_rows::kPastDaysChecks, dialog_rows::kPastDaysSwatches, {}, dialog_rows::kPastDaysLabels, 0, DialogFollowUp::None},
    // Calendar position.
    {dialog_rows::kPositionCommands, IDD_POSITION_PORTRAIT, IDD_POSITION_LANDSCAPE, true, SettingsGroup::Position, false, IDC_OK,
     dialog_rows::kPositionRadios, {}, {}, dialog_rows::kPositionFields, {}, 0, DialogFollowUp::None},
    // Appointment text position: nothing to collect.
    {dialog_rows::kAppointmentPositionCommands, IDD_APPOINTMENT_POSITION_PORTRAIT, IDD_APPOINTMENT_POSITION_LANDSCAPE, true, SettingsGroup::AppointmentPosition, false, IDC_OK2,
     {}, {}, {}, dialog_rows::kAppointmentPositionFields, {}, 0, DialogFollowUp::None},
    // Display height.
    {dialog_rows::kHeightCommands, IDD_HEIGHT_PORTRAIT, IDD_HEIGHT_LANDSCAPE, true, SettingsGroup::Height, false, IDC_OK,
     dialog_rows::kHeightRadios, {}, {}, dialog_rows::kHeightFields, {}, 0, DialogFollowUp::None},
};
// clang-format on

// The dialog that a command opens, or null for a command that opens none.
const OptionsDialog* findOptionsDialog(uint32_t command);

// The template for a screen of this size: portrait when it is narrower than it is high,
// landscape otherwise (a square screen too).
uint16_t dialogTemplate(const OptionsDialog& dialog, int screenWidth, int screenHeight);

// The radio that stands for the value: the first choice with that value, otherwise the group's
// default radio, otherwise 0 (the opening call then leaves the whole group unchecked).
uint16_t radioForValue(const RadioGroup& group, int32_t value);
// The setting after OK when the radio `checked` answered checked (0: none did): the value of
// that radio, or the current value when no radio of the group is checked.
int32_t valueOfCheckedRadio(const RadioGroup& group, uint16_t checked, int32_t current);

// Whether the check box shows checked for the setting as it stands.
bool checkBoxShowsChecked(const CheckBox& box, Settings& settings, int32_t category);
// The setting after OK for the box's state.
void collectCheckBox(const CheckBox& box, bool checked, Settings& settings, int32_t category);

// The up-down position a numeric field opens with: the low 16 bits of the stored value read as a
// signed 16-bit number, held to 0-3000 (5000 opens as 3000, 40000 and -1 as 0).
int32_t fieldPosition(int32_t stored);
// The setting after the field's text changed, from the up-down control's answer to UDM_GETPOS
// (the position in the low word, a non-zero high word when the text is no number of the range):
// the position while the control answers without error, held to 0-3000; `current`, the last
// valid number, for an empty field or an answer with the error flag.
int32_t fieldValueOfPosition(bool textEmpty, uint32_t answer, int32_t current);

// One step of filling a dialog when it opens, in the order the shell carries them out.
enum class FillKind {
    CheckRadios, // the radio call over first..last with `control` checked (0: none)
    SetCheck,    // BM_SETCHECK of check box `control` with `checked`
};
struct FillStep {
    FillKind kind;
    uint16_t first;
    uint16_t last;
    uint16_t control;
    bool checked;
};
// The radio calls of every group first, then the check boxes (a radio range may cover a check
// box, which the radio call clears); a set-only box that is off gets no step.
std::vector<FillStep> dialogFillSteps(const OptionsDialog& dialog, Settings& settings,
                                      int32_t category);

// OK: every radio group and check box of the dialog into its setting. `isChecked` answers for a
// control whether it shows checked.
void collectDialog(const OptionsDialog& dialog, Settings& settings, int32_t category,
                   const std::function<bool(uint16_t)>& isChecked);
