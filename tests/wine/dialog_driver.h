// Driving the item's real options dialogs from a test: the item window of the shell library in a
// recording host, a command sent to it, the dialog found on this thread while its modal loop
// runs, its controls read and set, OK pressed, and the item key read back.
#pragma once

#include "wine_support.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The item of this process's shell library in a recording host, with the shell's ready event set
// so that refresh queries are answered. The item key is removed before and after.
struct DialogItem {
    RecordingHost host;
    HWND window = nullptr;
    HANDLE ready = nullptr;
    TODAYLISTITEM listItem{};
};
bool openDialogItem(DialogItem& item);
void closeDialogItem(DialogItem& item);
// The host's refresh query with the item's list entry.
LRESULT queryItemRefresh(DialogItem& item);

// Sends the command to the item window. While the dialog it opens runs, `drive` is called once
// on this thread with the dialog window; it may read and set controls and press OK. False when no
// dialog opened. A dialog still open afterwards is a test failure; the driver closes it without
// OK, so that a failing test never hangs.
bool driveDialog(HWND itemWindow, WORD command, const std::function<void(HWND dialog)>& drive);

// The same, step by step, for dialogs that open dialogs of their own (the colour picker): `step`
// is called on every tick of whichever modal loop runs, with the options dialog and the topmost
// dialog of this thread (the picker while it is open), until it answers true. A button that
// opens a nested dialog must be posted (PostMessage of BM_CLICK), not sent, so that the step
// returns and the next tick finds the nested dialog.
bool driveDialogSteps(HWND itemWindow, WORD command,
                      const std::function<bool(HWND dialog, HWND topmost)>& step);

// A user's work in a dialog as a list of steps, each called on every tick until it answers true
// (with the options dialog and the topmost dialog, as above), one after the other. The last step
// should end the dialog.
using DialogStep = std::function<bool(HWND dialog, HWND topmost)>;
bool driveDialogThrough(HWND itemWindow, WORD command, std::vector<DialogStep> steps);
// Something done once in the dialog.
DialogStep act(std::function<void(HWND dialog)> work);
// The OK button pressed.
DialogStep okStep();
// A button that opens a nested dialog (the colour picker, a notice) pressed; once the nested
// dialog is there, `handle` is called with it and must close it; the step ends when it is gone.
DialogStep throughNestedDialog(int button, std::function<void(HWND nested)> handle);

// The colour picker's red, green and blue edits and its "add to the custom colours" button.
constexpr int kPickerRed = 706;
constexpr int kPickerGreen = 707;
constexpr int kPickerBlue = 708;
constexpr int kPickerAddCustom = 712;
// A change button pressed, the picker looked at, then a colour chosen there (OK), perhaps added
// to the custom colours first, or none (Cancel).
DialogStep pickStep(int changeButton, std::optional<COLORREF> colour, bool addToCustom = false,
                    std::function<void(HWND picker)> look = nullptr);

// The same for a dialog that `open` opens in its own way (a menu entry chosen, say), on this
// thread, before it returns.
bool driveDialogOpenedBy(const std::function<void()>& open,
                         const std::function<bool(HWND dialog, HWND topmost)>& step);

// The topmost visible dialog of this thread (a notice above the dialog that opened it), or null.
HWND topmostDialog();

// The colour at the centre of a swatch as it is painted now.
COLORREF swatchPixel(HWND dialog, int swatch);
// A button clicked as the stylus would (BM_CLICK).
void clickControl(HWND dialog, int id);
// Whether a radio or check box shows checked.
bool controlChecked(HWND dialog, int id);
// Clicks whichever OK button the dialog has (1035 or 1041).
void pressOk(HWND dialog);
// Whether the dialog's client area measures cx x cy dialog units.
bool hasTemplateSize(HWND dialog, int cx, int cy);

// Values of the item key as the item stores them: texts without a terminating null.
void storeItemText(const wchar_t* name, const wchar_t* text);
void storeItemNumber(const wchar_t* name, DWORD value);
std::optional<std::wstring> storedItemText(const wchar_t* name);
std::optional<DWORD> storedItemNumber(const wchar_t* name);
