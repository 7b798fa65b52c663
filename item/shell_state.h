// The one owner of the item library's shell state: what the library holds from attach to detach,
// the settings, the item block and the colour picker's custom colours. The window procedure and
// the dialog procedures read it here (a dialog's creation parameter is 0 and carries nothing);
// the helpers they call take what they use as parameters.
#pragma once

#include "item/item_state.h"
#include "settings/settings.h"

#include <windows.h>

#include <cstdint>

// What the library holds from attach to detach.
struct LibraryState {
    HINSTANCE instance = nullptr;
    HWND itemWindow = nullptr;
    wchar_t className[64] = L"";
    HICON calendarIcon = nullptr;
    HICON previousIcon = nullptr;
    HICON nextIcon = nullptr;
    HICON todayIcon = nullptr;
    int iconSize = 32;
    HMENU dayKindMenu = nullptr;
    HMENU tapMenu = nullptr;
    HMENU dayMenu = nullptr; // with its own category submenu, which goes with it
};

constexpr int kCustomColourCount = 16;

extern LibraryState g_library;
extern Settings g_settings;
extern ItemState g_item;
// The custom colours that every colour pick of every dialog offers and may change: black when
// the library loads, kept while it stays loaded, never stored.
extern COLORREF g_customColours[kCustomColourCount];
