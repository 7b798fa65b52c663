// Taps, the TapMenu and command dispatch of the item window.
#include "item/menu_win32.h"

#include "dialogs/options_dialog_win32.h"
#include "item/commands.h"
#include "item/day_menu.h"
#include "item/item_win32.h"
#include "item/month_view.h"
#include "item/shell_start_win32.h"
#include "item/taps.h"

#include <cwchar>

namespace {

const wchar_t* wide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}

// The whole width that the item can have, down to its height, erased by the host first.
void requestRepaint(HWND window) {
    RECT area = {0, 0, 799, g_item.layout.itemHeight};
    InvalidateRect(window, &area, TRUE);
}

// The shared day-kind submenu lives until library detach: it leaves a TapMenu before that menu
// is destroyed, so that destroying the TapMenu never takes it along. It is looked for at every
// place: where an entry before it could not be appended, it stands higher than the fifth.
void releaseDayKindSubmenu(HMENU menu) {
    if (menu == nullptr || g_library.dayKindMenu == nullptr) {
        return;
    }
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        if (GetSubMenu(menu, position) == g_library.dayKindMenu) {
            RemoveMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
            return;
        }
    }
}

// The shared submenu keeps its identity from attach to detach (where attach could not make it,
// the next TapMenu that opens makes it); each TapMenu gives it its entries anew in the language
// that the menu opens in (removed and appended, which the device's menus offer as the desktop's
// do).
void captionDayKindSubmenu(InterfaceLanguage language) {
    if (g_library.dayKindMenu == nullptr) {
        g_library.dayKindMenu = CreatePopupMenu();
        if (g_library.dayKindMenu == nullptr) {
            return;
        }
    }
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
            if (g_library.dayKindMenu == nullptr) {
                break; // this menu opens without the day kinds; the next one tries again
            }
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

// The menu font as the menus draw their texts, selected into a screen context for measuring.
// Where the font or the context cannot be had, nothing is measured and the names stay whole.
struct MenuFontMeasure {
    HDC dc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
};

int menuTextWidth(const char16_t* text, std::size_t length, void* context) {
    const MenuFontMeasure& measure = *static_cast<const MenuFontMeasure*>(context);
    SIZE extent{};
    if (!GetTextExtentPoint32W(measure.dc, wide(text), static_cast<int>(length), &extent)) {
        return 0;
    }
    return extent.cx;
}

// The widest name that keeps the menu within the screen: the screen's width less what a menu
// line has beside its text (the check mark's column at the left, the submenu arrow's at the
// right, a character's width of space around the text) and less the menu's frame on both sides.
MenuTextFit menuFitOf(MenuFontMeasure& measure) {
    measure.dc = GetDC(nullptr);
    if (measure.dc == nullptr) {
        return {};
    }
#ifdef UNDER_CE
    measure.font = nullptr; // the device build measures in the system font
#else
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        measure.font = CreateFontIndirectW(&metrics.lfMenuFont);
    }
#endif
    measure.previous = SelectObject(
        measure.dc, measure.font != nullptr ? measure.font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW text{};
    if (!GetTextMetricsW(measure.dc, &text)) {
        return {};
    }
    const int beside = 2 * GetSystemMetrics(SM_CXMENUCHECK) + 2 * text.tmAveCharWidth +
                       2 * GetSystemMetrics(SM_CXFIXEDFRAME) + 2 * GetSystemMetrics(SM_CXEDGE);
    return {menuTextWidth, &measure, GetSystemMetrics(SM_CXSCREEN) - beside};
}

void releaseMenuFont(MenuFontMeasure& measure) {
    if (measure.dc == nullptr) {
        return;
    }
    if (measure.previous != nullptr) {
        SelectObject(measure.dc, measure.previous);
    }
    if (measure.font != nullptr) {
        DeleteObject(measure.font);
    }
    ReleaseDC(nullptr, measure.dc);
    measure = {};
}

#ifndef UNDER_CE
// While a menu of the item is open, an entry is chosen only by a tap of its own: a press and its
// lift on the same menu, on an entry without a submenu. A lift whose press opened a submenu, or
// that lands on a menu that was not under the stylus at its press (a submenu that opened under
// it since), chooses nothing; nor does the lift of a press from before the menu (the hold that
// opened the day menu), nor that press's drift while it is held. A press lands on the menu that
// lay under the stylus when it came to that point: a pointer that moves there before it presses
// (the desktop's, which hovers) may open a submenu over it on the way, which no stylus sees. The
// menu loop passes each message through this filter first.
struct OwnTapFilter {
    HHOOK hook = nullptr;
    POINT arrival = {-1, -1};       // where the stylus came last, by a move, a press or a lift
    HWND arrivalMenu = nullptr;     // the menu window that lay there when it came, if any
    bool pressSeen = false;         // a press came to the menu and its lift is still to come
    HWND pressedMenu = nullptr;     // the menu window under that press, if any
    bool pressOpensSubmenu = false; // that press lay on an entry with a submenu
    bool earlierLiftPassed = false; // the lift of a press from before the menu came, or can no
                                    // longer come
};
OwnTapFilter g_ownTap;

// The menu window of this thread at the screen point, or null.
HWND menuWindowAt(POINT point) {
    HWND under = WindowFromPoint(point);
    wchar_t className[8] = L"";
    if (under == nullptr || GetClassNameW(under, className, 8) == 0 ||
        std::wcscmp(className, L"#32768") != 0) {
        return nullptr;
    }
    return under;
}

// The stylus at the point: where it came anew, what lies there now is what it came to.
void noteArrival(POINT point) {
    if (point.x != g_ownTap.arrival.x || point.y != g_ownTap.arrival.y) {
        g_ownTap.arrival = point;
        g_ownTap.arrivalMenu = menuWindowAt(point);
    }
}

bool entryOpensSubmenu(HWND menuWindow, POINT point) {
    if (menuWindow == nullptr) {
        return false;
    }
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    const int entry = menu != nullptr ? MenuItemFromPoint(nullptr, menu, point) : -1;
    return entry >= 0 && GetSubMenu(menu, entry) != nullptr;
}

LRESULT CALLBACK filterOwnTaps(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_MENU) {
        const MSG* message = reinterpret_cast<const MSG*>(lParam);
        switch (message->message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            noteArrival(message->pt);
            g_ownTap.earlierLiftPassed = true;
            g_ownTap.pressSeen = true;
            g_ownTap.pressedMenu = g_ownTap.arrivalMenu;
            g_ownTap.pressOpensSubmenu = entryOpensSubmenu(g_ownTap.pressedMenu, message->pt);
            break;
        case WM_LBUTTONUP: {
            const bool ownTap = g_ownTap.pressSeen && g_ownTap.pressedMenu != nullptr &&
                                !g_ownTap.pressOpensSubmenu &&
                                menuWindowAt(message->pt) == g_ownTap.pressedMenu;
            g_ownTap.earlierLiftPassed = true;
            g_ownTap.pressSeen = false;
            // A next press at this point lands on what the stylus sees there now.
            g_ownTap.arrival = message->pt;
            g_ownTap.arrivalMenu = menuWindowAt(message->pt);
            if (!ownTap) {
                return TRUE;
            }
            break;
        }
        case WM_MOUSEMOVE:
            noteArrival(message->pt);
            if (!g_ownTap.pressSeen && !g_ownTap.earlierLiftPassed) {
                if ((message->wParam & MK_LBUTTON) != 0) {
                    return TRUE;
                }
                g_ownTap.earlierLiftPassed = true;
            }
            break;
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            g_ownTap.earlierLiftPassed = true;
            break;
        default:
            break;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
#endif

// Tracks the menu at the client point until it closes; true when the lift of a press from
// before the menu came to it meanwhile, or can no longer come (on the device, whose shell keeps
// the stylus of a hold, always false).
bool trackAtClientPoint(HWND window, HMENU menu, int x, int y) {
    POINT point = {x, y};
    ClientToScreen(window, &point);
    bool earlierLiftPassed = false;
#ifndef UNDER_CE
    g_ownTap = {SetWindowsHookExW(WH_MSGFILTER, filterOwnTaps, nullptr, GetCurrentThreadId())};
#endif
    TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN, point.x, point.y, window, nullptr);
#ifndef UNDER_CE
    if (g_ownTap.hook != nullptr) {
        UnhookWindowsHookEx(g_ownTap.hook);
    }
    earlierLiftPassed = g_ownTap.earlierLiftPassed;
    g_ownTap = {};
#endif
    return earlierLiftPassed;
}

} // namespace

bool showDayMenu(HWND window, int x, int y) {
    DayMenuPlan plan;
    MenuFontMeasure measure;
    holdOnItem(g_item, g_settings, x, y, plan, menuFitOf(measure));
    releaseMenuFont(measure);
    HMENU menu = buildDayMenu(plan);
    if (g_library.dayMenu != nullptr) {
        DestroyMenu(g_library.dayMenu);
    }
    g_library.dayMenu = menu;
    return menu != nullptr && trackAtClientPoint(window, menu, x, y);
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
