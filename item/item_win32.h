// The item's Win32 shell: the library's own resources and the item window.
#pragma once

#include "item/item_state.h"
#include "item/lifecycle.h"
#include "platform/today.h"
#include "settings/settings.h"

#include <windows.h>

constexpr UINT kIdsClassName = 1;
constexpr UINT kCmdDayColours = 40053;
constexpr UINT kCmdDayBackgrounds = 40054;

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
};

extern LibraryState g_library;
extern Settings g_settings;
extern ItemState g_item;

// The device's local date and weekday now.
LocalDate localToday();

void libraryAttach(HINSTANCE instance);
void libraryDetach();

extern "C" HWND APIENTRY InitializeCustomItem(TODAYLISTITEM* listItem, HWND parent);
LRESULT CALLBACK itemWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
