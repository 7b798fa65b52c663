#include "item/day_menu.h"

#include "calendar/bounded_text.h"
#include "item/commands.h"
#include "item/taps.h"

namespace {

// The command of the command table with this identifier; an empty row (identifier 0) when none.
constexpr ItemCommand commandOf(uint16_t id) {
    for (const ItemCommand& command : kItemCommands) {
        if (command.id == id) {
            return command;
        }
    }
    // The action is only filler, so a miss must be told by the zero identifier; the Entry rows are
    // checked by nothing else.
    return {0, false, CommandAction::OptionsDialog, 0};
}

// The category lines name the six categories in their order, each with the command of the
// command table that acts on that category; the other entries are commands of the table.
constexpr bool dayMenuRowsAgree() {
    int tags = 0;
    int dialogs = 0;
    for (const DayMenuItem& row : kDayMenu) {
        const ItemCommand command = commandOf(row.command);
        switch (row.kind) {
        case DayMenuKind::TagCategory:
            // The counter rises with each tag row, so the first must be category 1, the next 2 and
            // so on; a swapped or repeated row stops the build.
            if (command.id == 0 || command.action != CommandAction::ToggleDayMark ||
                command.category != row.category || row.category != ++tags) {
                return false;
            }
            break;
        case DayMenuKind::CategoryDialog:
            if (command.id == 0 || command.action != CommandAction::CategoryDialog ||
                command.category != row.category || row.category != ++dialogs) {
                return false;
            }
            break;
        case DayMenuKind::Entry:
            if (command.id == 0 || row.category != 0) {
                return false;
            }
            break;
        case DayMenuKind::Separator:
        case DayMenuKind::CategorySubmenu:
            if (row.command != 0) {
                return false;
            }
            break;
        }
    }
    // The row checks alone would accept a table whose last category row is gone, so both runs must
    // also reach the full count.
    return tags == kCategoryCount && dialogs == kCategoryCount;
}
static_assert(dayMenuRowsAgree());

// Every line has its Japanese and its English caption; the separator has none.
constexpr bool dayMenuCaptionsPaired() {
    for (const DayMenuItem& row : kDayMenu) {
        if (!menuCaptionPaired(row.caption, row.kind == DayMenuKind::Separator)) {
            return false;
        }
    }
    return true;
}
static_assert(dayMenuCaptionsPaired());

// Every command that the item window accepts is on one of its two menus.
constexpr bool everyCommandReachable() {
    for (const ItemCommand& command : kItemCommands) {
        bool found = false;
        for (const TapMenuItem& row : kTapMenu) {
            found = found || (row.kind == TapMenuKind::Entry && row.command == command.id);
        }
        for (const TapMenuItem& row : kDayKindSubmenu) {
            found = found || row.command == command.id;
        }
        for (const DayMenuItem& row : kDayMenu) {
            found = found || row.command == command.id;
        }
        if (!found) {
            return false;
        }
    }
    return true;
}
static_assert(everyCommandReachable());

constexpr char16_t kEllipsis = u'\u2026';

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

// The first `length` characters of name with "…" after them, in out (which holds them).
int widthCutAt(const char16_t* name, std::size_t length, const MenuTextFit& fit, char16_t* out) {
    for (std::size_t i = 0; i < length; ++i) {
        out[i] = name[i];
    }
    out[length] = kEllipsis;
    out[length + 1] = u'\0';
    return fit.measure(out, length + 1, fit.context);
}

} // namespace

// For a category line the result points into the plan, so it is good only while the plan lives,
// and planning again overwrites the text.
const char16_t* dayMenuCaption(const DayMenuPlan& plan, const DayMenuLine& line) {
    if (line.category >= 1 && line.category <= kCategoryCount) {
        return plan.categoryCaptions[line.category - 1];
    }
    return line.caption;
}

bool menuCaptionOfText(const char16_t* text, std::size_t textCapacity, char16_t* caption,
                       std::size_t captionCapacity) {
    if (captionCapacity == 0) {
        return false;
    }
    std::size_t out = 0;
    for (std::size_t i = 0; i < textCapacity && text[i] != u'\0'; ++i) {
        const std::size_t needed = text[i] == u'&' ? 2 : 1;
        // One place stays free for the terminator. With a capacity of 4, "a&" becomes three
        // characters and fits, while "&&" fails on its second ampersand, as 2 + 2 reaches 4.
        if (out + needed >= captionCapacity) {
            caption[0] = u'\0';
            return false;
        }
        caption[out++] = text[i];
        if (needed == 2) {
            caption[out++] = u'&';
        }
    }
    caption[out] = u'\0';
    return true;
}

void fitMenuName(const char16_t* name, std::size_t nameCapacity, const MenuTextFit& fit,
                 char16_t* out, std::size_t outCapacity) {
    std::size_t length = 0;
    while (length < nameCapacity && name[length] != u'\0') {
        ++length;
    }
    if (outCapacity < length + 2) {
        if (outCapacity > 0) {
            out[0] = u'\0';
        }
        return;
    }
    for (std::size_t i = 0; i < length; ++i) {
        out[i] = name[i];
    }
    out[length] = u'\0';
    if (fit.measure == nullptr || length == 0 ||
        fit.measure(name, length, fit.context) <= fit.budget) {
        return;
    }
    // The longest start that fits with the "…": widths grow with the characters, so the search
    // halves the lengths left, from none (which always stands) to one short of the whole.
    std::size_t fits = 0;
    std::size_t tooLong = length;
    while (tooLong - fits > 1) {
        const std::size_t middle = fits + (tooLong - fits) / 2;
        if (widthCutAt(name, middle, fit, out) <= fit.budget) {
            fits = middle;
        } else {
            tooLong = middle;
        }
    }
    if (fits > 0 && isHighSurrogate(name[fits - 1])) {
        --fits;
    }
    while (fits > 0 && name[fits - 1] == u' ') {
        --fits;
    }
    for (std::size_t i = 0; i < fits; ++i) {
        out[i] = name[i];
    }
    out[fits] = kEllipsis;
    out[fits + 1] = u'\0';
}

void planDayMenu(DayMenuPlan& plan, const Settings& settings, const DayMarkStore& marks, bool onDay,
                 int day, InterfaceLanguage language, const MenuTextFit& fit) {
    plan.count = 0;
    bool listed = false;
    for (const DayMenuItem& row : kDayMenu) {
        DayMenuLine line{row.kind, row.command, row.category, false, textIn(row.caption, language)};
        if (row.category != 0) {
            char16_t* caption = plan.categoryCaptions[row.category - 1];
            char16_t shownName[kCategoryNameCapacity + 2];
            fitMenuName(settings.categories[row.category - 1].name, kCategoryNameCapacity, fit,
                        shownName, std::size(shownName));
            if (!menuCaptionOfText(shownName, std::size(shownName), caption,
                                   kDayMenuNameCapacity) ||
                caption[0] == u'\0') {
                // The table's stand-in is a menu caption already.
                formatText(caption, kDayMenuNameCapacity, u"%s", {line.caption}, {});
            }
        }
        switch (row.kind) {
        case DayMenuKind::TagCategory:
            if (!onDay || !settings.categories[row.category - 1].showinmenuOn) {
                continue;
            }
            line.checked = dayCarriesMark(marks, row.category, day);
            listed = true;
            break;
        case DayMenuKind::Separator:
            if (!listed) {
                continue;
            }
            break;
        case DayMenuKind::CategorySubmenu:
        case DayMenuKind::CategoryDialog:
        case DayMenuKind::Entry:
            break;
        }
        plan.lines[plan.count++] = line;
    }
}

void holdOnItem(ItemState& item, Settings& settings, int x, int y, DayMenuPlan& plan,
                const MenuTextFit& fit) {
    const TapDecision decision = decideTap(item, settings, x, y);
    const bool onDay = decision.target == TapTarget::DayNumber;
    loadCategoryNames(settings);
    if (onDay) {
        rememberTappedDay(item, decision);
        loadMonthMarks(item.marks, decision.day.year, decision.day.month);
    }
    planDayMenu(plan, settings, item.marks, onDay, decision.day.day,
                interfaceLanguageOf(settings.uilang), fit);
}
