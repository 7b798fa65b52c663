// Opening the options dialogs of the item window's commands.
#pragma once

#include <cstdint>

struct HWND__; // the platform's window handle, without the platform's headers

// Runs the dialog of the command modally, owned by the item window, with the portrait template
// on a screen narrower than it is high and the landscape template otherwise. False when the
// command has no dialog or its template cannot be found or loaded: then nothing opens.
bool openOptionsDialog(HWND__* owner, uint32_t command);
