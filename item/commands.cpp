#include "item/commands.h"

#include "settings/day_marks.h"

const ItemCommand* findItemCommand(uint32_t id) {
    for (const ItemCommand& command : kItemCommands) {
        if (command.id == id) {
            return &command;
        }
    }
    return nullptr;
}

uint16_t optionsDialogTemplate(uint32_t id, int screenWidth, int screenHeight) {
    const ItemCommand* command = findItemCommand(id);
    if (command == nullptr || (command->action != CommandAction::OptionsDialog &&
                               command->action != CommandAction::CategoryDialog)) {
        return 0;
    }
    return screenWidth < screenHeight ? command->portraitTemplate : command->landscapeTemplate;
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
        return {};
    }
    return {};
}
