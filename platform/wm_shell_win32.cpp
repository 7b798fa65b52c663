// The Windows Mobile shell calls of platform/wm_shell.h on the desktop, where no shell provides
// them: the menu bar becomes a plain menu bar of the window, built from the same menu-bar
// resource; a full-screen dialog is sized to the screen; activation keeps the keyboard focus as
// the shell would. On the device the shell library's own functions are used instead.
#include "platform/wm_shell.h"

#ifndef UNDER_CE

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace {

// One button of a menu-bar resource: seven 16-bit words after the menu's identifier and the
// button count.
struct MenuBarButton {
    uint16_t image;
    uint16_t command;
    uint16_t state;
    uint16_t style;
    uint16_t caption; // string identifier
    uint16_t reserved;
    uint16_t popup; // position of the pop-up in the resource's menu, or kNoPopup
};
constexpr int kButtonWords = 7;
constexpr uint16_t kNoPopup = 0xFFFF;
constexpr uint16_t kStateEnabled = 0x04;
constexpr uint16_t kStyleDropDown = 0x08;
constexpr int kCaptionCapacity = 64;

// The words of the menu-bar resource: the menu, the count, then the buttons. False when it is
// missing or shorter than its count says.
bool readMenuBarResource(HINSTANCE module, UINT id, uint16_t& menu,
                         std::vector<MenuBarButton>& buttons) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_RCDATA);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const auto* words =
        loaded != nullptr ? static_cast<const uint16_t*>(LockResource(loaded)) : nullptr;
    const DWORD bytes = found != nullptr ? SizeofResource(module, found) : 0;
    if (words == nullptr || bytes < 2 * sizeof(uint16_t)) {
        return false;
    }
    const size_t available = bytes / sizeof(uint16_t);
    const size_t count = words[1];
    if (available < 2 + count * kButtonWords) {
        return false;
    }
    menu = words[0];
    buttons.clear();
    for (size_t i = 0; i < count; ++i) {
        const uint16_t* w = words + 2 + i * kButtonWords;
        buttons.push_back({w[0], w[1], w[2], w[3], w[4], w[5], w[6]});
    }
    return true;
}

bool opensPopup(const MenuBarButton& button) {
    return (button.style & kStyleDropDown) != 0 && button.popup != kNoPopup;
}

} // namespace

BOOL WINAPI SHCreateMenuBar(SHMENUBARINFO* info) {
    if (info == nullptr || info->cbSize < sizeof(SHMENUBARINFO) || info->hwndParent == nullptr) {
        return FALSE;
    }
    // The desktop menu bar is part of the window itself: there is no separate window.
    info->hwndMB = nullptr;
    uint16_t menuId = 0;
    std::vector<MenuBarButton> buttons;
    std::vector<bool> taken; // by position in the resource's menu: the pop-ups the bar took
    // The lists are had before any menu is made, so that a heap that has run out leaves no menu
    // behind: there is then no menu bar, and the window keeps its full height.
    try {
        if (!readMenuBarResource(info->hInstRes, info->nToolBarId, menuId, buttons)) {
            return FALSE;
        }
        for (const MenuBarButton& button : buttons) {
            if (opensPopup(button) && button.popup >= taken.size()) {
                taken.resize(button.popup + size_t{1});
            }
        }
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    HMENU popups = LoadMenuW(info->hInstRes, MAKEINTRESOURCEW(menuId));
    const size_t popupCount =
        popups != nullptr ? static_cast<size_t>(std::max(GetMenuItemCount(popups), 0)) : 0;
    HMENU bar = CreateMenu();
    if (bar == nullptr) {
        if (popups != nullptr) {
            DestroyMenu(popups);
        }
        return FALSE;
    }
    for (const MenuBarButton& button : buttons) {
        wchar_t caption[kCaptionCapacity] = L"";
        LoadStringW(info->hInstRes, button.caption, caption, kCaptionCapacity);
        const UINT enabled = (button.state & kStateEnabled) != 0 ? MF_ENABLED : MF_GRAYED;
        HMENU popup = nullptr;
        if (opensPopup(button) && button.popup < popupCount && !taken[button.popup]) {
            popup = GetSubMenu(popups, button.popup);
        }
        if (popup != nullptr) {
            // A pop-up that the bar could not take stays with its menu, which frees it.
            taken[button.popup] = AppendMenuW(bar, MF_STRING | MF_POPUP | enabled,
                                              reinterpret_cast<UINT_PTR>(popup), caption) != FALSE;
        } else {
            AppendMenuW(bar, MF_STRING | enabled, button.command, caption);
        }
    }
    // The pop-ups that the bar took now belong to it; the rest go with their menu.
    for (size_t i = std::min(taken.size(), popupCount); i-- > 0;) {
        if (taken[i]) {
            RemoveMenu(popups, static_cast<UINT>(i), MF_BYPOSITION);
        }
    }
    if (popups != nullptr) {
        DestroyMenu(popups);
    }
    if (!SetMenu(info->hwndParent, bar)) {
        DestroyMenu(bar);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI SHInitDialog(SHINITDLGINFO* info) {
    if (info == nullptr || info->hDlg == nullptr || (info->dwMask & SHIDIM_FLAGS) == 0) {
        return FALSE;
    }
    if ((info->dwFlags & SHIDIF_DONEBUTTON) != 0) {
        // The desktop's done button is the caption's close box, which closes the dialog.
        const LONG_PTR style = GetWindowLongPtrW(info->hDlg, GWL_STYLE);
        SetWindowLongPtrW(info->hDlg, GWL_STYLE, style | WS_CAPTION | WS_SYSMENU);
        SetWindowPos(info->hDlg, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    if ((info->dwFlags & SHIDIF_SIZEDLGFULLSCREEN) != 0) {
        SetWindowPos(info->hDlg, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                     GetSystemMetrics(SM_CYSCREEN), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // An empty menu bar and a lowered input panel have nothing to stand for on the desktop.
    return TRUE;
}

BOOL WINAPI SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM, SHACTIVATEINFO* info, DWORD) {
    if (info == nullptr) {
        return FALSE;
    }
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        info->hwndLastFocus = focus != nullptr && IsChild(window, focus) ? focus : nullptr;
        info->fActive = 0;
        return TRUE;
    }
    // Back to the control that had the focus, or to the window itself, so that keys reach it.
    info->fActive = 1;
    HWND last = info->hwndLastFocus;
    SetFocus(last != nullptr && IsWindow(last) && IsChild(window, last) ? last : window);
    return TRUE;
}

BOOL WINAPI SHHandleWMSettingChange(HWND, WPARAM, LPARAM, SHACTIVATEINFO* info) {
    // No input panel on the desktop: nothing changes with it.
    return info != nullptr ? TRUE : FALSE;
}

HCURSOR shellClassCursor() {
    return LoadCursorW(nullptr, IDC_ARROW);
}

namespace {

struct DialogFit {
    HWND dialog;
    int limit; // the right edge that no control may pass, in client coordinates
};

BOOL CALLBACK fitControl(HWND control, LPARAM parameter) {
    const auto* fit = reinterpret_cast<const DialogFit*>(parameter);
    if (GetParent(control) != fit->dialog) {
        return TRUE;
    }
    RECT area;
    GetWindowRect(control, &area);
    MapWindowPoints(nullptr, fit->dialog, reinterpret_cast<POINT*>(&area), 2);
    if (area.right <= fit->limit) {
        return TRUE;
    }
    wchar_t kind[16] = L"";
    GetClassNameW(control, kind, 16);
    if (lstrcmpiW(kind, L"Button") == 0) {
        const int left = area.left - (area.right - fit->limit);
        SetWindowPos(control, nullptr, left > 0 ? left : 0, area.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (fit->limit > area.left) {
        SetWindowPos(control, nullptr, 0, 0, fit->limit - area.left, area.bottom - area.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

BOOL CALLBACK findLeftMargin(HWND control, LPARAM parameter) {
    auto* fit = reinterpret_cast<DialogFit*>(parameter);
    RECT area;
    GetWindowRect(control, &area);
    MapWindowPoints(nullptr, fit->dialog, reinterpret_cast<POINT*>(&area), 2);
    if (GetParent(control) == fit->dialog && area.left < fit->limit) {
        fit->limit = area.left;
    }
    return TRUE;
}

} // namespace

void shellKeepDialogOnScreen(HWND dialog) {
    RECT area;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    if (!GetWindowRect(dialog, &area) || area.right - area.left <= screenWidth) {
        return;
    }
    SetWindowPos(dialog, nullptr, 0, area.top, screenWidth, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The controls keep the same margin on the right as the leftmost one has on the left.
    RECT client;
    GetClientRect(dialog, &client);
    DialogFit fit = {dialog, client.right};
    EnumChildWindows(dialog, findLeftMargin, reinterpret_cast<LPARAM>(&fit));
    fit.limit = client.right - fit.limit;
    EnumChildWindows(dialog, fitControl, reinterpret_cast<LPARAM>(&fit));
}

void shellBringForward(HWND window) {
    // The desktop knows no low-bit handles: the owned window that was active last (an open dialog,
    // or the window itself) comes forward, and the owner with it.
    SetForegroundWindow(GetLastActivePopup(window));
}

ShellWindowPlace shellDefaultWindowPlace(DWORD style) {
    RECT work{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
        work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    // The caption stays on the screen as the device's title bar; the side and bottom edges of
    // the frame lie just beyond it, so that the client area is as wide as the screen.
    // (A top-level window that is no pop-up always gets a caption and its border.)
    if ((style & (WS_POPUP | WS_CHILD)) == 0) {
        style |= WS_CAPTION;
    }
    RECT frame = {0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    return {work.left + frame.left, work.top, (work.right - work.left) - frame.left + frame.right,
            (work.bottom - work.top) + frame.bottom};
}

#else

HCURSOR shellClassCursor() {
    return nullptr;
}

void shellKeepDialogOnScreen(HWND) {
    // The device shows the dialog as its template makes it.
}

void shellBringForward(HWND window) {
    // The lowest bit of the handle asks the device to bring the window's owned windows forward too.
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(window) | 1));
}

ShellWindowPlace shellDefaultWindowPlace(DWORD) {
    return {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
}

#endif
