// What the device declares otherwise than the desktop SDK headers, for the compile-only check of
// the device's lines (the moonleaf_device_check target of the 32-bit Windows build): the item's
// and labelsmith's Win32 sources are compiled with UNDER_CE and _WIN32_WCE against the desktop
// headers, our platform/ declarations of the Windows Mobile shell, and this file, which is
// included ahead of each of them. Nothing of that check is linked or run.
#pragma once

#include <windows.h>

// A device program starts at a WinMain that receives its command line as UTF-16, while the
// desktop headers declare WinMain with a narrow one; the device's entry is therefore checked
// against this declaration under a name of its own.
#define WinMain deviceWinMain
extern "C" int WINAPI deviceWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine,
                                    int show);
