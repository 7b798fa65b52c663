// The item's Win32 shell: the library's own resources and the item window.
#pragma once

#include "item/item_state.h"
#include "item/lifecycle.h"
#include "item/shell_state.h"
#include "platform/today.h"
#include "settings/settings.h"

#include <windows.h>

#include <type_traits>

// The device's local date and weekday now.
LocalDate localToday();

void libraryAttach(HINSTANCE instance);
void libraryDetach();

extern "C" HWND APIENTRY InitializeCustomItem(TODAYLISTITEM* listItem, HWND parent);
// The host calls the entry through its own pointer type. On the device's 32-bit machine that
// includes the calling convention: an entry that is not stdcall would leave the host's stack
// unbalanced on return.
static_assert(std::is_same_v<decltype(&InitializeCustomItem), PFNCUSTOMINITIALIZEITEM>,
              "the entry as the host calls it");
LRESULT CALLBACK itemWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
