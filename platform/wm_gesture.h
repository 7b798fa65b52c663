// The Windows Mobile shell's gesture recognition, which tells a tap-and-hold from a tap while
// the stylus is down. Our own declarations, after the shell's public documentation; the
// desktop has no such call (only the device's shell library exports it), and the item times the
// hold itself there.
#pragma once

#include <windows.h>

#include "platform/record_layout.h"

// The record of SHRecognizeGesture: the window and the client point of the press.
typedef struct tagSHRGI {
    DWORD cbSize;
    HWND hwndClient;
    POINT ptDown;
    DWORD dwFlags;
} SHRGINFO, *PSHRGINFO;

#define SHRG_RETURNCMD 0x00000001 // answer GN_CONTEXTMENU for a hold, 0 otherwise
#define GN_CONTEXTMENU 1000

// A size, a window, a point and flags: 20 bytes on the device.
static_assert(sizeof(SHRGINFO) == byWidth(20, 32), "the gesture record");
static_assert(offsetof(SHRGINFO, ptDown) == byWidth(8, 16));
static_assert(offsetof(SHRGINFO, dwFlags) == byWidth(16, 24));

extern "C" DWORD WINAPI SHRecognizeGesture(SHRGINFO* info);
