// Fuzzing the iCalendar import's reading of a file's encoding, before libical sees the file: any
// bytes, as import-ics and import-marks take a calendar file. Read by the item's own decoder as
// the oracle: a file of UTF-8 is handed on as it is, less its signature; a file with bytes that
// are not UTF-8 is refused when it also holds a character of UTF-8 beyond ASCII, and is otherwise
// handed on read as Latin-1, each byte the character of its number; what is handed on is UTF-8.
#include "calendar/user_file.h"
#include "tools/ics_import.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// The bytes as the item's decoder reads them as UTF-8: a line feed before them keeps it from
// taking a mark at their start for one of UTF-16.
DecodedFile readAsUtf8(std::string_view bytes) {
    std::string text = "\n";
    text += bytes;
    return decodeUserFile(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FILE* const messages = std::fopen("/dev/null", "w");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string utf8;
    const bool taken = calendarAsUtf8(bytes, "fuzz.ics", utf8, messages);

    std::string_view body = bytes;
    if (body.starts_with("\xEF\xBB\xBF")) {
        body.remove_prefix(3);
    }
    const DecodedFile read = readAsUtf8(body);
    if (read.invalidLines.empty()) {
        check(taken && utf8 == body);
        return 0;
    }
    // A character beyond ASCII: one the decoder gives that is not its mark of a fault, or that
    // mark written in the file itself (its three bytes are always one whole character).
    bool beyondAscii = body.find("\xEF\xBF\xBD") != std::string_view::npos;
    for (const char16_t unit : read.text) {
        beyondAscii = beyondAscii || (unit >= 0x80 && unit != u'\uFFFD');
    }
    check(taken != beyondAscii);
    if (!taken) {
        return 0;
    }
    std::string latin1;
    for (const char c : body) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            latin1 += c;
        } else {
            latin1 += static_cast<char>(0xC0 | byte >> 6);
            latin1 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    check(utf8 == latin1 && readAsUtf8(utf8).invalidLines.empty());
    return 0;
}
