#include "settings/settings.h"

// Loading and saving fill in with the value table; until then the groups keep their values.
void loadSettingsGroup(Settings&, SettingsGroup) {}
void saveSettingsGroup(const Settings&, SettingsGroup) {}
void loadCategoryNames(Settings&) {}
