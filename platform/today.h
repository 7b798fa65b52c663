// The Today screen's plug-in protocol: the messages, colour indices and records through which the
// Today host and its custom items talk. The desktop SDK headers do not declare them.
#pragma once

#include <windows.h>

#define WM_TODAYCUSTOM_CLEARCACHE (WM_USER + 242)        // 0x4F2
#define WM_TODAYCUSTOM_QUERYREFRESHCACHE (WM_USER + 243) // 0x4F3

#define TODAYM_GETCOLOR (WM_USER + 100)      // 0x464: wParam a TODAYCOLOR_ index, answer a COLORREF
#define TODAYM_DRAWWATERMARK (WM_USER + 101) // 0x465: lParam a TODAYDRAWWATERMARKINFO*

#define TODAYCOLOR_TEXT 0x10000004
#define TODAYCOLOR_HIGHLIGHT 0x10000022
#define TODAYCOLOR_HIGHLIGHTEDTEXT 0x10000023

#define MAX_ITEMNAME 32

// Ordinal of InitializeCustomItem in a custom item's library.
#define TODAY_INITIALIZE_ORDINAL 240

typedef enum _TODAYLISTITEMTYPE {
    tlitOwnerInfo = 0,
    tlitAppointments,
    tlitMail,
    tlitTasks,
    tlitCustom,
    tlitNil
} TODAYLISTITEMTYPE;

// The host's list entry of one Today item, in the field order the device's host uses.
typedef struct _TODAYLISTITEM {
    TCHAR szName[MAX_ITEMNAME];
    TODAYLISTITEMTYPE tlit;
    DWORD dwOrder;
    DWORD cyp; // the item's height in pixels
    BOOL fEnabled;
    BOOL fOptions;
    DWORD grfFlags;
    TCHAR szDLLPath[MAX_PATH];
    HINSTANCE hinstDLL;
    HWND hwndCustom;
    BOOL fSizeOnDraw;
    BYTE* prgbCachedData;
    DWORD cbCachedData;
} TODAYLISTITEM;

typedef struct _TODAYDRAWWATERMARKINFO {
    HDC hdc;
    RECT rc;
    HWND hwnd;
} TODAYDRAWWATERMARKINFO;

typedef HWND(APIENTRY* PFNCUSTOMINITIALIZEITEM)(TODAYLISTITEM*, HWND);

// Set by the shell once it is ready to lay out its items.
#define TODAY_SHELL_READY_EVENT L"SYSTEM/ShellAPIReady"
