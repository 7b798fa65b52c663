#include "item/commands.h"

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

CommandPlan planCommand(ItemState& item, uint32_t id) {
    const ItemCommand* command = findItemCommand(id);
    if (command == nullptr) {
        return {};
    }
    switch (command->action) {
    case CommandAction::OptionsDialog:
        return {CommandStep::OpenDialog, command->id, 0};
    case CommandAction::CategoryDialog:
        item.currentCategory = command->category;
        return {CommandStep::OpenDialog, command->id, command->category};
    case CommandAction::StartLabelsmith:
        return {CommandStep::StartLabelsmith, command->id, 0};
    case CommandAction::ToggleDayMark:
        if (!item.selected.chosen) {
            return {};
        }
        return {CommandStep::ToggleDayMark, command->id, command->category};
    }
    return {};
}
