// The commands that the item window accepts and the entries of its menu.
#pragma once

#include "item/item_state.h"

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
    int32_t category;          // 1-6 for the tag and category commands, otherwise 0
    uint16_t portraitTemplate; // dialog templates, 0 for commands without a dialog
    uint16_t landscapeTemplate;
};

// Every command identifier that does something; any other identifier does nothing.
inline constexpr ItemCommand kItemCommands[] = {
    {40051, true, CommandAction::OptionsDialog, 0, 111, 529}, // months shown and font size
    {40095, true, CommandAction::OptionsDialog, 0, 518, 528}, // calendar position
    {40100, true, CommandAction::OptionsDialog, 0, 522, 523}, // display height
    {40055, true, CommandAction::OptionsDialog, 0, 112, 513}, // language and holidays
    {40053, true, CommandAction::OptionsDialog, 0, 502, 516}, // day colours
    {40054, true, CommandAction::OptionsDialog, 0, 501, 509}, // day background
    {40102, true, CommandAction::OptionsDialog, 0, 531, 532}, // linked scheduler
    {40046, true, CommandAction::OptionsDialog, 0, 113, 514}, // miscellaneous
    {40016, true, CommandAction::OptionsDialog, 0, 503, 508}, // about box
    {40069, false, CommandAction::StartLabelsmith, 0, 0, 0},
    {40070, false, CommandAction::ToggleDayMark, 1, 0, 0},
    {40071, false, CommandAction::ToggleDayMark, 2, 0, 0},
    {40072, false, CommandAction::ToggleDayMark, 3, 0, 0},
    {40073, false, CommandAction::ToggleDayMark, 4, 0, 0},
    {40074, false, CommandAction::ToggleDayMark, 5, 0, 0},
    {40075, false, CommandAction::ToggleDayMark, 6, 0, 0},
    {40077, false, CommandAction::CategoryDialog, 1, 505, 512},
    {40079, false, CommandAction::CategoryDialog, 2, 505, 512},
    {40081, false, CommandAction::CategoryDialog, 3, 505, 512},
    {40083, false, CommandAction::CategoryDialog, 4, 505, 512},
    {40085, false, CommandAction::CategoryDialog, 5, 505, 512},
    {40087, false, CommandAction::CategoryDialog, 6, 505, 512},
    {40089, false, CommandAction::OptionsDialog, 0, 506, 527}, // appointment marks
    {40093, false, CommandAction::OptionsDialog, 0, 507, 515}, // past days
    {40098, false, CommandAction::OptionsDialog, 0, 520, 526}, // appointment text position
};

constexpr uint16_t kCmdStartLabelsmith = 40069;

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
    {TapMenuKind::Entry, 40051, u"カレンダーの表示範囲&&フォント設定..."},
    {TapMenuKind::Entry, 40095, u"カレンダーの表示位置設定..."},
    {TapMenuKind::Entry, 40100, u"カレンダーの高さ設定..."},
    {TapMenuKind::Entry, 40055, u"言語と祝日表示設定..."},
    {TapMenuKind::DayKindSubmenu, 0, u"平日・土・日・祝日設定"},
    {TapMenuKind::Entry, 40102, u"連携する予定表設定..."},
    {TapMenuKind::Entry, 40046, u"その他の設定..."},
    {TapMenuKind::Separator, 0, nullptr},
    {TapMenuKind::Entry, 40016, u"Moonleaf Basic について..."},
};

inline constexpr TapMenuItem kDayKindSubmenu[] = {
    {TapMenuKind::Entry, 40053, u"色設定..."},
    {TapMenuKind::Entry, 40054, u"背景設定..."},
};
