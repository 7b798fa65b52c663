#include "calendar/user_file.h"

#include <cerrno>
#include <new>

namespace {

// The decoders write into text sized for the most units the bytes can make (one per byte at
// most: a four-byte sequence makes two), then cut it to what was written: no growth while
// decoding, and each unit one store.
struct UnitWriter {
    char16_t* out;
    std::size_t used = 0;
    void put(char16_t unit) { out[used++] = unit; }
};

void appendCodePoint(UnitWriter& out, uint32_t cp) {
    if (cp < 0x10000) {
        out.put(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.put(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Bounds of the second byte of a sequence by its lead byte; the later bytes are 80..BF.
struct LeadRange {
    uint8_t low;
    uint8_t high;
};

// UTF-8 with every maximal invalid part read as U+FFFD. Lines with such parts are noted.
void decodeUtf8(std::string_view bytes, DecodedFile& file) {
    file.text.resize(bytes.size());
    UnitWriter out = {file.text.data()};
    const auto* const in = reinterpret_cast<const uint8_t*>(bytes.data());
    const std::size_t size = bytes.size();
    int32_t line = 1;
    auto noteInvalid = [&] {
        out.put(u'\uFFFD');
        if (file.invalidLines.empty() || file.invalidLines.back() != line) {
            file.invalidLines.push_back(line);
        }
    };
    std::size_t i = 0;
    while (i < size) {
        const uint8_t b = in[i];
        if (b < 0x80) {
            out.put(b);
            if (b == '\n') {
                ++line;
            }
            ++i;
            continue;
        }
        int length = 0;
        LeadRange second = {0x80, 0xBF};
        uint32_t cp = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            cp = b & 0x1Fu;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            cp = b & 0x0Fu;
            second = b == 0xE0   ? LeadRange{0xA0, 0xBF}
                     : b == 0xED ? LeadRange{0x80, 0x9F}
                                 : LeadRange{0x80, 0xBF};
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            cp = b & 0x07u;
            second = b == 0xF0   ? LeadRange{0x90, 0xBF}
                     : b == 0xF4 ? LeadRange{0x80, 0x8F}
                                 : LeadRange{0x80, 0xBF};
        } else {
            noteInvalid();
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool complete = true;
        for (int k = 1; k < length; ++k, ++j) {
            const LeadRange range = k == 1 ? second : LeadRange{0x80, 0xBF};
            if (j >= size) {
                complete = false;
                break;
            }
            const uint8_t next = in[j];
            if (next < range.low || next > range.high) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3Fu);
        }
        if (!complete) {
            noteInvalid(); // the lead byte and the continuation bytes that fitted, as one
            i = j;
            continue;
        }
        appendCodePoint(out, cp);
        i = j;
    }
    file.text.resize(out.used);
}

// lowFirst: the low byte of each unit comes first (UTF-16LE).
void decodeUtf16(std::string_view bytes, bool lowFirst, DecodedFile& file) {
    const std::size_t units = bytes.size() / 2; // an odd last byte is dropped
    file.text.resize(units);
    char16_t* const out = file.text.data();
    const auto* const in = reinterpret_cast<const uint8_t*>(bytes.data());
    for (std::size_t u = 0; u < units; ++u) {
        const unsigned first = in[2 * u];
        const unsigned second = in[2 * u + 1];
        out[u] = static_cast<char16_t>(lowFirst ? first | (second << 8) : (first << 8) | second);
    }
}

// A zero byte in more than half of the even or of the odd places: text of UTF-16 units, whose
// high bytes are zero for the ASCII letters, digits and separators. A UTF-8 text has no zero
// bytes at all.
bool looksLikeUtf16(std::string_view bytes) {
    std::size_t zeros[2] = {0, 0};
    const char* const in = bytes.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        zeros[i % 2] += in[i] == '\0' ? 1 : 0;
    }
    const std::size_t places[2] = {(bytes.size() + 1) / 2, bytes.size() / 2};
    return (places[0] > 0 && zeros[0] * 2 > places[0]) ||
           (places[1] > 0 && zeros[1] * 2 > places[1]);
}

void dropCarriageReturnsBeforeLineFeeds(std::u16string& text) {
    char16_t* const units = text.data();
    const std::size_t size = text.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (units[i] == u'\r' && i + 1 < size && units[i + 1] == u'\n') {
            continue;
        }
        units[kept++] = units[i];
    }
    text.resize(kept);
}

} // namespace

const char* fileEncodingName(FileEncoding encoding) {
    switch (encoding) {
    case FileEncoding::Utf8:
        return "UTF-8";
    case FileEncoding::Utf8Signature:
        return "UTF-8 with signature";
    case FileEncoding::Utf16Le:
        return "UTF-16LE with byte-order mark";
    case FileEncoding::Utf16Be:
        return "UTF-16BE with byte-order mark";
    }
    return "UTF-8";
}

UserFileRead openRefusal(int error) {
    switch (error) {
    case ENOMEM:
    case EMFILE:
    case ENFILE:
    case EIO:
    case EAGAIN:
        return UserFileRead::Failed;
    default:
        return UserFileRead::Absent;
    }
}

bool readAndCloseUserFile(std::FILE* file, std::string& bytes) {
    char chunk[16 * 1024];
    std::size_t got = 0;
    bool read = true;
    try {
        while (bytes.size() <= kMaxUserFileBytes &&
               (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
            bytes.append(chunk, got);
        }
        read = std::ferror(file) == 0;
    } catch (const std::bad_alloc&) {
        read = false;
    }
    std::fclose(file);
    if (!read) {
        bytes.clear();
    }
    return read;
}

DecodedFile decodeUserFile(std::string_view bytes) {
    DecodedFile file;
    // The cut ignores character boundaries; a UTF-8 sequence split here ends the text as U+FFFD
    // and its line is listed as invalid.
    if (bytes.size() > kMaxUserFileBytes) {
        bytes = bytes.substr(0, kMaxUserFileBytes);
        file.cut = true;
    }
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
        static_cast<uint8_t>(bytes[1]) == 0xFE) {
        file.encoding = FileEncoding::Utf16Le;
        decodeUtf16(bytes.substr(2), true, file);
    } else if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFE &&
               static_cast<uint8_t>(bytes[1]) == 0xFF) {
        file.encoding = FileEncoding::Utf16Be;
        decodeUtf16(bytes.substr(2), false, file);
    } else if (bytes.size() >= 3 && static_cast<uint8_t>(bytes[0]) == 0xEF &&
               static_cast<uint8_t>(bytes[1]) == 0xBB && static_cast<uint8_t>(bytes[2]) == 0xBF) {
        file.encoding = FileEncoding::Utf8Signature;
        decodeUtf8(bytes.substr(3), file);
    } else {
        // Only sets the flag; the choice of decoder does not depend on it.
        file.looksLikeUtf16 = looksLikeUtf16(bytes);
        decodeUtf8(bytes, file);
    }
    // Done on the decoded units, so one pass serves all encodings. Line feeds stay, so the numbers
    // in invalidLines still match the text.
    dropCarriageReturnsBeforeLineFeeds(file.text);
    return file;
}
