// The Windows Mobile shell's gesture recognition, which tells a tap-and-hold from a tap while
// the stylus is down. Our own declarations, after the shell's public documentation; the
// desktop has no such call, and the item times the hold itself there.
#pragma once

#include <windows.h>

#ifdef UNDER_CE

// The record of SHRecognizeGesture: the window and the client point of the press.
typedef struct tagSHRGI {
    DWORD cbSize;
    HWND hwndClient;
    POINT ptDown;
    DWORD dwFlags;
} SHRGINFO, *PSHRGINFO;

#define SHRG_RETURNCMD 0x00000001 // answer GN_CONTEXTMENU for a hold, 0 otherwise
#define GN_CONTEXTMENU 1000

static_assert(sizeof(SHRGINFO) == 20, "the device's gesture record");

extern "C" DWORD WINAPI SHRecognizeGesture(SHRGINFO* info);

#endif
