/*
 * Expands a pattern in one pass, sending literal characters, texts and digits alike through put,
 * which alone checks the capacity; after its first refusal length no longer moves, so a cut result
 * is a plain prefix.
 */
#include "calendar/bounded_text.h"

namespace {

struct BoundedText {
    char16_t* out;
    std::size_t capacity;
    std::size_t length = 0;
    bool fits = true;

    void put(char16_t c) {
        // Keeps one place for the null: capacity 4 takes three characters and refuses the fourth,
        // as 3 + 1 >= 4.
        if (length + 1 >= capacity) {
            fits = false;
            return;
        }
        out[length++] = c;
    }
    void putText(const char16_t* text) {
        for (; text != nullptr && *text != u'\0'; ++text) {
            put(*text);
        }
    }
    void putDecimal(int64_t value) {
        if (value < 0) {
            put(u'-');
            // Callers pass int32_t values, so even -2147483648 has a positive counterpart in 64
            // bits.
            value = -value;
        }
        char16_t digits[20];
        int count = 0;
        // Digits come lowest first, 120 as 0, 2, 1; zero still gets one.
        do {
            digits[count++] = static_cast<char16_t>(u'0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0) {
            put(digits[--count]);
        }
    }
};

} // namespace

bool formatText(char16_t* out, std::size_t capacity, const char16_t* pattern,
                std::initializer_list<const char16_t*> texts,
                std::initializer_list<int32_t> numbers) {
    if (capacity == 0) {
        return false;
    }
    BoundedText text{out, capacity};
    const char16_t* const* nextText = texts.begin();
    const int32_t* nextNumber = numbers.begin();
    for (const char16_t* p = pattern; p != nullptr && *p != u'\0'; ++p) {
        // Once its list is used up, a placeholder is written literally.
        if (p[0] == u'%' && p[1] == u's' && nextText != texts.end()) {
            text.putText(*nextText++);
            ++p;
        } else if (p[0] == u'%' && p[1] == u'd' && nextNumber != numbers.end()) {
            text.putDecimal(*nextNumber++);
            ++p;
        } else {
            text.put(*p);
        }
    }
    out[text.length] = u'\0';
    return text.fits;
}
