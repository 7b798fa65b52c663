// Tap-and-hold on the item window. On the device the shell's gesture recognition decides at the
// press; on the desktop a timer of the double-click time stands in for the hold time, and a move
// beyond the drag tolerance or a lift before it ends the hold.
#include "item/press_win32.h"

#include "item/menu_win32.h"
#include "item/press.h"
#include "item/shell_state.h"
#include "platform/wm_gesture.h"

namespace {

// Client points are the two unsigned words of lParam, as a tap takes them.
int pointX(LPARAM lParam) {
    return LOWORD(lParam);
}

int pointY(LPARAM lParam) {
    return HIWORD(lParam);
}

// The press has become a hold: the stylus is the menu's now, and its lift no tap.
void openHeldMenu(HWND window) {
    KillTimer(window, kHoldTimerId);
    if (!pressHeld(g_item.press)) {
        return;
    }
    if (GetCapture() == window) {
        ReleaseCapture();
    }
    showDayMenu(window, g_item.press.x, g_item.press.y);
}

} // namespace

void handleItemPress(HWND window, LPARAM lParam) {
    beginPress(g_item.press, pointX(lParam), pointY(lParam));
#ifdef UNDER_CE
    SHRGINFO gesture = {sizeof gesture, window, {pointX(lParam), pointY(lParam)}, SHRG_RETURNCMD};
    if (SHRecognizeGesture(&gesture) == GN_CONTEXTMENU) {
        openHeldMenu(window);
    }
#else
    // The lift comes here wherever it happens, so that no hold outlives its press.
    SetCapture(window);
    SetTimer(window, kHoldTimerId, GetDoubleClickTime(), nullptr);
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
