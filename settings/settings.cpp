#include "settings/settings.h"

// Interim: the groups keep their values until the value table lands.
void loadSettingsGroup(Settings&, SettingsGroup) {}
void saveSettingsGroup(Settings&, SettingsGroup) {}
void loadCategoryNames(Settings&) {}
void loadAllSettingsAtCreation(Settings&) {}
void applyThemeColours(Settings&, uint32_t) {}
void resetDayColours(Settings&, uint32_t) {}
void pickDayColour(Settings&, DayColourRow, uint32_t) {}
