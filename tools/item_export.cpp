/*
 * Two kinds of source end in the same in-memory registry: a registry editor's file goes straight
 * to the parser, while a Wine prefix's file is first rewritten, line by line, as the text of such
 * a file. From there both take one path, which parses, checks that the item's key is present,
 * empties the registry and applies the keys. The UTF-8 helpers serve that rewriting as well as the
 * messages. Failures are reported on stderr and passed up as false, which loadSettingsSource turns
 * into an exit status.
 */
#include "tools/item_export.h"

#include "settings/reg_file.h"
#include "settings/registry_memory.h"
#include "settings/settings.h"
#include "tools/ics_common.h"
#include "tools/tool_commands.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

bool holdsItemKey(const RegFile& file) {
    return !file.keys.empty();
}

// The common last step of both loaders. The path only labels the messages; the text has been read
// already. The parser is given kItemKeyPath, so an empty key list after a good parse means that
// the file is well formed but has nothing for the item.
bool loadRegText(const char* command, const char* path, std::string_view text, RegFile* read) {
    RegFile file = parseRegFile(text, kItemKeyPath);
    if (!file.ok) {
        std::fprintf(stderr, "moonleaf-tool %s: %s:%d: %s\n", command, path, file.errorLine,
                     file.error.c_str());
        return false;
    }
    if (!holdsItemKey(file)) {
        std::fprintf(stderr,
                     "moonleaf-tool %s: '%s' holds no Moonleaf key "
                     "(HKEY_LOCAL_MACHINE\\%s)\n",
                     command, path, utf8Of(kItemKeyPath).c_str());
        return false;
    }
    // Emptying comes only after both checks, so a rejected file leaves the registry as it was.
    // Without it, values from an earlier load would mix with the new ones.
    memoryRegistryReset();
    applyRegFile(file);
    // The move comes last because applyRegFile still needs the contents of file.
    if (read != nullptr) {
        *read = std::move(file);
    }
    return true;
}

// Gives 0 to 15, with 'a' and 'A' both 10, or -1 for any other character, which is how unquoteWine
// finds the end of a \x escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A quoted text of Wine's file from its opening quote at text[i]: its escapes (\\, \", \n, \r,
// \t, \0 and \xHHHH) undone into UTF-16 units. i ends after the closing quote.
bool unquoteWine(std::string_view text, size_t& i, std::u16string& out) {
    if (i >= text.size() || text[i] != '"') {
        return false;
    }
    // The scan steps over the opening quote first. Running out of text before a closing quote
    // gives false, and out may then already hold part of the text.
    for (++i; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            ++i;
            return true;
        }
        if (c != '\\') {
            // Wine writes anything beyond ASCII as an escape; take other bytes one by one.
            out.push_back(static_cast<unsigned char>(c));
            continue;
        }
        if (++i >= text.size()) {
            return false;
        }
        switch (text[i]) {
        case 'n':
            out.push_back(u'\n');
            break;
        case 'r':
            out.push_back(u'\r');
            break;
        case 't':
            out.push_back(u'\t');
            break;
        case '0':
            out.push_back(u'\0');
            break;
        case 'x': {
            char16_t unit = 0;
            int digits = 0;
            // Takes up to four digits and stops early at the first character that is not one:
            // \x00e9 gives the single unit 0xE9, and in \x00e95 the 5 is ordinary text. The look
            // at i + 1 leaves i on the last digit used, so the loop's own step moves on correctly.
            while (digits < 4 && i + 1 < text.size() && hexValue(text[i + 1]) >= 0) {
                unit = static_cast<char16_t>(unit * 16 + hexValue(text[++i]));
                ++digits;
            }
            out.push_back(unit);
            break;
        }
        default:
            out.push_back(static_cast<unsigned char>(text[i]));
            break;
        }
    }
    return false;
}

// A text as a quoted text of a registry editor's file.
std::string editorQuoted(std::u16string_view text) {
    std::string out = "\"";
    for (char16_t c : text) {
        if (c == u'"' || c == u'\\') {
            out.push_back('\\');
        }
        out += utf8Of(std::u16string_view(&c, 1));
    }
    return out + "\"";
}

// Lists the UTF-16 units as comma-separated bytes, low byte first, as registry data stores them.
// "A" with its null becomes 41,00,00,00.
std::string hexBytes(const std::u16string& text, bool withNull) {
    std::string out;
    char byte[4];
    auto add = [&](unsigned value) {
        std::snprintf(byte, sizeof byte, "%02x", value & 0xFF);
        out += out.empty() ? "" : ",";
        out += byte;
    };
    for (char16_t c : text) {
        add(c);
        add(c >> 8);
    }
    if (withNull) {
        add(0);
        add(0);
    }
    return out;
}

} // namespace

// The lead byte carries the top bits and each following byte six more: U+20AC takes the three-byte
// branch and becomes E2 82 AC.
void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string utf8Of(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Joins a high and a low surrogate and steps past the second: D83D DE00 gives 0x10000
            // + 0xF400 + 0x200 = 0x1F600. The bound check before it keeps a high surrogate at the
            // very end from reading past the text.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(c, out);
    }
    return out;
}

// Works one line at a time, with pending as the only state carried between lines. Lines it can't
// use as a key or a value are dropped, but a missing header or an unclosed key line ends the
// conversion with false, and regFile may then hold a partial result.
bool wineRegistryAsRegFile(std::string_view text, std::string& regFile, std::string& error) {
    constexpr std::string_view kHeader = "WINE REGISTRY Version 2";
    if (text.substr(0, kHeader.size()) != kHeader) {
        error = "not a Wine registry file (no \"WINE REGISTRY Version 2\" line)";
        return false;
    }
    regFile = "Windows Registry Editor Version 5.00\r\n";
    std::string pending; // a value line continued with a backslash
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line feed runs to the end of the text; start then lies beyond the
        // size and ends the loop.
        end = end == std::string_view::npos ? text.size() : end;
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!pending.empty()) {
            const size_t skip = line.find_first_not_of(" \t");
            pending += skip == std::string_view::npos ? "" : line.substr(skip);
            if (!pending.empty() && pending.back() == '\\') {
                pending.pop_back();
                continue;
            }
            regFile += pending + "\r\n";
            pending.clear();
            continue;
        }
        if (line.empty() || line[0] == ';' || line[0] == '#') {
            continue;
        }
        if (line[0] == '[') {
            // Whatever follows the bracket on a key line is left out of the result.
            const size_t close = line.find(']');
            if (close == std::string_view::npos) {
                error = "a key line without ']'";
                return false;
            }
            std::string path;
            for (size_t i = 1; i < close; ++i) {
                // Wine doubles the backslashes between key names and the editor's format does not,
                // so each pair becomes one.
                if (line[i] == '\\' && i + 1 < close && line[i + 1] == '\\') {
                    ++i;
                }
                path.push_back(line[i]);
            }
            // The 32-bit view of a 64-bit prefix: what a 32-bit item reads and writes.
            constexpr std::string_view kWow = "Software\\Wow6432Node\\";
            // The comparison ignores case, as registry key names do. Software\Wow6432Node\X is
            // written as Software\X, below the same root as the other keys.
            if (strncasecmp(path.c_str(), kWow.data(), kWow.size()) == 0) {
                path = "Software\\" + path.substr(kWow.size());
            }
            regFile += "[HKEY_LOCAL_MACHINE\\" + path + "]\r\n";
            continue;
        }
        size_t i = 0;
        std::u16string name;
        std::string entry;
        // The sign @ stands for a key's default value and is written without quotes in both
        // formats.
        if (line[0] == '@') {
            entry = "@";
            i = 1;
        } else if (unquoteWine(line, i, name)) {
            entry = editorQuoted(name);
        } else {
            continue;
        }
        if (i >= line.size() || line[i] != '=') {
            continue;
        }
        std::string_view data = line.substr(i + 1);
        entry += "=";
        // Stays 0 for data that is not text. A plain quoted value is type 1, and str(2): gives
        // type 2, with the prefix removed so that data begins at the quote.
        uint32_t textType = 0;
        if (data.substr(0, 1) == "\"") {
            textType = 1;
        } else if (data.substr(0, 4) == "str:" || data.substr(0, 4) == "str(") {
            const size_t colon = data.find(':');
            textType = data[3] == '(' ? static_cast<uint32_t>(std::atoi(data.data() + 4)) : 1;
            data.remove_prefix(colon + 1);
        }
        if (textType != 0) {
            std::u16string value;
            size_t j = 0;
            if (!unquoteWine(data, j, value)) {
                continue;
            }
            char type[24];
            std::snprintf(type, sizeof type, "hex(%x):", textType);
            // Text goes out as typed bytes, so line feeds and embedded nulls survive and the type
            // is kept: "N"="A" becomes "N"=hex(1):41,00,00,00. The closing null is added here
            // because the quoted form does not show it.
            regFile += entry + type + hexBytes(value, true) + "\r\n";
            continue;
        }
        // Other data is copied unchanged. When it goes on to the next line, entry is kept without
        // its backslash; it holds at least the name and '=', so pending can't be empty and the
        // next pass sees the continuation.
        entry += data;
        if (!entry.empty() && entry.back() == '\\') {
            entry.pop_back();
            pending = entry;
            continue;
        }
        regFile += entry + "\r\n";
    }
    return true;
}

// The && keeps a file that could not be read from reaching the parser.
bool loadItemExport(const char* command, const char* path, RegFile* read) {
    std::string bytes;
    return readInputFile(command, path, bytes) && loadRegText(command, path, bytes, read);
}

bool loadPrefixRegistry(const char* command, const char* prefixDir, RegFile* read) {
    const std::string path = std::string(prefixDir) + "/system.reg";
    std::string bytes;
    if (!readInputFile(command, path.c_str(), bytes)) {
        return false;
    }
    std::string regFile;
    std::string error;
    if (!wineRegistryAsRegFile(bytes, regFile, error)) {
        std::fprintf(stderr, "moonleaf-tool %s: '%s': %s\n", command, path.c_str(), error.c_str());
        return false;
    }
    return loadRegText(command, path.c_str(), regFile, read);
}

int loadSettingsSource(const char* command, const std::vector<const char*>& operands,
                       const char* prefixDir, RegFile* read) {
    // The two sides are equal in just the two wrong cases: both true when no source is given, both
    // false when there are an operand and a prefix.
    if (operands.empty() == (prefixDir == nullptr)) {
        return toolUsageError(command, operands.empty() ? "missing REGFILE or --prefix DIR"
                                                        : "give REGFILE or --prefix DIR, not both");
    }
    const bool loaded = prefixDir != nullptr ? loadPrefixRegistry(command, prefixDir, read)
                                             : loadItemExport(command, operands[0], read);
    // Success is -1 rather than 0 because 0 would read as an exit status; a caller goes on only
    // when the result is negative.
    return loaded ? -1 : 1;
}
