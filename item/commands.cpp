/*
 * Turns a command identifier into an action by way of the table kItemCommands. runItemCommand
 * applies what a command changes in the item state and returns a plan naming the step left for the
 * caller, and optionsDialogTemplate picks the template for a command that opens a dialog. The
 * compile-time checks tie the command table to kOptionsDialogs, so the build stops when the two no
 * longer match.
 */
#include "item/commands.h"

#include "dialogs/dialog_table.h"
#include "settings/day_marks.h"

namespace {

constexpr bool opensDialog(CommandAction action) {
    return action == CommandAction::OptionsDialog || action == CommandAction::CategoryDialog;
}

// The dialog commands of the command table are exactly the commands of the dialog table, and a
// category command's category is its place among the category dialog's commands.
constexpr bool dialogCommandsAgree() {
    std::size_t dialogCommands = 0;
    for (const ItemCommand& command : kItemCommands) {
        if (!opensDialog(command.action)) {
            continue;
        }
        ++dialogCommands;
        int rows = 0;
        for (const OptionsDialog& dialog : kOptionsDialogs) {
            for (std::size_t i = 0; i < dialog.commands.size(); ++i) {
                if (dialog.commands[i] != command.id) {
                    continue;
                }
                ++rows;
                const bool category = command.action == CommandAction::CategoryDialog;
                // Positions count from 0 and categories from 1, so the command at position 2 must
                // carry category 3.
                if (category && command.category != static_cast<int32_t>(i) + 1) {
                    return false;
                }
            }
        }
        if (rows != 1) {
            return false;
        }
    }
    // Each dialog command has been found exactly once by now, so equal totals prove that the
    // dialog table holds no other command: 18 dialog commands against 19 entries would fail.
    std::size_t tableCommands = 0;
    for (const OptionsDialog& dialog : kOptionsDialogs) {
        tableCommands += dialog.commands.size();
    }
    return dialogCommands == tableCommands;
}
static_assert(dialogCommandsAgree());

// Every entry of the menus has its Japanese and its English caption; the separator has none.
template <std::size_t N> constexpr bool menuCaptionsPaired(const TapMenuItem (&menu)[N]) {
    for (const TapMenuItem& item : menu) {
        if (!menuCaptionPaired(item.caption, item.kind == TapMenuKind::Separator)) {
            return false;
        }
    }
    return true;
}
static_assert(menuCaptionsPaired(kTapMenu));
static_assert(menuCaptionsPaired(kDayKindSubmenu));

} // namespace

const ItemCommand* findItemCommand(uint32_t id) {
    for (const ItemCommand& command : kItemCommands) {
        // The identifier is compared at its full 32 bits, so one above 65535 matches nothing, even
        // when its low 16 bits equal a command's.
        if (command.id == id) {
            return &command;
        }
    }
    return nullptr;
}

uint16_t optionsDialogTemplate(uint32_t id, int screenWidth, int screenHeight) {
    const ItemCommand* command = findItemCommand(id);
    const OptionsDialog* dialog = findOptionsDialog(id);
    if (command == nullptr || !opensDialog(command->action) || dialog == nullptr) {
        return 0;
    }
    return dialogTemplate(*dialog, screenWidth, screenHeight);
}

CommandPlan runItemCommand(ItemState& item, uint32_t id) {
    const ItemCommand* command = findItemCommand(id);
    if (command == nullptr) {
        return {};
    }
    switch (command->action) {
    case CommandAction::OptionsDialog:
        return {CommandStep::OpenDialog, command->id};
    case CommandAction::CategoryDialog:
        item.currentCategory = command->category;
        return {CommandStep::OpenDialog, command->id};
    case CommandAction::StartLabelsmith:
        return {CommandStep::StartLabelsmith, command->id};
    case CommandAction::ToggleDayMark:
        if (item.selected.chosen) {
            toggleDayMark(item.marks, item.refreshPending, command->category, item.selected.year,
                          item.selected.month, item.selected.day);
        }
        // The mark is dealt with here, so the caller gets the Nothing step, as it does for an
        // unknown identifier.
        return {};
    }
    return {};
}
