// The Today screen's plug-in protocol: the messages, colour indices and records through which the
// Today host and its custom items talk. The desktop SDK headers do not declare them.
#pragma once

#include <windows.h>

#include "platform/record_layout.h"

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

// The host's list entry of one Today item, in the field order the device's host uses. The
// device's texts are always UTF-16.
typedef struct _TODAYLISTITEM {
    WCHAR szName[MAX_ITEMNAME];
    TODAYLISTITEMTYPE tlit;
    DWORD dwOrder;
    DWORD cyp; // the item's height in pixels
    BOOL fEnabled;
    BOOL fOptions;
    DWORD grfFlags;
    WCHAR szDLLPath[MAX_PATH];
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

// 64 bytes of name, six 32-bit fields, 520 bytes of path, then two handles, a BOOL, a pointer and
// a DWORD: 628 bytes on the device; at 64 bits the handles and the pointer take 8 bytes each
// and are aligned to 8, which pads after fSizeOnDraw and at the end.
static_assert(sizeof(TODAYLISTITEM) == byWidth(628, 648), "the host's list entry");
static_assert(offsetof(TODAYLISTITEM, tlit) == 64);
static_assert(offsetof(TODAYLISTITEM, cyp) == 72, "the height the item reports");
static_assert(offsetof(TODAYLISTITEM, szDLLPath) == 88);
static_assert(offsetof(TODAYLISTITEM, hinstDLL) == 608);
static_assert(offsetof(TODAYLISTITEM, hwndCustom) == byWidth(612, 616));
static_assert(offsetof(TODAYLISTITEM, fSizeOnDraw) == byWidth(616, 624));
static_assert(offsetof(TODAYLISTITEM, prgbCachedData) == byWidth(620, 632));
static_assert(offsetof(TODAYLISTITEM, cbCachedData) == byWidth(624, 640));
static_assert(sizeof(TODAYDRAWWATERMARKINFO) == byWidth(24, 32), "the watermark request");
static_assert(offsetof(TODAYDRAWWATERMARKINFO, rc) == byWidth(4, 8));
static_assert(offsetof(TODAYDRAWWATERMARKINFO, hwnd) == byWidth(20, 24));

typedef HWND(APIENTRY* PFNCUSTOMINITIALIZEITEM)(TODAYLISTITEM*, HWND);

// Set by the shell once it is ready to lay out its items.
#define TODAY_SHELL_READY_EVENT L"SYSTEM/ShellAPIReady"
