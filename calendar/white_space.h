// The white space of the device runtime's wide character test (iswspace): it ends a word of the
// wide formatted input that reads the holiday files, and the wide text-to-integer conversion
// skips it before a number. The runtime knows these characters and no others of the BMP.
#pragma once

#include <cstddef>
#include <iterator>

struct CharacterRange {
    char16_t first;
    char16_t last;
};

inline constexpr CharacterRange kRuntimeWhiteSpace[] = {
    {u'\u0009', u'\u000D'}, // tab, line feed, vertical tab, form feed, carriage return
    {u'\u0020', u'\u0020'}, // space
    {u'\u00A0', u'\u00A0'}, // no-break space
    {u'\u1680', u'\u1680'}, // ogham space mark
    {u'\u2000', u'\u200A'}, // en quad to hair space
    {u'\u2028', u'\u2029'}, // line and paragraph separators
    {u'\u202F', u'\u202F'}, // narrow no-break space
    {u'\u205F', u'\u205F'}, // medium mathematical space
    {u'\u3000', u'\u3000'}, // ideographic (full-width) space
};

// The ranges in ascending order, none overlapping the one before: a character below a range is
// in none of the later ones.
constexpr bool ascendingRanges() {
    for (std::size_t i = 0; i < std::size(kRuntimeWhiteSpace); ++i) {
        const CharacterRange& range = kRuntimeWhiteSpace[i];
        if (range.first > range.last || (i > 0 && range.first <= kRuntimeWhiteSpace[i - 1].last)) {
            return false;
        }
    }
    return true;
}
static_assert(ascendingRanges());

constexpr bool isRuntimeWhiteSpace(char16_t c) {
    // The printable ASCII characters after the space, most of any text, in one test; the
    // characters past the last range (most of the scripts, the replacement character) in one
    // more. The rest stop at the first range that does not lie below them.
    constexpr char16_t kLast = kRuntimeWhiteSpace[std::size(kRuntimeWhiteSpace) - 1].last;
    if ((c > u'\u0020' && c < u'\u00A0') || c > kLast) {
        return false;
    }
    for (const CharacterRange& range : kRuntimeWhiteSpace) {
        if (c <= range.last) {
            return c >= range.first;
        }
    }
    return false;
}
