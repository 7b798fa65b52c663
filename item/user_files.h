// The user's own files in the item's folder: the holiday file that hdcountry picks and the
// language file, read at creation and again when the language and holidays dialog closes.
#pragma once

#include "item/item_state.h"
#include "settings/settings.h"

// Rebuilds the custom holidays from the holiday file when hdcountry is 4-6, then reads lang.txt
// into the item's texts when uilang is 3; the files lie under the item's Program Files path.
// userFilesUnread tells whether a file that is there could not be read whole.
void readUserFiles(ItemState& item, const Settings& settings);
