// Tap-and-hold on the item window. On the device the shell's gesture recognition decides at the
// press; on the desktop a timer of the double-click time stands in for the hold time, and a move
// beyond the drag tolerance or a lift before it ends the hold.
#include "item/press_win32.h"

#include "item/menu_win32.h"
#include "item/press.h"
#include "item/shell_state.h"
#include "item/taps.h"
#include "platform/wm_gesture.h"

namespace {

// Client points are the two unsigned words of lParam, as a tap takes them.
int pointX(LPARAM lParam) {
    return LOWORD(lParam);
}

int pointY(LPARAM lParam) {
    return HIWORD(lParam);
}

// The press has become a hold: the stylus is the menu's now, and its lift no tap. Once the menu
// has closed, however it closed, the hold is over, unless the stylus is still down: then its
// lift is still to come, and the item takes the stylus back so that the lift reaches it wherever
// it happens and taps nothing.
void openHeldMenu(HWND window) {
    KillTimer(window, kHoldTimerId);
    if (!pressHeld(g_item.press)) {
        return;
    }
    if (GetCapture() == window) {
        ReleaseCapture();
    }
    // The menu does not take the hold's drift for a pointing nor its lift for a choice.
    const bool liftPassed = showDayMenu(window, g_item.press.x, g_item.press.y);
    const bool liftToCome = !liftPassed && GetKeyState(VK_LBUTTON) < 0;
    dayMenuClosed(g_item.press, liftToCome);
    if (liftToCome) {
        SetCapture(window);
    }
}

} // namespace

void handleItemPress(HWND window, LPARAM lParam) {
    beginPress(g_item.press, pointX(lParam), pointY(lParam));
    // On the arrows, the today dot and the icon square a press held long is the tap it would
    // have been: no hold is looked for there.
    const bool holdOpensMenu = holdOpensDayMenu(g_item, g_settings, pointX(lParam), pointY(lParam));
    if (!holdOpensMenu) {
        abandonPress(g_item.press);
    }
#ifdef UNDER_CE
    SHRGINFO gesture = {sizeof gesture, window, {pointX(lParam), pointY(lParam)}, SHRG_RETURNCMD};
    if (holdOpensMenu && SHRecognizeGesture(&gesture) == GN_CONTEXTMENU) {
        openHeldMenu(window);
    }
#else
    // The lift comes here wherever it happens, so that no hold outlives its press.
    SetCapture(window);
    if (holdOpensMenu) {
        SetTimer(window, kHoldTimerId, GetDoubleClickTime(), nullptr);
    }
#endif
}

void handleItemMove(HWND window, WPARAM wParam, LPARAM lParam) {
    if ((wParam & MK_LBUTTON) != 0 &&
        pressMovedAway(g_item.press, static_cast<SHORT>(LOWORD(lParam)),
                       static_cast<SHORT>(HIWORD(lParam)), GetSystemMetrics(SM_CXDRAG),
                       GetSystemMetrics(SM_CYDRAG))) {
        KillTimer(window, kHoldTimerId);
    }
}

void handleItemTimer(HWND window, WPARAM wParam) {
    if (wParam == kHoldTimerId) {
        openHeldMenu(window);
    }
}

void handleItemCaptureLost(HWND window, LPARAM lParam) {
    if (reinterpret_cast<HWND>(lParam) != window) {
        abandonPress(g_item.press);
        KillTimer(window, kHoldTimerId);
    }
}

void handleItemLift(HWND window, LPARAM lParam) {
    KillTimer(window, kHoldTimerId);
    // Only the press's own capture brings the item a lift from outside its window; lifted
    // there, the stylus tapped something else.
    bool onItem = true;
    if (GetCapture() == window) {
        ReleaseCapture();
        RECT client{};
        GetClientRect(window, &client);
        const POINT at = {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        onItem = PtInRect(&client, at) != FALSE;
    }
    if (liftIsTap(g_item.press, onItem)) {
        handleItemTap(window, lParam);
    }
}
