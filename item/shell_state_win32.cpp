/*
 * Gives the globals that the shell code shares their one definition.
 */
#include "item/shell_state.h"

LibraryState g_library;
Settings g_settings;
ItemState g_item;
COLORREF g_customColours[kCustomColourCount] = {};
