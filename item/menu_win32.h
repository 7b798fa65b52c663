// The item window's taps, its two menus and its commands.
#pragma once

#include <windows.h>

// WM_LBUTTONUP: the tap at the client point of lParam (both words unsigned).
void handleItemTap(HWND window, LPARAM lParam);

// WM_COMMAND: the command identifier in the low word of wParam.
void handleItemCommand(HWND window, WPARAM wParam);

// Builds a new TapMenu in place of the previous one and tracks it at the client point.
void showTapMenu(HWND window, int x, int y);

// A hold at the client point: builds a new day menu in place of the previous one (selecting the
// held day, when it is one) and tracks it there.
void showDayMenu(HWND window, int x, int y);
