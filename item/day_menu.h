// The day menu that a tap-and-hold on the item opens: the categories a day can be tagged with,
// then the dialogs and the program of the custom days and the appointments.
#pragma once

#include "item/item_state.h"
#include "resources/moonleaf_ids.h"
#include "settings/interface_language.h"
#include "settings/day_marks.h"
#include "settings/settings.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

enum class DayMenuKind {
    TagCategory,     // a category listed for the held day (its showinmenu on), checked when the
                     // day carries it; listed only when the hold was on a day
    Separator,       // after the listed categories, only when there are any
    CategorySubmenu, // the submenu of the six category dialogs that follow it
    CategoryDialog,  // an entry of that submenu
    Entry,           // an entry of the menu itself
};

// One possible line of the day menu. A category's line is captioned by the category's name; the
// caption here stands in for an empty name. Each caption is the Japanese text beside its English
// one; "&&" shows one ampersand.
struct DayMenuItem {
    DayMenuKind kind;
    uint16_t command;
    int32_t category; // 1-6 for the category lines, otherwise 0
    TextPair caption; // none for the separator
};

// Top to bottom, every caption of the menu in one place.
inline constexpr DayMenuItem kDayMenu[] = {
    {DayMenuKind::TagCategory, CMD_TAG_CATEGORY1, 1, {u"カテゴリ1", u"Category 1"}},
    {DayMenuKind::TagCategory, CMD_TAG_CATEGORY2, 2, {u"カテゴリ2", u"Category 2"}},
    {DayMenuKind::TagCategory, CMD_TAG_CATEGORY3, 3, {u"カテゴリ3", u"Category 3"}},
    {DayMenuKind::TagCategory, CMD_TAG_CATEGORY4, 4, {u"カテゴリ4", u"Category 4"}},
    {DayMenuKind::TagCategory, CMD_TAG_CATEGORY5, 5, {u"カテゴリ5", u"Category 5"}},
    {DayMenuKind::TagCategory, CMD_TAG_CATEGORY6, 6, {u"カテゴリ6", u"Category 6"}},
    {DayMenuKind::Separator, 0, 0, {nullptr, nullptr}},
    {DayMenuKind::CategorySubmenu, 0, 0, {u"カスタム日の設定", u"Custom days"}},
    {DayMenuKind::CategoryDialog, CMD_CATEGORY1, 1, {u"カテゴリ1", u"Category 1"}},
    {DayMenuKind::CategoryDialog, CMD_CATEGORY2, 2, {u"カテゴリ2", u"Category 2"}},
    {DayMenuKind::CategoryDialog, CMD_CATEGORY3, 3, {u"カテゴリ3", u"Category 3"}},
    {DayMenuKind::CategoryDialog, CMD_CATEGORY4, 4, {u"カテゴリ4", u"Category 4"}},
    {DayMenuKind::CategoryDialog, CMD_CATEGORY5, 5, {u"カテゴリ5", u"Category 5"}},
    {DayMenuKind::CategoryDialog, CMD_CATEGORY6, 6, {u"カテゴリ6", u"Category 6"}},
    {DayMenuKind::Entry,
     CMD_START_LABELSMITH,
     0,
     {u"カスタム日の名前の変更...", u"Rename custom days..."}},
    {DayMenuKind::Entry, CMD_APPOINTMENT_MARKS, 0, {u"予定の設定...", u"Appointments..."}},
    {DayMenuKind::Entry, CMD_PAST_DAYS, 0, {u"過ぎた日の表示設定...", u"Past days..."}},
    {DayMenuKind::Entry,
     CMD_APPOINTMENT_POSITION,
     0,
     {u"予定の表示位置設定...", u"Appointment position..."}},
};

// A category name as a menu caption: every ampersand doubled, so the name shows as it is
// written. 255 characters of ampersands take 510.
constexpr std::size_t kDayMenuNameCapacity = 2 * (kCategoryNameCapacity - 1) + 1;
constexpr std::size_t kDayMenuLineCapacity = std::size(kDayMenu);

// One line of the menu as it is built.
struct DayMenuLine {
    DayMenuKind kind = DayMenuKind::Entry;
    uint16_t command = 0;
    int32_t category = 0;              // 1-6: captioned by the category's caption below
    bool checked = false;              // the held day carries the category
    const char16_t* caption = nullptr; // the table's caption of the other lines
};

struct DayMenuPlan {
    DayMenuLine lines[kDayMenuLineCapacity];
    std::size_t count = 0;
    // The caption of each category: its name with ampersands doubled, or the table's stand-in
    // for an empty name.
    char16_t categoryCaptions[kCategoryCount][kDayMenuNameCapacity] = {};
};

// The caption of a line of the plan.
const char16_t* dayMenuCaption(const DayMenuPlan& plan, const DayMenuLine& line);

// Writes text into caption with every ampersand doubled, cut at the first null or at the end of
// the text's capacity; false, with an empty caption, when it does not fit.
bool menuCaptionOfText(const char16_t* text, std::size_t textCapacity, char16_t* caption,
                       std::size_t captionCapacity);

// How the names fit the menu: measure gives the width in pixels of the first `length`
// characters of a text as the menu shows it, and budget is the widest a name may be so that the
// menu, with its check marks and submenu arrows, stays within the screen. Without measure every
// name is shown whole.
struct MenuTextFit {
    int (*measure)(const char16_t* text, std::size_t length, void* context) = nullptr;
    void* context = nullptr;
    int budget = 0;
};

// A name as the menu shows it, in out: whole when it fits the budget, otherwise its longest start
// that fits with "…" after it (no pair of surrogates split, no spaces before the "…"); only "…"
// when not even one character does. The name ends at its first null or at nameCapacity; out
// holds at least nameCapacity + 1 characters, or out is left empty.
void fitMenuName(const char16_t* name, std::size_t nameCapacity, const MenuTextFit& fit,
                 char16_t* out, std::size_t outCapacity);

// The day menu for the categories as they stand, captioned in the language. With onDay, the
// categories whose showinmenu is on come first, in their order, each checked when `day` (1-31)
// carries it in the masks of its month (loaded before), then a separator; without, neither. Then
// the category submenu and the four entries. Each name is fitted to the menu by fit.
void planDayMenu(DayMenuPlan& plan, const Settings& settings, const DayMarkStore& marks, bool onDay,
                 int day, InterfaceLanguage language, const MenuTextFit& fit = {});

// A hold at client point (x, y), tested as a tap: on a drawn day number it selects that day and
// loads its month's marks. The category names are read afresh (labelsmith may have renamed
// them) and the plan made for the hold, in the language of uilang as it stands, each name fitted
// to the menu by fit.
void holdOnItem(ItemState& item, Settings& settings, int x, int y, DayMenuPlan& plan,
                const MenuTextFit& fit = {});
