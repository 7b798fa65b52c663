// The options dialogs of the item window's commands: one dialog procedure fills any dialog of
// the dialog table from its row when it opens and collects it at OK.
#pragma once

#include <windows.h>

// Runs the dialog of the command modally, owned by the item window, with the template for the
// screen size at this moment, from the library's own dialog resources. False when the command
// has no dialog or its template cannot be found or loaded: then nothing opens.
bool openOptionsDialog(HINSTANCE library, HWND owner, UINT command);

// The colour picker for a swatch's change button: starts from the target's colour as it is,
// offers the library's custom colours, and on a choice stores the colour and saves its group.
// The dialog is repainted either way.
void pickColour(HWND dialog, int target, int category);

// Every swatch brush the dialogs make is counted when it is made and when it is deleted. The
// library keeps no handles: whoever wants to see each one gone sets `made`, which is told every
// handle as it is made (none is set in use).
struct SwatchBrushLedger {
    long created = 0;
    long deleted = 0;
    void (*made)(HGDIOBJ brush) = nullptr;
};
extern SwatchBrushLedger g_swatchBrushes;
