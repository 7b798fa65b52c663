// The user files that the benchmarks read: holiday files of a given number of words and a
// language file that sets every key. Shared by the native and the Wine benchmarks.
#pragma once

#include "calendar/dates.h"
#include "calendar/ui_texts.h"

#include <string>

// A holiday file of `words` date words, one per line in the starting format (day/month/year):
// consecutive days from 1 January 1990, so that every word adds a date of its own.
inline std::string holidayFileOfWords(int words) {
    std::string text = "// benchmark holidays\n";
    int year = 1990, month = 1, day = 1;
    for (int i = 0; i < words; ++i) {
        text += std::to_string(day) + "/" + std::to_string(month) + "/" + std::to_string(year);
        text += "\n";
        if (++day > daysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return text;
}

// A language file (UTF-8) with a comment and every key the reader knows, each set once.
inline std::string fullLanguageFile() {
    std::string text = "// every key\n";
    int count = 0;
    const LanguageKey* keys = languageKeys(count);
    for (int i = 0; i < count; ++i) {
        std::string name;
        for (const char16_t* p = keys[i].name; *p != u'\0'; ++p) {
            name += static_cast<char>(*p);
        }
        if (keys[i].kind == LanguageKeyKind::Order) {
            text += name + "=1\n";
        } else if (keys[i].kind == LanguageKeyKind::Month) {
            text += name + "=\"M\xC3\xA4rz " + std::to_string(keys[i].index + 1) + "\"\n";
        } else {
            text += name + "=\"T\xC3\xB6" + std::to_string(keys[i].index) + "\"\n";
        }
    }
    return text;
}
