// The item's Win32 shell: the library's own resources and the item window.
#pragma once

#include "item/item_state.h"
#include "item/lifecycle.h"
#include "item/shell_state.h"
#include "platform/today.h"
#include "settings/settings.h"

#include <windows.h>

// The device's local date and weekday now.
LocalDate localToday();

void libraryAttach(HINSTANCE instance);
void libraryDetach();

extern "C" HWND APIENTRY InitializeCustomItem(TODAYLISTITEM* listItem, HWND parent);
LRESULT CALLBACK itemWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
