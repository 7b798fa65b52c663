/*
 * Turns the text of a holiday file into dates. scanHolidayText cuts the text at white space and
 * gives each word to parseHolidayWord, which sorts it by its first significant character into a
 * format word, a date to be read in the current order, or something to skip. The current format is
 * one variable carried from word to word, so a format word governs the dates after it until
 * another changes it. Each parsed word goes to the visitor; holidayFileDates passes one that
 * collects the valid dates.
 */
#include "settings/holiday_file.h"

#include "calendar/user_file.h"
#include "calendar/white_space.h"
#include "settings/value_table.h"

#include <algorithm>

namespace {

constexpr int32_t kFirstYear = 1900;
constexpr int32_t kLastYear = 2200;

bool isSeparator(char16_t c) {
    return c == u'/' || c == u'-' || c == u'.' || c == u' ';
}

// The word's characters; every position past its end reads as the end.
struct WordReader {
    const char16_t* text;
    int length;
    char16_t at(int i) const { return i >= 0 && i < length ? text[i] : u'\0'; }
};

// The decimal value of up to four characters collected from the word.
int32_t valueOf(const char16_t* collected, int count) {
    // The fifth element stays zero, so the text ends with a null even when four characters are
    // filled.
    char16_t buffer[5] = {};
    for (int i = 0; i < count && i < 4; ++i) {
        buffer[i] = collected[i];
    }
    return decimalValueOfText(buffer);
}

// Compares a prefix only, without regard to ASCII case: "FORMAT=2" matches, and a shorter word
// fails where its end reads as null.
bool spellsFormat(const WordReader& w, int p) {
    constexpr char16_t kFormat[] = u"format";
    for (int i = 0; i < 6; ++i) {
        char16_t c = w.at(p + i);
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
        if (c != kFormat[i]) {
            return false;
        }
    }
    return true;
}

// Looks at the single character after "format", blanks and one optional "=": "format=3" selects
// format 3, while anything but 1-3 leaves the format as it was.
void parseFormatWord(const WordReader& w, int p, HolidayWord& word, int32_t& format) {
    p += 6;
    while (w.at(p) == u' ') {
        ++p;
    }
    if (w.at(p) == u'=') {
        ++p;
    }
    while (w.at(p) == u' ') {
        ++p;
    }
    const char16_t c = w.at(p);
    if (c >= u'1' && c <= u'3') {
        format = c - u'0';
        word.formatSet = true;
    }
    word.kind = HolidayWordKind::Format;
}

void skipSeparators(const WordReader& w, int& p) {
    while (isSeparator(w.at(p))) {
        ++p;
    }
}

// Counts the leading digits of the year's characters, for a year too short to be one.
int yearDigitCount(const WordReader& w, int p) {
    int digits = 0;
    while (digits < 4 && w.at(p + digits) >= u'0' && w.at(p + digits) <= u'9') {
        ++digits;
    }
    return digits;
}

// The year of formats 1 and 3: four characters with no separator among them. False when the
// word is rejected at this part.
bool readYear(const WordReader& w, int p, HolidayWord& word, int32_t& year) {
    char16_t collected[4] = {w.at(p)};
    for (int i = 1; i < 4; ++i) {
        if (isSeparator(w.at(p + i))) {
            word.rejection = DateRejection::ShortYear;
            word.yearDigits = i;
            if (i == 1) {
                // A one-digit year is read, and fails as a year.
                year = valueOf(collected, 1);
                return true;
            }
            return false;
        }
        collected[i] = w.at(p + i);
    }
    year = valueOf(collected, 4);
    if (year == 0) {
        word.rejection = DateRejection::NoYear;
        word.yearDigits = yearDigitCount(w, p);
        return false;
    }
    return true;
}

// Walks p through three parts; past the word's end at(p) gives null, so a short word needs no
// bounds check. In format 1 "25/12/2008" gives 25, 12 and 2008; in format 2 "2008/3/5" gives 2008,
// 3 and 5. The kind starts as BadDate and turns to Date only after the last check, so every early
// return leaves a rejected word.
void parseDate(const WordReader& w, int p, HolidayWord& word, int32_t format) {
    word.kind = HolidayWordKind::BadDate;
    // First part: exactly two characters (four for format 2), whatever they are.
    const int firstWidth = format == DateFormatYearMonthDay ? 4 : 2;
    char16_t collected[4] = {};
    for (int i = 0; i < firstWidth; ++i) {
        collected[i] = w.at(p + i);
    }
    const int32_t first = valueOf(collected, firstWidth);
    p += firstWidth;
    skipSeparators(w, p);

    // Second part: one character when a separator follows it, otherwise two.
    collected[0] = w.at(p);
    int secondWidth = 1;
    if (!isSeparator(w.at(p + 1))) {
        collected[1] = w.at(p + 1);
        secondWidth = 2;
    }
    // secondWidth limits the value to the characters just read; when it is 1, collected[1] still
    // holds a character of the first part.
    const int32_t second = valueOf(collected, secondWidth);
    p += secondWidth;
    skipSeparators(w, p);

    int32_t third = 0;
    if (format == DateFormatYearMonthDay) {
        collected[0] = w.at(p);
        int dayWidth = 1;
        // The word's end is not a separator, so a final "5" takes two positions, the second a null
        // that ends the number.
        if (!isSeparator(w.at(p + 1))) {
            collected[1] = w.at(p + 1);
            dayWidth = 2;
        }
        third = valueOf(collected, dayWidth);
    } else if (!readYear(w, p, word, third)) {
        return;
    } else if (word.rejection == DateRejection::None && (third < kFirstYear || third > kLastYear)) {
        // Four characters with a value can still hold a shorter year: "25/12/08" has two digits
        // and is reported as ShortYear, whereas 1850 has four and falls through to Year.
        const int digits = yearDigitCount(w, p);
        if (digits < 4) {
            word.rejection = DateRejection::ShortYear;
            word.yearDigits = digits;
        }
    }

    switch (format) {
    case DateFormatYearMonthDay:
        word.year = first, word.month = second, word.day = third;
        break;
    case DateFormatMonthDayYear:
        word.month = first, word.day = second, word.year = third;
        break;
    default:
        word.day = first, word.month = second, word.year = third;
        break;
    }
    if (word.year < kFirstYear || word.year > kLastYear) {
        if (word.rejection == DateRejection::None) {
            word.rejection = DateRejection::Year;
        }
        return;
    }
    word.rejection = DateRejection::None;
    if (word.month < 1 || word.month > 12) {
        word.rejection = DateRejection::Month;
        return;
    }
    // The limit is 31 whatever the month, so 31/4/2008 becomes a Date.
    if (word.day < 1 || word.day > 31) {
        word.rejection = DateRejection::Day;
        return;
    }
    word.kind = HolidayWordKind::Date;
}

} // namespace

void parseHolidayWord(HolidayWord& word, int32_t& format) {
    int length = 0;
    while (length < kHolidayWordCapacity - 1 && word.text[length] != u'\0') {
        ++length;
    }
    const WordReader w = {word.text, length};
    word.rejection = DateRejection::None;
    word.yearDigits = 0;
    word.year = word.month = word.day = 0;

    int p = 0;
    // Leading zeros go first, so "05/12/2008" starts at 5 and its first part takes "5/" as the two
    // characters; a word of zeros alone ends up as NotFormatWord.
    while (w.at(p) == u'0' || w.at(p) == u' ') {
        ++p;
    }
    const char16_t first = w.at(p);
    if (first == u'/') {
        word.kind = HolidayWordKind::StartsWithSlash;
    } else if (first < u'1' || first > u'9') {
        if (spellsFormat(w, p)) {
            parseFormatWord(w, p, word, format);
        } else {
            word.kind = HolidayWordKind::NotFormatWord;
        }
    } else {
        parseDate(w, p, word, format);
    }
    word.format = format;
}

void scanHolidayText(std::u16string_view text, HolidayWordVisitor visit, void* context) {
    int32_t format = DateFormatDayMonthYear;
    int32_t line = 1;
    int32_t column = 1;
    const char16_t* const units = text.data();
    const std::size_t size = text.size();
    std::size_t pos = 0;
    // Advances over one character, keeping line and column; a surrogate pair is one column.
    auto step = [&] {
        const char16_t c = units[pos++];
        if (c == u'\n') {
            ++line;
            column = 1;
        } else if (c < 0xDC00 || c > 0xDFFF) {
            ++column;
        }
    };
    HolidayWord word;
    while (pos < size) {
        if (isRuntimeWhiteSpace(units[pos])) {
            step();
            continue;
        }
        // Each word starts fresh because parseHolidayWord sets formatSet without clearing it, and
        // relies on the null after the copied characters.
        word = HolidayWord{};
        word.line = line;
        word.column = column;
        int length = 0;
        while (pos < size && !isRuntimeWhiteSpace(units[pos])) {
            if (length < kHolidayWordCapacity - 1) {
                word.text[length++] = units[pos];
            } else {
                // The rest of an overlong run is still consumed here, so it cannot come back as a
                // word of its own.
                word.cut = true;
            }
            step();
        }
        parseHolidayWord(word, format);
        visit(context, word);
    }
}

std::vector<HolidayDate> holidayFileDates(std::string_view fileBytes) {
    std::vector<HolidayDate> dates;
    // The decoded text is a temporary that lives until this call returns, which covers the whole
    // scan.
    scanHolidayText(
        decodeUserFile(fileBytes).text,
        [](void* context, const HolidayWord& word) {
            if (word.kind == HolidayWordKind::Date) {
                static_cast<std::vector<HolidayDate>*>(context)->push_back(
                    {word.year, word.month, word.day});
            }
        },
        &dates);
    // std::unique removes only neighbouring equals, so the sort by year, month and day has to come
    // first.
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    return dates;
}
