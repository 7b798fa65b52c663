// The commands that the item window accepts and the entries of its menu.
#pragma once

#include "item/item_state.h"
#include "resources/moonleaf_ids.h"

#include <cstdint>

enum class CommandAction {
    OptionsDialog,   // open the command's options dialog
    StartLabelsmith, // start the category rename program
    ToggleDayMark,   // tag or untag the selected day with a category
    CategoryDialog,  // make the category current, then open the category dialog
};

struct ItemCommand {
    uint16_t id;
    bool onTapMenu;
    CommandAction action;
    int32_t category; // 1-6 for the tag and category commands, otherwise 0
};

// Every command identifier that does something; any other identifier does nothing. The dialogs
// that the dialog commands open, with their templates, are rows of kOptionsDialogs.
inline constexpr ItemCommand kItemCommands[] = {
    {CMD_MONTHS_AND_FONT, true, CommandAction::OptionsDialog, 0},
    {CMD_CALENDAR_POSITION, true, CommandAction::OptionsDialog, 0},
    {CMD_DISPLAY_HEIGHT, true, CommandAction::OptionsDialog, 0},
    {CMD_LANGUAGE_AND_HOLIDAYS, true, CommandAction::OptionsDialog, 0},
    {CMD_DAY_COLOURS, true, CommandAction::OptionsDialog, 0},
    {CMD_DAY_BACKGROUND, true, CommandAction::OptionsDialog, 0},
    {CMD_LINKED_SCHEDULER, true, CommandAction::OptionsDialog, 0},
    {CMD_MISCELLANEOUS, true, CommandAction::OptionsDialog, 0},
    {CMD_ABOUT, true, CommandAction::OptionsDialog, 0},
    {CMD_START_LABELSMITH, false, CommandAction::StartLabelsmith, 0},
    {CMD_TAG_CATEGORY1, false, CommandAction::ToggleDayMark, 1},
    {CMD_TAG_CATEGORY2, false, CommandAction::ToggleDayMark, 2},
    {CMD_TAG_CATEGORY3, false, CommandAction::ToggleDayMark, 3},
    {CMD_TAG_CATEGORY4, false, CommandAction::ToggleDayMark, 4},
    {CMD_TAG_CATEGORY5, false, CommandAction::ToggleDayMark, 5},
    {CMD_TAG_CATEGORY6, false, CommandAction::ToggleDayMark, 6},
    {CMD_CATEGORY1, false, CommandAction::CategoryDialog, 1},
    {CMD_CATEGORY2, false, CommandAction::CategoryDialog, 2},
    {CMD_CATEGORY3, false, CommandAction::CategoryDialog, 3},
    {CMD_CATEGORY4, false, CommandAction::CategoryDialog, 4},
    {CMD_CATEGORY5, false, CommandAction::CategoryDialog, 5},
    {CMD_CATEGORY6, false, CommandAction::CategoryDialog, 6},
    {CMD_APPOINTMENT_MARKS, false, CommandAction::OptionsDialog, 0},
    {CMD_PAST_DAYS, false, CommandAction::OptionsDialog, 0},
    {CMD_APPOINTMENT_POSITION, false, CommandAction::OptionsDialog, 0},
};

// The command with this identifier, or null for an identifier that does nothing.
const ItemCommand* findItemCommand(uint32_t id);

// The dialog template of a command for a screen of this size: portrait when the screen is
// narrower than it is high, landscape otherwise (a square screen too). 0 when the command opens
// no dialog.
uint16_t optionsDialogTemplate(uint32_t id, int screenWidth, int screenHeight);

// What the window still has to do for a command once the item state has taken its part.
enum class CommandStep {
    Nothing,
    OpenDialog,
    StartLabelsmith,
};

struct CommandPlan {
    CommandStep step = CommandStep::Nothing;
    uint16_t command = 0;
};

// Looks the command up and does its part on the item state: a category command makes its
// category current before its dialog opens; a tag command flips the selected day's mark of its
// category (toggleDayMark, which asks for a refresh), and does nothing while no day is selected.
CommandPlan runItemCommand(ItemState& item, uint32_t id);

// The TapMenu, top to bottom. The submenu entry stands for the shared day-kind submenu that the
// library builds at attach; its two entries are listed in kDayKindSubmenu.
enum class TapMenuKind { Entry, DayKindSubmenu, Separator };

struct TapMenuItem {
    TapMenuKind kind;
    uint16_t command;
    const char16_t* caption; // "&&" shows one ampersand
};

inline constexpr TapMenuItem kTapMenu[] = {
    {TapMenuKind::Entry, CMD_MONTHS_AND_FONT, u"カレンダーの表示範囲&&フォント設定..."},
    {TapMenuKind::Entry, CMD_CALENDAR_POSITION, u"カレンダーの表示位置設定..."},
    {TapMenuKind::Entry, CMD_DISPLAY_HEIGHT, u"カレンダーの高さ設定..."},
    {TapMenuKind::Entry, CMD_LANGUAGE_AND_HOLIDAYS, u"言語と祝日表示設定..."},
    {TapMenuKind::DayKindSubmenu, 0, u"平日・土・日・祝日設定"},
    {TapMenuKind::Entry, CMD_LINKED_SCHEDULER, u"連携する予定表設定..."},
    {TapMenuKind::Entry, CMD_MISCELLANEOUS, u"その他の設定..."},
    {TapMenuKind::Separator, 0, nullptr},
    {TapMenuKind::Entry, CMD_ABOUT, u"Moonleaf Basic について..."},
};

inline constexpr TapMenuItem kDayKindSubmenu[] = {
    {TapMenuKind::Entry, CMD_DAY_COLOURS, u"色設定..."},
    {TapMenuKind::Entry, CMD_DAY_BACKGROUND, u"背景設定..."},
};
