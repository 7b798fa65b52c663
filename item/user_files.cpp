/*
 * Loads each file only when its setting calls for it; otherwise the item's holidays or texts stay
 * untouched.
 */
#include "item/user_files.h"

#include "settings/holiday_choice.h"

void readUserFiles(ItemState& item, const Settings& settings) {
    if (usesHolidayFile(settings.hdcountry)) {
        readHolidayFile(item.holidays, settings.hdcountry, item.programFilesPath);
    }
    if (settings.uilang == UiLanguageFile) {
        loadLanguageFile(item.texts, item.programFilesPath);
    }
}
