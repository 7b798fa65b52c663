// The calendar's replaceable texts: the month names, the short weekday names of the weekday row
// and the order of month name and year in the month header, built in as English and replaced
// line by line from the user's language file lang.txt.
#pragma once

#include "calendar/user_file.h"

#include <cstdint>
#include <string_view>

constexpr int kMonthNameCapacity = 40;   // 39 characters and a null
constexpr int kWeekdayNameCapacity = 10; // 9 characters and a null
constexpr int kLanguageLineCapacity = 255;

// Built in as English, with the order of a library that has read no language file: 0.
struct UiTexts {
    char16_t monthNames[12][kMonthNameCapacity] = {
        u"January", u"February", u"March",     u"April",   u"May",      u"June",
        u"July",    u"August",   u"September", u"October", u"November", u"December"};
    char16_t shortWeekdayNames[7][kWeekdayNameCapacity] = {u"Su", u"Mo", u"Tu", u"We",
                                                           u"Th", u"Fr", u"Sa"}; // Sunday first
    int32_t monthYearOrder = 0; // 1: month name before the year; any other value: year first
};

// The built-in English texts.
const UiTexts& builtInUiTexts();

// Copies the built-in English names into texts; the order stays.
void resetToEnglishTexts(UiTexts& texts);

// The keys of the language file, in the order the tool lists the resulting texts.
enum class LanguageKeyKind { Month, LongWeekday, ShortWeekday, Order };
struct LanguageKey {
    const char16_t* name;
    LanguageKeyKind kind;
    int index; // month 0-11 or weekday 0-6 (Sunday first)
};

enum class LanguageLineEffect {
    Empty,
    Comment,
    Sets,           // key sets its text
    Accepted,       // a Long* key: read, but no long weekday names are shown
    SetsOrder,      // Order
    NoKey,          // the line starts with something that cannot be a key
    UnknownKey,     // not one of the keys
    NoEquals,       // a key without "=" after it
    NoOpeningQuote, // a key and "=" without the double quote
};

// What one line of the file did, for the tool's account of a file.
struct LanguageLine {
    int32_t line = 0;       // 1-based line of the file
    bool continued = false; // the rest of a line that was cut after 255 characters
    bool cut = false;       // this line was cut after 255 characters, the next one dropped
    LanguageLineEffect effect = LanguageLineEffect::Empty;
    const LanguageKey* key = nullptr; // Sets, Accepted, SetsOrder
    std::u16string_view written;      // UnknownKey: the key as written
    bool valueCut = false;            // Sets: the value was longer than its text holds
    bool valueClosed = true;          // Sets: the value had its closing double quote
    int32_t order = 0;                // SetsOrder
    char16_t orderWritten = 0;        // SetsOrder: the character read as the order, 0 for none
};
using LanguageLineReport = void (*)(void* context, const LanguageLine& line);

// The texts from an opened language file: the English names first, the order 1, then every line
// applied in file order. report, when given, hears what each line did.
void applyLanguageText(UiTexts& texts, std::u16string_view text,
                       LanguageLineReport report = nullptr, void* context = nullptr);

// lang.txt in the item's folder under programFilesPath ("%s\Moonleaf\lang.txt"): the English
// names, then the file's lines when it can be read; without a file the order stays. False when
// the file is there but could not be read now (see UserFileRead): a later load may read it.
bool loadLanguageFile(UiTexts& texts, const char16_t* programFilesPath);

// The keys in their listing order: Month01-Month12, ShortSunday-ShortSaturday, Order, then the
// accepted long weekday keys.
const LanguageKey* languageKeys(int& count);
