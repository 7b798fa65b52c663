// Fuzzing the language-file reader: any bytes, read as the item reads lang.txt.
#include "calendar/ui_texts.h"
#include "calendar/user_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// A text ends within its capacity.
void checkEnds(const char16_t* text, int capacity) {
    for (int i = 0; i < capacity; ++i) {
        if (text[i] == u'\0') {
            return;
        }
    }
    std::abort();
}

// applyLanguageText hands this the context pointer it was given, which must point to an int. Line
// numbers start at 1, so a zero or negative one aborts the run.
void countLine(void* context, const LanguageLine& line) {
    if (line.line < 1) {
        std::abort();
    }
    ++*static_cast<int*>(context);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    UiTexts texts;
    int lines = 0;
    applyLanguageText(texts, decodeUserFile(bytes).text, countLine, &lines);
    // Names the input left alone are checked too, so the texts a new UiTexts starts with must also
    // end within their arrays.
    for (const auto& name : texts.monthNames) {
        checkEnds(name, kMonthNameCapacity);
    }
    for (const auto& name : texts.shortWeekdayNames) {
        checkEnds(name, kWeekdayNameCapacity);
    }
    if (texts.monthYearOrder != 1 && texts.monthYearOrder != 2) {
        std::abort();
    }
    return 0;
}
