// The Windows Mobile shell calls that labelsmith uses: the menu bar, the full-screen dialog
// initialisation, and the activation and setting-change handling. The desktop SDK headers do not
// declare them; these declarations are our own, after the shell's public documentation. On the
// device (UNDER_CE) they are the shell library's own functions; elsewhere
// platform/wm_shell_win32.cpp maps them to desktop equivalents.
#pragma once

#include <windows.h>

#include "platform/record_layout.h"

// The record of SHCreateMenuBar.
typedef struct tagSHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId; // the menu-bar resource, whose first word names the menu of its pop-ups
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB; // out: the menu bar's own window, or null when it has none
    COLORREF clrBk;
} SHMENUBARINFO, *PSHMENUBARINFO;

// The record of the activation and setting-change handling.
typedef struct tagSHACTIVATEINFO {
    DWORD cbSize;
    HWND hwndLastFocus;
    UINT fSipUp : 1;
    UINT fSipOnDeactivation : 1;
    UINT fActive : 1;
    UINT fReserved : 29;
} SHACTIVATEINFO, *PSHACTIVATEINFO;

// The record of SHInitDialog.
typedef struct tagSHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
} SHINITDLGINFO, *PSHINITDLGINFO;

#define SHIDIM_FLAGS 0x0001

#define SHIDIF_DONEBUTTON 0x0001        // an OK button in the dialog's caption
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004 // the dialog takes the whole screen
#define SHIDIF_SIPDOWN 0x0008           // the input panel is lowered
#define SHIDIF_EMPTYMENU 0x0020         // an empty menu bar below the dialog

// Nine 32-bit fields on the device, 36 bytes (the record size that labelsmith passes); at 64 bits
// the three handles take 8 bytes each, aligned to 8.
static_assert(sizeof(SHMENUBARINFO) == byWidth(36, 56), "the menu-bar record");
static_assert(offsetof(SHMENUBARINFO, hwndParent) == byWidth(4, 8));
static_assert(offsetof(SHMENUBARINFO, nToolBarId) == byWidth(12, 20));
static_assert(offsetof(SHMENUBARINFO, hInstRes) == byWidth(16, 24));
static_assert(offsetof(SHMENUBARINFO, hwndMB) == byWidth(28, 40));
static_assert(offsetof(SHMENUBARINFO, clrBk) == byWidth(32, 48));
// A size, a window and one 32-bit word of flags: 12 bytes on the device.
static_assert(sizeof(SHACTIVATEINFO) == byWidth(12, 24), "the activation record");
static_assert(offsetof(SHACTIVATEINFO, hwndLastFocus) == byWidth(4, 8));
static_assert(sizeof(SHINITDLGINFO) == byWidth(12, 24), "the dialog initialisation record");
static_assert(offsetof(SHINITDLGINFO, hDlg) == byWidth(4, 8));
static_assert(offsetof(SHINITDLGINFO, dwFlags) == byWidth(8, 16));

extern "C" {
BOOL WINAPI SHCreateMenuBar(SHMENUBARINFO* info);
BOOL WINAPI SHInitDialog(SHINITDLGINFO* info);
BOOL WINAPI SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info,
                               DWORD flags);
BOOL WINAPI SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam,
                                    SHACTIVATEINFO* info);
}

// The class cursor of a program's main window: none on the device, which has a stylus and no
// pointer; the arrow on the desktop, where a class without one leaves whatever cursor was last.
HCURSOR shellClassCursor();

// Keeps a dialog that is not full-screen within the screen. The device shows its dialogs as
// their templates make them; on the desktop the dialog font can make a template wider than a
// small screen, so the dialog is narrowed to the screen and the controls that would end beyond
// its client area are moved back inside it (buttons) or narrowed (everything else).
void shellKeepDialogOnScreen(HWND dialog);

// Brings a top-level window of another instance to the foreground together with the windows
// it owns (an open dialog stays above it).
void shellBringForward(HWND window);

// The place and size of a new top-level window of the given style. On the device the default
// position and size fill the screen below its title bar; on the desktop the default is a
// fraction of the screen, so the window's client area takes the whole width of the work area
// and reaches down to its bottom, below the caption (and the menu bar, once it has one).
struct ShellWindowPlace {
    int x, y, width, height;
};
ShellWindowPlace shellDefaultWindowPlace(DWORD style);
