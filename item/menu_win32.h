// The item window's taps, its two menus and its commands. Both menus choose an entry only by a
// tap of its own on it (a press and its lift there): a lift that opened a submenu, or that lands
// on a submenu that opened under the stylus since its press, chooses nothing.
#pragma once

#include <windows.h>

// WM_LBUTTONUP: the tap at the client point of lParam (both words unsigned).
void handleItemTap(HWND window, LPARAM lParam);

// WM_COMMAND: the command identifier in the low word of wParam.
void handleItemCommand(HWND window, WPARAM wParam);

// Builds a new TapMenu in place of the previous one and tracks it at the client point.
void showTapMenu(HWND window, int x, int y);

// A hold at the client point: builds a new day menu in place of the previous one (selecting the
// held day, when it is one), each category name fitted to the screen, and tracks it there. True
// when the hold's own lift came to the menu while it was open, or can no longer come.
bool showDayMenu(HWND window, int x, int y);
