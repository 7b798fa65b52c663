// Real pointer and key input on the suite's X display: xdotool moves the X pointer and presses
// its buttons and keys, and Wine makes the input events from them itself, as it does for a
// person at the screen. The work runs on a driver thread while the test's own thread, where the
// item and its menus and dialogs live, keeps dispatching its messages.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Finds this prefix's desktop among the X windows, moves it to its own part of the X screen,
// where no other prefix's desktop opens, and raises it. False when that fails.
bool prepareRealInput();

// Gives the X screen back to the other tests: the desktop back to the corner where every prefix's
// desktop opens, so that the next real-input test's desktop is the only one on its own part, and
// the pointer to rest on the desktop's top left pixel, where no menu opens, until Wine sees it
// there (a menu that a later test opens where Wine last saw the pointer takes it for a hover and
// selects the entry under it, so that keys choose from there). A failure when it does not come
// to rest.
void finishRealInput();

// Runs xdotool with the arguments (the desktop's X window is %W in them) and waits until it has
// made its input; false when it failed or did not end within the deadline.
bool xdo(const std::string& arguments);

// xdotool arguments: the pointer to a point of the Wine screen (the desktop raised first), a
// press, a lift, a tap there, and keys (xdotool key names) to the focused window.
std::string pointerTo(POINT screen);
std::string tapAt(POINT screen);
std::string keys(const std::string& names);

// Waits until the state holds, checking it every few milliseconds, within a deadline generous
// for a busy machine (or the one given); true when it held.
bool waitFor(const std::function<bool()>& state, DWORD deadlineMs = 30000);

// Presses the keys (xdotool key names) on the focused desktop until the state they bring about
// holds, a few times at most: another prefix's desktop may take the one X keyboard focus between
// the focusing and the keys. Only for keys whose repetition is harmless before the state holds.
bool keysUntil(const std::string& names, const std::function<bool()>& state);

// The platform's own times: the hold time of the desktop (the double-click time).
DWORD holdTime();

// Runs drive on a driver thread while this thread dispatches its messages, until drive returns.
// A menu or dialog of this thread still open once drive has returned (an assertion that ended it
// early, a tap that missed) is closed without a choice and reported as a failure, so that a
// failing run never hangs in the modal loop that shows it.
void driveAsUser(const std::function<void()>& drive);

// A visible popup menu of this process (a #32768 window), with its menu; null while there is none.
HWND visibleMenu(HMENU* menu = nullptr);
// The screen centre of the menu's entry at the position.
POINT entryCentre(HMENU menu, int position);
// The screen point of a window's client point.
POINT onScreen(HWND window, int x, int y);
