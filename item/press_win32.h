// The stylus on the item window from press to lift: a press held in place opens the day menu,
// a press lifted before the hold time is the tap of handleItemTap.
#pragma once

#include <windows.h>

// The timer of the hold time (desktop only; the device's shell recognises the gesture).
constexpr UINT_PTR kHoldTimerId = 1;

// WM_LBUTTONDOWN at the client point of lParam.
void handleItemPress(HWND window, LPARAM lParam);
// WM_MOUSEMOVE: a move with the stylus down beyond the drag tolerance ends the hold.
void handleItemMove(HWND window, WPARAM wParam, LPARAM lParam);
// WM_TIMER: the hold time has passed.
void handleItemTimer(HWND window, WPARAM wParam);
// WM_CAPTURECHANGED: another window has the stylus now.
void handleItemCaptureLost(HWND window, LPARAM lParam);
// WM_LBUTTONUP: the tap of handleItemTap, unless the press became a hold.
void handleItemLift(HWND window, LPARAM lParam);
