#include "calendar/ui_texts.h"

#include "calendar/bounded_text.h"

#include <cstring>
#include <new>
#include <iterator>

namespace {

using K = LanguageKeyKind;
constexpr LanguageKey kLanguageKeys[] = {
    {u"Month01", K::Month, 0},
    {u"Month02", K::Month, 1},
    {u"Month03", K::Month, 2},
    {u"Month04", K::Month, 3},
    {u"Month05", K::Month, 4},
    {u"Month06", K::Month, 5},
    {u"Month07", K::Month, 6},
    {u"Month08", K::Month, 7},
    {u"Month09", K::Month, 8},
    {u"Month10", K::Month, 9},
    {u"Month11", K::Month, 10},
    {u"Month12", K::Month, 11},
    {u"ShortSunday", K::ShortWeekday, 0},
    {u"ShortMonday", K::ShortWeekday, 1},
    {u"ShortTuesday", K::ShortWeekday, 2},
    {u"ShortWednesday", K::ShortWeekday, 3},
    {u"ShortThursday", K::ShortWeekday, 4},
    {u"ShortFriday", K::ShortWeekday, 5},
    {u"ShortSaturday", K::ShortWeekday, 6},
    {u"Order", K::Order, 0},
    {u"LongSunday", K::LongWeekday, 0},
    {u"LongMonday", K::LongWeekday, 1},
    {u"LongTuesday", K::LongWeekday, 2},
    {u"LongWednesday", K::LongWeekday, 3},
    {u"LongThursday", K::LongWeekday, 4},
    {u"LongFriday", K::LongWeekday, 5},
    {u"LongSaturday", K::LongWeekday, 6},
};
static_assert(std::size(kLanguageKeys) == 12 + 7 + 1 + 7);

char16_t lowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Does the line spell key from pos on, letters in any case? Then pos moves past it.
// The lines are read through their units' pointers: each line tries every key, so these loops
// are most of the reader's work.
bool spellsKey(std::u16string_view line, std::size_t& pos, const char16_t* key) {
    const char16_t* const units = line.data();
    const std::size_t size = line.size();
    std::size_t p = pos;
    for (const char16_t* k = key; *k != u'\0'; ++k, ++p) {
        if (p >= size || lowerAscii(units[p]) != lowerAscii(*k)) {
            return false;
        }
    }
    pos = p;
    return true;
}

void skipSpaces(std::u16string_view line, std::size_t& pos) {
    const char16_t* const units = line.data();
    while (pos < line.size() && units[pos] == u' ') {
        ++pos;
    }
}

// Copies value into a text of capacity units with its null; a cut that would split a surrogate
// pair drops the lone high half. True when the value was cut.
bool copyValue(char16_t* out, std::size_t capacity, std::u16string_view value) {
    std::size_t kept = value.size();
    bool cut = false;
    if (kept > capacity - 1) {
        cut = true;
        kept = capacity - 1;
        if (value[kept - 1] >= 0xD800 && value[kept - 1] <= 0xDBFF && value[kept] >= 0xDC00 &&
            value[kept] <= 0xDFFF) {
            --kept;
        }
    }
    for (std::size_t i = 0; i < kept; ++i) {
        out[i] = value[i];
    }
    out[kept] = u'\0';
    return cut;
}

// The characters that end the key as written in a line that names no known key.
bool endsWrittenKey(char16_t c) {
    return c == u' ' || c == u'=' || c == u'"';
}

// One line (without its line feed, up to its first null) applied to the texts.
void applyLine(UiTexts& texts, std::u16string_view line, LanguageLine& what) {
    std::size_t pos = 0;
    skipSpaces(line, pos);
    if (pos >= line.size()) {
        what.effect = LanguageLineEffect::Empty;
        return;
    }
    if (line[pos] == u'/') {
        what.effect = LanguageLineEffect::Comment;
        return;
    }
    for (const LanguageKey& key : kLanguageKeys) {
        std::size_t p = pos;
        if (!spellsKey(line, p, key.name)) {
            continue;
        }
        what.key = &key;
        if (key.kind == K::Order) {
            // Order's own form: spaces, an optional "=", spaces, then one character.
            skipSpaces(line, p);
            if (p < line.size() && line[p] == u'=') {
                ++p;
            }
            skipSpaces(line, p);
            what.orderWritten = p < line.size() ? line[p] : u'\0';
            texts.monthYearOrder = what.orderWritten == u'2' ? 2 : 1;
            what.effect = LanguageLineEffect::SetsOrder;
            what.order = texts.monthYearOrder;
            return;
        }
        skipSpaces(line, p);
        if (p >= line.size() || line[p] != u'=') {
            what.effect = LanguageLineEffect::NoEquals;
            return;
        }
        ++p;
        skipSpaces(line, p);
        if (p >= line.size() || line[p] != u'"') {
            what.effect = LanguageLineEffect::NoOpeningQuote;
            return;
        }
        ++p;
        std::size_t end = line.find(u'"', p);
        what.valueClosed = end != std::u16string_view::npos;
        const std::u16string_view value = line.substr(p, what.valueClosed ? end - p : line.npos);
        switch (key.kind) {
        case K::Month:
            what.valueCut = copyValue(texts.monthNames[key.index], kMonthNameCapacity, value);
            what.effect = LanguageLineEffect::Sets;
            break;
        case K::ShortWeekday:
            what.valueCut =
                copyValue(texts.shortWeekdayNames[key.index], kWeekdayNameCapacity, value);
            what.effect = LanguageLineEffect::Sets;
            break;
        case K::LongWeekday:
        case K::Order:
            what.effect = LanguageLineEffect::Accepted;
            break;
        }
        return;
    }
    std::size_t end = pos;
    while (end < line.size() && !endsWrittenKey(line.data()[end])) {
        ++end;
    }
    what.written = line.substr(pos, end - pos);
    what.effect = what.written.empty() ? LanguageLineEffect::NoKey : LanguageLineEffect::UnknownKey;
}

} // namespace

const UiTexts& builtInUiTexts() {
    static const UiTexts english;
    return english;
}

void resetToEnglishTexts(UiTexts& texts) {
    const UiTexts& english = builtInUiTexts();
    std::memcpy(texts.monthNames, english.monthNames, sizeof texts.monthNames);
    std::memcpy(texts.shortWeekdayNames, english.shortWeekdayNames, sizeof texts.shortWeekdayNames);
}

const LanguageKey* languageKeys(int& count) {
    count = static_cast<int>(std::size(kLanguageKeys));
    return kLanguageKeys;
}

void applyLanguageText(UiTexts& texts, std::u16string_view text, LanguageLineReport report,
                       void* context) {
    resetToEnglishTexts(texts);
    texts.monthYearOrder = 1;
    // Lines end at a line feed; one longer than 255 characters is cut there, the character after
    // the cut is dropped and the rest is read as a line of its own.
    const char16_t* const units = text.data();
    std::size_t pos = 0;
    int32_t lineNumber = 1;
    bool continued = false;
    while (pos < text.size()) {
        const std::size_t start = pos;
        while (pos < text.size() && units[pos] != u'\n' && pos - start < kLanguageLineCapacity) {
            ++pos;
        }
        std::u16string_view line = text.substr(start, pos - start);
        LanguageLine what;
        what.line = lineNumber;
        what.continued = continued;
        bool endsLine = true;
        if (pos < text.size() && units[pos] != u'\n') {
            // Cut after 255 characters: the next one is dropped and the rest is a line of its own.
            what.cut = true;
            endsLine = false;
        }
        if (pos < text.size()) {
            ++pos; // the line feed, or the character dropped at the cut
        }
        const std::size_t null = line.find(u'\0');
        if (null != std::u16string_view::npos) {
            line = line.substr(0, null);
        }
        applyLine(texts, line, what);
        if (report != nullptr) {
            report(context, what);
        }
        continued = !endsLine;
        if (endsLine) {
            ++lineNumber;
        }
    }
}

bool loadLanguageFile(UiTexts& texts, const char16_t* programFilesPath) {
    resetToEnglishTexts(texts);
    char16_t path[kUserFilePathCapacity];
    std::string bytes;
    if (!formatText(path, std::size(path), u"%s\\Moonleaf\\lang.txt", {programFilesPath}, {})) {
        return true;
    }
    const UserFileRead read = readUserFile(path, bytes);
    if (read != UserFileRead::Read) {
        return read == UserFileRead::Absent;
    }
    try {
        applyLanguageText(texts, decodeUserFile(bytes).text);
    } catch (const std::bad_alloc&) {
        resetToEnglishTexts(texts);
        return false;
    }
    return true;
}
