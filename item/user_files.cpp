/*
 * Reads the files the settings select and folds their results into one flag.
 */
#include "item/user_files.h"

#include "settings/holiday_choice.h"

void readUserFiles(ItemState& item, const Settings& settings) {
    bool whole = true;
    if (usesHolidayFile(settings.hdcountry)) {
        whole = readHolidayFile(item.holidays, settings.hdcountry, item.programFilesPath);
    }
    if (settings.uilang == UiLanguageFile) {
        // The load comes first in the && so that a false whole cannot skip it.
        whole = loadLanguageFile(item.texts, item.programFilesPath) && whole;
    }
    item.userFilesUnread = !whole;
}
