#include "settings/reg_file.h"

#include "settings/registry.h"

#include <cstdio>

namespace {

constexpr std::string_view kHivePrefix = "HKEY_LOCAL_MACHINE\\";

} // namespace

// Appends the UTF-16 form of UTF-8 text; false on a malformed sequence.
bool appendUtf16(std::string_view utf8, std::u16string& out) {
    size_t i = 0;
    while (i < utf8.size()) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        uint32_t code = 0;
        size_t length = 0;
        if (byte < 0x80) {
            code = byte;
            length = 1;
        } else if ((byte & 0xE0) == 0xC0) {
            code = byte & 0x1Fu;
            length = 2;
        } else if ((byte & 0xF0) == 0xE0) {
            code = byte & 0x0Fu;
            length = 3;
        } else if ((byte & 0xF8) == 0xF0) {
            code = byte & 0x07u;
            length = 4;
        } else {
            return false;
        }
        if (i + length > utf8.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        // Codes past 16 bits need a surrogate pair: the bytes F0 9F 98 80 give 0x1F600, less
        // 0x10000 is 0xF600, stored as D83D DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += length;
    }
    return true;
}

namespace {

void appendUtf8(char16_t ch, std::string& out) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

// UTF-16LE with its mark becomes UTF-8 in converted (surrogate halves are carried as they are,
// which the UTF-8 reader then refuses); other text is taken as UTF-8 and loses a UTF-8 mark.
std::string_view asUtf8(std::string_view text, std::string& converted) {
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF &&
        static_cast<unsigned char>(text[1]) == 0xFE) {
        for (size_t i = 2; i + 1 < text.size(); i += 2) {
            auto ch = static_cast<char16_t>(static_cast<unsigned char>(text[i]) |
                                            (static_cast<unsigned char>(text[i + 1]) << 8));
            appendUtf8(ch, converted);
        }
        return converted;
    }
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    return text;
}

// The index of the closing quote of a quoted text that starts at text[0] == '"' (a backslash
// escapes the character after it), or npos.
size_t closingQuote(std::string_view text) {
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i;
        }
    }
    return std::string_view::npos;
}

// Is the line a value in the hexadecimal form, which the editor continues over lines ending with
// a backslash? A text that ends with an escaped backslash, whatever its name holds, is not.
bool hexValueLine(std::string_view line) {
    const size_t skip = line.find_first_not_of(" \t");
    if (skip == std::string_view::npos) {
        return false;
    }
    line.remove_prefix(skip);
    size_t end = 1;
    if (line[0] == '"') {
        end = closingQuote(line);
        if (end == std::string_view::npos) {
            return false;
        }
        ++end;
    } else if (line[0] != '@') {
        return false;
    }
    return line.substr(end, 4) == "=hex";
}

// The physical line of the text that starts at start, without its line end (a line feed, or a
// carriage return and a line feed); start moves past its line feed, past the text's end after
// the last line.
std::string_view nextLine(std::string_view text, size_t& start) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
        end = text.size();
    }
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    start = end + 1;
    return line;
}

// The logical lines of the text, without their line ends: a value of the hexadecimal form that
// goes on over lines ending with a backslash is one line, the blanks that start each following
// line dropped. A line read whole is a view of the text, a continued one a view of joined;
// firstLine receives the number of the line where each starts.
std::vector<std::string_view> logicalLines(std::string_view text, std::string& joined,
                                           std::vector<int>& firstLine) {
    struct Span {
        bool joined;
        size_t offset;
        size_t length;
    };
    // Room for every line at once: a file read in the fuzzers and the tools is read whole, and
    // growing these one line at a time cost more than the lines themselves.
    size_t lineCount = 1;
    for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
        ++lineCount;
    }
    std::vector<Span> spans;
    spans.reserve(lineCount);
    firstLine.reserve(lineCount);
    bool continuing = false;
    int number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t lineStart = start;
        const std::string_view line = nextLine(text, start);
        ++number;
        if (continuing) {
            const size_t skip = line.find_first_not_of(" \t");
            joined.append(skip == std::string_view::npos ? std::string_view() : line.substr(skip));
            spans.back().length = joined.size() - spans.back().offset;
        } else {
            spans.push_back({false, lineStart, line.size()});
            firstLine.push_back(number);
        }
        const Span& last = spans.back();
        const std::string_view current = last.joined ? std::string_view(joined).substr(last.offset)
                                                     : text.substr(last.offset, last.length);
        continuing = !current.empty() && current.back() == '\\' && hexValueLine(current);
        if (continuing) {
            if (!last.joined) {
                spans.back() = {true, joined.size(), current.size()};
                joined.append(current);
            }
            joined.pop_back();
            --spans.back().length;
        }
    }
    std::vector<std::string_view> lines;
    lines.reserve(spans.size());
    for (const Span& span : spans) {
        lines.push_back(span.joined ? std::string_view(joined).substr(span.offset, span.length)
                                    : text.substr(span.offset, span.length));
    }
    return lines;
}

// Returns 0 to 15, or -1 for any other character, which callers test before using the number in
// arithmetic.
int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    return -1;
}

// Comma-separated pairs of hexadecimal digits, blanks allowed around them.
bool parseHexBytes(std::string_view text, std::vector<uint8_t>& bytes) {
    auto skipBlanks = [&](size_t i) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
            ++i;
        }
        return i;
    };
    size_t i = skipBlanks(0);
    while (i < text.size()) {
        if (i + 1 >= text.size() || hexDigit(text[i]) < 0 || hexDigit(text[i + 1]) < 0) {
            return false;
        }
        bytes.push_back(static_cast<uint8_t>(hexDigit(text[i]) * 16 + hexDigit(text[i + 1])));
        i = skipBlanks(i + 2);
        if (i < text.size()) {
            if (text[i] != ',') {
                return false;
            }
            // A comma at the very end is accepted, since the loop then finds nothing more to read;
            // empty text likewise gives no bytes and true.
            i = skipBlanks(i + 1);
        }
    }
    return true;
}

// The two dialects read here: the registry editor's file, and the file in which Wine keeps a
// prefix's registry (system.reg), whose keys name no hive, whose key lines end with a time
// stamp, and whose quoted texts carry C-like escapes.
enum class Dialect { Editor, Wine };

enum class Quoted { Ok, Unterminated, NotUtf8 };

// The text between the quotes of a quoted text, its escapes undone, as UTF-16. The editor
// escapes only a quote and a backslash; Wine also writes \n, \r, \t, \0 and \xHHHH (a UTF-16
// unit) and every byte beyond ASCII as such an escape.
Quoted unescape(std::string_view body, Dialect dialect, std::u16string& value) {
    std::string raw; // the editor's text as UTF-8
    value.clear();
    // Each character of the body makes at most one of raw and one unit of value.
    raw.reserve(body.size());
    value.reserve(body.size());
    for (size_t i = 0; i < body.size(); ++i) {
        char ch = body[i];
        if (ch == '\\' && i + 1 < body.size()) {
            ch = body[++i];
        } else {
            raw += ch;
            if (dialect == Dialect::Wine) {
                value += static_cast<char16_t>(static_cast<unsigned char>(ch));
            }
            continue;
        }
        if (dialect == Dialect::Editor) {
            raw += ch;
            continue;
        }
        constexpr std::string_view kEscapes = "n\nr\rt\t0";
        const size_t escape = kEscapes.find(ch);
        if (escape != std::string_view::npos && escape % 2 == 0) {
            value += static_cast<char16_t>(ch == '0' ? u'\0' : kEscapes[escape + 1]);
        } else if (ch == 'x') {
            char16_t unit = 0;
            for (int digits = 0; digits < 4 && i + 1 < body.size() && hexDigit(body[i + 1]) >= 0;
                 ++digits) {
                unit = static_cast<char16_t>(unit * 16 + hexDigit(body[++i]));
            }
            value += unit;
        } else {
            value += static_cast<char16_t>(static_cast<unsigned char>(ch));
        }
    }
    return dialect == Dialect::Wine || appendUtf16(raw, value) ? Quoted::Ok : Quoted::NotUtf8;
}

// A quoted text starting at text[0] == '"' as UTF-16; sets end to the index after the closing
// quote.
Quoted parseQuoted(std::string_view text, Dialect dialect, std::u16string& value, size_t& end) {
    const size_t close = closingQuote(text);
    if (close == std::string_view::npos) {
        return Quoted::Unterminated;
    }
    end = close + 1;
    return unescape(text.substr(1, close - 1), dialect, value);
}

void appendUtf16Bytes(const std::u16string& text, std::vector<uint8_t>& bytes) {
    bytes.reserve(bytes.size() + 2 * text.size() + 2); // the units and the null after them
    for (char16_t ch : text) {
        bytes.push_back(static_cast<uint8_t>(ch & 0xFF));
        bytes.push_back(static_cast<uint8_t>(ch >> 8));
    }
}

std::string parseValue(std::string_view line, Dialect dialect, RegFileValue& value) {
    size_t pos = 0;
    if (line.substr(0, 1) == "@") {
        pos = 1;
    } else if (const Quoted name = parseQuoted(line, dialect, value.name, pos);
               name != Quoted::Ok) {
        return name == Quoted::NotUtf8 ? "the value name is not UTF-8"
                                       : "a value name must be quoted";
    }
    if (pos >= line.size() || line[pos] != '=') {
        return "'=' expected after the value name";
    }
    std::string_view data = line.substr(pos + 1);
    uint32_t textType = kRegSz;
    if (dialect == Dialect::Wine && data.substr(0, 4) == "str(") {
        // Wine's form of the other text types: str(2):"..." for REG_EXPAND_SZ.
        const size_t close = data.find("):");
        textType = 0;
        for (size_t i = 4; i < close && close != std::string_view::npos; ++i) {
            textType = hexDigit(data[i]) < 0 || textType > 0x0FFFFFFF
                           ? 0
                           : textType * 16 + static_cast<uint32_t>(hexDigit(data[i]));
        }
        if (close == std::string_view::npos || textType == 0) {
            return "str(type): expected";
        }
        data.remove_prefix(close + 2);
    } else if (dialect == Dialect::Wine && data.substr(0, 4) == "str:") {
        data.remove_prefix(4);
    }
    if (data.substr(0, 1) == "\"") {
        std::u16string wide;
        size_t end = 0;
        const Quoted text = parseQuoted(data, dialect, wide, end);
        if (text == Quoted::NotUtf8) {
            return "the text is not UTF-8";
        }
        if (text != Quoted::Ok || end != data.size()) {
            return "unterminated text";
        }
        value.type = textType;
        appendUtf16Bytes(wide, value.bytes);
        value.bytes.push_back(0);
        value.bytes.push_back(0);
        return {};
    }
    if (data.substr(0, 6) == "dword:") {
        std::string_view digits = data.substr(6);
        if (digits.size() != 8) {
            return "dword: takes eight hexadecimal digits";
        }
        uint32_t number = 0;
        for (char ch : digits) {
            int digit = hexDigit(ch);
            if (digit < 0) {
                return "dword: takes eight hexadecimal digits";
            }
            number = number * 16 + static_cast<uint32_t>(digit);
        }
        value.type = kRegDword;
        for (int shift = 0; shift < 32; shift += 8) {
            value.bytes.push_back(static_cast<uint8_t>(number >> shift));
        }
        return {};
    }
    if (data.substr(0, 4) == "hex:") {
        value.type = kRegBinary;
        return parseHexBytes(data.substr(4), value.bytes) ? "" : "malformed hexadecimal bytes";
    }
    if (data.substr(0, 4) == "hex(") {
        size_t close = data.find("):");
        if (close == std::string_view::npos || close == 4) {
            return "hex(type): expected";
        }
        uint32_t type = 0;
        for (char ch : data.substr(4, close - 4)) {
            int digit = hexDigit(ch);
            if (digit < 0 || type > 0x0FFFFFFF) {
                return "hex(type): expected";
            }
            type = type * 16 + static_cast<uint32_t>(digit);
        }
        value.type = type;
        return parseHexBytes(data.substr(close + 2), value.bytes) ? ""
                                                                  : "malformed hexadecimal bytes";
    }
    return "unknown value form (text, dword:, hex: or hex(type): expected)";
}

// Is path the key base or one of its subkeys? Compared without regard to ASCII case, as the
// registry compares names.
bool isAtOrBelow(std::u16string_view path, std::u16string_view base) {
    auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; };
    // The character after base must be a backslash, so a\bc is not below a\b. base itself must not
    // end in one, or its subkeys would fail this test.
    if (path.size() < base.size() || (path.size() > base.size() && path[base.size()] != u'\\')) {
        return false;
    }
    for (size_t i = 0; i < base.size(); ++i) {
        if (fold(path[i]) != fold(base[i])) {
            return false;
        }
    }
    return true;
}

// A key line's path below HKEY_LOCAL_MACHINE: the editor's names the hive; Wine's is relative to
// it, doubles each backslash and is followed by a time stamp. Empty after an error message.
std::string keyPath(std::string_view line, Dialect dialect, std::u16string& path) {
    path.clear();
    if (dialect == Dialect::Wine) {
        const size_t close = line.rfind(']');
        if (close == std::string_view::npos || close < 2) {
            return "a key line must hold its name within '[' and ']'";
        }
        unescape(line.substr(1, close - 1), Dialect::Wine, path);
        return {};
    }
    std::string_view name = line.substr(1, line.size() - 2);
    if (name.substr(0, 1) == "-") {
        return "deleting keys is not supported";
    }
    if (name.substr(0, kHivePrefix.size()) != kHivePrefix || name.size() == kHivePrefix.size()) {
        return "only keys below HKEY_LOCAL_MACHINE are supported";
    }
    if (!appendUtf16(name.substr(kHivePrefix.size()), path)) {
        return "the key name is not UTF-8";
    }
    return {};
}

// The first line that is not empty, without its line end, and its number; when every line is
// empty, an empty view and the number of the last line. Lines before it are empty, so none of
// them goes on over the next: it is the first logical line that is not empty, as it stands.
std::string_view firstFilledLine(std::string_view text, int& number) {
    number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        const std::string_view line = nextLine(text, start);
        ++number;
        if (!line.empty()) {
            return line;
        }
    }
    return {};
}

// Does the file's first line name the dialect? Either editor's header for the editor's files.
bool headerOf(std::string_view line, Dialect dialect) {
    if (dialect == Dialect::Wine) {
        return line == "WINE REGISTRY Version 2";
    }
    return line == "Windows Registry Editor Version 5.00" || line == "REGEDIT4";
}

RegFile parseText(std::string_view raw, std::u16string_view onlyBelow, Dialect dialect) {
    RegFile file;
    std::string converted;
    const std::string_view utf8 = asUtf8(raw, converted);
    // The header is read before the rest is split into lines: a file of the other dialect, or
    // none, is refused at once, as each reader is tried on files of either.
    int headerLine = 0;
    if (!headerOf(firstFilledLine(utf8, headerLine), dialect)) {
        file.errorLine = headerLine;
        file.error = dialect == Dialect::Wine
                         ? "not a Wine registry file (no \"WINE REGISTRY Version 2\" line)"
                         : "not a registry file (no editor header)";
        return file;
    }
    std::vector<int> numbers;
    std::string joined;
    const std::vector<std::string_view> lines = logicalLines(utf8, joined, numbers);
    auto fail = [&](size_t index, std::string message) {
        file.ok = false;
        file.errorLine =
            index < numbers.size() ? numbers[index] : (numbers.empty() ? 1 : numbers.back());
        file.error = std::move(message);
        file.keys.clear();
        return file;
    };
    size_t index = 0; // the header's line
    while (index < lines.size() && lines[index].empty()) {
        ++index;
    }
    bool passingOver = false; // the values of a key that onlyBelow leaves out
    for (++index; index < lines.size(); ++index) {
        std::string_view line = lines[index];
        size_t skip = line.find_first_not_of(" \t");
        // Wine's lines of #time=, #arch= and the like say nothing of a value.
        if (skip == std::string_view::npos || line[skip] == ';' ||
            (dialect == Dialect::Wine && line[skip] == '#')) {
            continue;
        }
        line.remove_prefix(skip);
        if (line.front() == '[') {
            if (dialect == Dialect::Editor && (line.back() != ']' || line.size() < 3)) {
                return fail(index, "a key line must end with ']'");
            }
            RegFileKey key;
            const std::string problem = keyPath(line, dialect, key.path);
            // A key of another hive, or one deleted, of a whole export is passed over.
            passingOver =
                !onlyBelow.empty() && (!problem.empty() || !isAtOrBelow(key.path, onlyBelow));
            if (passingOver) {
                continue;
            }
            if (!problem.empty()) {
                return fail(index, problem);
            }
            file.keys.push_back(std::move(key));
            continue;
        }
        if (passingOver) {
            continue;
        }
        if (file.keys.empty()) {
            return fail(index, "a value before the first key");
        }
        RegFileValue value;
        std::string problem = parseValue(line, dialect, value);
        if (!problem.empty()) {
            return fail(index, problem);
        }
        file.keys.back().values.push_back(std::move(value));
    }
    file.ok = true;
    return file;
}

} // namespace

RegFile parseRegFile(std::string_view raw, std::u16string_view onlyBelow) {
    return parseText(raw, onlyBelow, Dialect::Editor);
}

RegFile parseWineRegistry(std::string_view raw, std::u16string_view onlyBelow) {
    return parseText(raw, onlyBelow, Dialect::Wine);
}

// file.ok is not consulted: a failed parse holds no keys, so nothing is written and the answer is
// true. The result speaks of keys only, and one that cannot be created does not stop the rest.
bool applyRegFile(const RegFile& file) {
    bool allKeys = true;
    for (const RegFileKey& key : file.keys) {
        RegKey opened;
        if (regCreateKey(key.path.c_str(), opened) != RegStatus::Ok) {
            allKeys = false;
            continue;
        }
        for (const RegFileValue& value : key.values) {
            regSetValue(opened, value.name.c_str(), value.type, value.bytes.data(),
                        static_cast<uint32_t>(value.bytes.size()));
        }
        regCloseKey(opened);
    }
    return allKeys;
}

namespace {

void appendAscii(std::u16string& out, std::string_view text) {
    for (char c : text) {
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
}

// A text value that a quoted text gives back exactly: one null at its end and none before it,
// and no line break or other control character, which a quoted text cannot hold.
bool quotableText(const RegFileValue& value, std::u16string& text) {
    const std::vector<uint8_t>& bytes = value.bytes;
    if (value.type != kRegSz || bytes.size() < 2 || bytes.size() % 2 != 0 ||
        bytes[bytes.size() - 1] != 0 || bytes[bytes.size() - 2] != 0) {
        return false;
    }
    text.clear();
    for (size_t i = 0; i + 2 < bytes.size(); i += 2) {
        const auto unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        if (unit < 0x20 || unit == 0x7F) {
            return false;
        }
        text.push_back(unit);
    }
    return true;
}

void appendQuoted(std::u16string& out, std::u16string_view text) {
    out.push_back(u'"');
    for (char16_t c : text) {
        if (c == u'"' || c == u'\\') {
            out.push_back(u'\\');
        }
        out.push_back(c);
    }
    out.push_back(u'"');
}

void appendValue(std::u16string& out, const RegFileValue& value) {
    if (value.name.empty()) {
        out.push_back(u'@');
    } else {
        appendQuoted(out, value.name);
    }
    out.push_back(u'=');
    char piece[24];
    std::u16string text;
    if (quotableText(value, text)) {
        appendQuoted(out, text);
        return;
    }
    if (value.type == kRegDword && value.bytes.size() == 4) {
        const uint32_t number = value.bytes[0] | value.bytes[1] << 8 | value.bytes[2] << 16 |
                                static_cast<uint32_t>(value.bytes[3]) << 24;
        std::snprintf(piece, sizeof piece, "dword:%08x", number);
        appendAscii(out, piece);
        return;
    }
    if (value.type == kRegBinary) {
        appendAscii(out, "hex:");
    } else {
        std::snprintf(piece, sizeof piece, "hex(%x):", value.type);
        appendAscii(out, piece);
    }
    // Each byte as two lower-case digits, a comma before all but the first.
    constexpr char16_t kDigits[] = u"0123456789abcdef";
    out.reserve(out.size() + 3 * value.bytes.size());
    for (size_t i = 0; i < value.bytes.size(); ++i) {
        if (i > 0) {
            out.push_back(u',');
        }
        out.push_back(kDigits[value.bytes[i] >> 4]);
        out.push_back(kDigits[value.bytes[i] & 0xF]);
    }
}

} // namespace

std::string regFileText(const RegFile& file) {
    std::u16string text = u"Windows Registry Editor Version 5.00\r\n";
    for (const RegFileKey& key : file.keys) {
        text += u"\r\n[";
        appendAscii(text, kHivePrefix);
        text += key.path + u"]\r\n";
        for (const RegFileValue& value : key.values) {
            appendValue(text, value);
            text += u"\r\n";
        }
    }
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + 2 * text.size());
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}
