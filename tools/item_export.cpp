/*
 * Reads a registry text, keeps the keys below kItemKeyPath and puts them into the in-memory
 * registry that the settings code reads. The two loaders differ in where the bytes come from and
 * how they are parsed; both finish in loadRegFile, which reports a bad parse or applies a good
 * one. That registry is shared by the whole program, and each successful load replaces its
 * contents. The UTF-8 helpers turn the registry's UTF-16 text into something printable.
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

bool loadRegFile(const char* command, const char* path, RegFile file, RegFile* read) {
    if (!file.ok) {
        std::fprintf(stderr, "moonleaf-tool %s: %s:%d: %s\n", command, path, file.errorLine,
                     file.error.c_str());
        return false;
    }
    if (file.keys.empty()) {
        std::fprintf(stderr,
                     "moonleaf-tool %s: '%s' holds no Moonleaf key "
                     "(HKEY_LOCAL_MACHINE\\%s)\n",
                     command, path, utf8Of(kItemKeyPath).c_str());
        return false;
    }
    // Emptied only after both checks have passed, so a file that is refused leaves the registry as
    // it was.
    memoryRegistryReset();
    applyRegFile(file);
    // The move comes after applyRegFile because it takes the keys out of file. On failure *read is
    // not touched.
    if (read != nullptr) {
        *read = std::move(file);
    }
    return true;
}

} // namespace

void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // U+20AC becomes E2 82 AC. A surrogate would be encoded here like any other value, so
        // utf8Of replaces lone ones before calling.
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
        // A high surrogate counts only with a low one right after it; at the end of the text it
        // falls to the U+FFFD case. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600, and ++i
        // steps over the second half.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(c, out);
    }
    return out;
}

bool loadItemExport(const char* command, const char* path, RegFile* read) {
    std::string bytes;
    return readInputFile(command, path, bytes) &&
           loadRegFile(command, path, parseRegFile(bytes, kItemKeyPath), read);
}

bool loadPrefixRegistry(const char* command, const char* prefixDir, RegFile* read) {
    const std::string path = std::string(prefixDir) + "/system.reg";
    std::string bytes;
    if (!readInputFile(command, path.c_str(), bytes)) {
        return false;
    }
    RegFile file = parseWineRegistry(bytes, kItemKeyPath);
    // The 32-bit view of a 64-bit prefix, where a 32-bit item reads and writes: its keys follow
    // the plain ones, so that what the item wrote there takes their place.
    constexpr std::u16string_view kSoftware = u"Software\\";
    const std::u16string item(kItemKeyPath);
    // Relies on kItemKeyPath starting with Software\, which substr cuts off without checking.
    RegFile wow =
        parseWineRegistry(bytes, u"Software\\Wow6432Node\\" + item.substr(kSoftware.size()));
    if (!wow.ok) {
        return loadRegFile(command, path.c_str(), std::move(wow), read);
    }
    if (file.ok) {
        for (RegFileKey& key : wow.keys) {
            // 12 is the length of Wow6432Node\, so the key gets the path it would have in the
            // plain view.
            key.path = std::u16string(kSoftware) + key.path.substr(kSoftware.size() + 12);
            file.keys.push_back(std::move(key));
        }
    }
    return loadRegFile(command, path.c_str(), std::move(file), read);
}

int loadSettingsSource(const char* command, const std::vector<const char*>& operands,
                       const char* prefixDir, RegFile* read) {
    // The two sides are equal when both sources are missing or both are given.
    if (operands.empty() == (prefixDir == nullptr)) {
        return toolUsageError(command, operands.empty() ? "missing REGFILE or --prefix DIR"
                                                        : "give REGFILE or --prefix DIR, not both");
    }
    const bool loaded = prefixDir != nullptr ? loadPrefixRegistry(command, prefixDir, read)
                                             : loadItemExport(command, operands[0], read);
    return loaded ? -1 : 1;
}
