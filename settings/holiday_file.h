// The holiday files fete1.txt .. fete3.txt: words separated by white space, each a date in the
// current date format, a format word that changes the format, or anything else, which is
// skipped. Only the dates count; names written beside them are skipped word by word.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

constexpr int kHolidayWordCapacity = 256; // 255 characters and a null

// The order of a date's parts, numbered as appyearformat numbers them.
enum DateFormat : int32_t {
    DateFormatDayMonthYear = 1,
    DateFormatYearMonthDay = 2,
    DateFormatMonthDayYear = 3,
};

enum class HolidayWordKind {
    Date,   // a valid date in the current format
    Format, // a format word; format is the format after it
    StartsWithSlash,
    NotFormatWord, // does not start with a digit 1-9 and does not spell "format"
    BadDate,       // read as a date but rejected
};

// Why a date word was rejected, in the order the parts are checked.
enum class DateRejection {
    None,
    ShortYear, // a separator after the year's first, second or third character
    NoYear,    // the year's characters have no value
    Year,      // outside 1900-2200
    Month,     // outside 1-12
    Day,       // outside 1-31
};

struct HolidayWord {
    int32_t line = 0;   // 1-based, where the word starts
    int32_t column = 0; // 1-based, in characters
    char16_t text[kHolidayWordCapacity] = {};
    bool cut = false; // the run was longer than 255 characters; the rest was skipped
    HolidayWordKind kind = HolidayWordKind::NotFormatWord;
    int32_t format = DateFormatDayMonthYear; // in effect after the word
    bool formatSet = false; // Format: a 1, 2 or 3 followed "format"; otherwise the format stays
    int32_t year = 0, month = 0, day = 0; // Date and BadDate
    DateRejection rejection = DateRejection::None;
    int32_t yearDigits = 0; // ShortYear: the characters the year had before its separator
};

// Reads one word (text filled, up to its first null) in the format in effect, which a format
// word changes. Sets kind, the date parts and the rejection.
void parseHolidayWord(HolidayWord& word, int32_t& format);

using HolidayWordVisitor = void (*)(void* context, const HolidayWord& word);

// Every word of a holiday file's text in order, parsed, starting in format 1. A word ends at the
// runtime's white space (isRuntimeWhiteSpace): the ASCII blanks and the Unicode spaces, the
// full-width space among them.
void scanHolidayText(std::u16string_view text, HolidayWordVisitor visit, void* context);

struct HolidayDate {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    friend bool operator==(const HolidayDate&, const HolidayDate&) = default;
    friend auto operator<=>(const HolidayDate&, const HolidayDate&) = default;
};

// Every date the item takes from a holiday file's bytes, sorted, each once: what the store
// holds after reading the file.
std::vector<HolidayDate> holidayFileDates(std::string_view fileBytes);
