// Taps, the TapMenu and command dispatch of the item window.
#include "item/menu_win32.h"

#include "dialogs/options_dialog_win32.h"
#include "item/commands.h"
#include "item/day_menu.h"
#include "item/item_win32.h"
#include "item/month_view.h"
#include "item/shell_start_win32.h"
#include "item/taps.h"

namespace {

constexpr UINT kDayKindPosition = 4; // the fifth entry, counted from 0

const wchar_t* wide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}

// The whole width that the item can have, down to its height, erased by the host first.
void requestRepaint(HWND window) {
    RECT area = {0, 0, 799, g_item.layout.itemHeight};
    InvalidateRect(window, &area, TRUE);
}

// The shared day-kind submenu lives until library detach: it leaves a TapMenu before that menu
// is destroyed, so that destroying the TapMenu never takes it along.
void releaseDayKindSubmenu(HMENU menu) {
    if (menu != nullptr && GetSubMenu(menu, kDayKindPosition) == g_library.dayKindMenu) {
        RemoveMenu(menu, kDayKindPosition, MF_BYPOSITION);
    }
}

// The shared submenu keeps its identity from attach to detach; each TapMenu gives it its entries
// anew in the language that the menu opens in (removed and appended, which the device's menus
// offer as the desktop's do).
void captionDayKindSubmenu(InterfaceLanguage language) {
    HMENU submenu = g_library.dayKindMenu;
    while (RemoveMenu(submenu, 0, MF_BYPOSITION)) {
    }
    for (const TapMenuItem& item : kDayKindSubmenu) {
        AppendMenuW(submenu, MF_STRING, item.command, wide(textIn(item.caption, language)));
    }
}

HMENU buildTapMenu(InterfaceLanguage language) {
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) {
        return nullptr;
    }
    captionDayKindSubmenu(language);
    for (const TapMenuItem& item : kTapMenu) {
        switch (item.kind) {
        case TapMenuKind::Entry:
            AppendMenuW(menu, MF_STRING, item.command, wide(textIn(item.caption, language)));
            break;
        case TapMenuKind::DayKindSubmenu:
            AppendMenuW(menu, MF_STRING | MF_POPUP,
                        reinterpret_cast<UINT_PTR>(g_library.dayKindMenu),
                        wide(textIn(item.caption, language)));
            break;
        case TapMenuKind::Separator:
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            break;
        }
    }
    return menu;
}

// The day menu of the plan, with its category submenu hung at the submenu's line; destroying
// the menu destroys the submenu with it.
HMENU buildDayMenu(const DayMenuPlan& plan) {
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) {
        return nullptr;
    }
    HMENU submenu = nullptr;
    for (std::size_t i = 0; i < plan.count; ++i) {
        const DayMenuLine& line = plan.lines[i];
        const wchar_t* caption = wide(dayMenuCaption(plan, line));
        switch (line.kind) {
        case DayMenuKind::TagCategory:
            AppendMenuW(menu, MF_STRING | (line.checked ? MF_CHECKED : MF_UNCHECKED), line.command,
                        caption);
            break;
        case DayMenuKind::Separator:
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            break;
        case DayMenuKind::CategorySubmenu:
            submenu = CreatePopupMenu();
            if (submenu != nullptr && !AppendMenuW(menu, MF_STRING | MF_POPUP,
                                                   reinterpret_cast<UINT_PTR>(submenu), caption)) {
                DestroyMenu(submenu);
                submenu = nullptr;
            }
            break;
        case DayMenuKind::CategoryDialog:
            if (submenu != nullptr) {
                AppendMenuW(submenu, MF_STRING, line.command, caption);
            }
            break;
        case DayMenuKind::Entry:
            AppendMenuW(menu, MF_STRING, line.command, caption);
            break;
        }
    }
    return menu;
}

void trackAtClientPoint(HWND window, HMENU menu, int x, int y) {
    POINT point = {x, y};
    ClientToScreen(window, &point);
    TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN, point.x, point.y, window, nullptr);
}

} // namespace

void showDayMenu(HWND window, int x, int y) {
    DayMenuPlan plan;
    holdOnItem(g_item, g_settings, x, y, plan);
    HMENU menu = buildDayMenu(plan);
    if (g_library.dayMenu != nullptr) {
        DestroyMenu(g_library.dayMenu);
    }
    g_library.dayMenu = menu;
    if (menu != nullptr) {
        trackAtClientPoint(window, menu, x, y);
    }
}

void showTapMenu(HWND window, int x, int y) {
    HMENU menu = buildTapMenu(interfaceLanguageOf(g_settings.uilang));
    if (g_library.tapMenu != nullptr) {
        releaseDayKindSubmenu(g_library.tapMenu);
        DestroyMenu(g_library.tapMenu);
    }
    g_library.tapMenu = menu;
    if (menu == nullptr) {
        return;
    }
    trackAtClientPoint(window, menu, x, y);
    // The menu stays until the next tap replaces it, but without the shared submenu, which the
    // library destroys on its own at detach.
    releaseDayKindSubmenu(menu);
}

void handleItemTap(HWND window, LPARAM lParam) {
    const int x = LOWORD(lParam);
    const int y = HIWORD(lParam);
    const TapDecision decision = decideTap(g_item, g_settings, x, y);
    rememberTappedDay(g_item, decision);
    switch (decision.target) {
    case TapTarget::PreviousArrow:
        showPreviousMonth(g_item.view);
        break;
    case TapTarget::NextArrow:
        showNextMonth(g_item.view);
        break;
    case TapTarget::TodayDot:
        resetToToday(g_item.view, g_settings, localToday());
        break;
    case TapTarget::IconSquare:
        showTapMenu(window, x, y);
        break;
    case TapTarget::DayNumber:
        if (decision.startOnTappedDay) {
            startScheduler(decision.day.year, decision.day.month, decision.day.day);
        }
        break;
    case TapTarget::Nothing:
        break;
    }
    if (decision.repaint) {
        requestRepaint(window);
    }
    if (decision.startOnCreationDate) {
        const LocalDate& created = g_item.creationDate;
        startScheduler(created.year, created.month, created.day);
    }
}

void handleItemCommand(HWND window, WPARAM wParam) {
    const CommandPlan plan = runItemCommand(g_item, LOWORD(wParam));
    switch (plan.step) {
    case CommandStep::OpenDialog:
        openOptionsDialog(g_library.instance, window, plan.command);
        break;
    case CommandStep::StartLabelsmith:
        startLabelsmith();
        break;
    case CommandStep::Nothing:
        break;
    }
}
