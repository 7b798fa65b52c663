// Fuzzing the registry-file reader: any bytes, read as a registry editor's file and as a Wine
// prefix's system.reg, the whole file and only the item's key. What the whole file reads as is
// written as an editor's file and must read back as the same keys and values; an error names a
// line of the file; read for the item's key, only that key and its subkeys are taken, and
// imported they leave no key open.
#include "settings/reg_file.h"
#include "settings/registry_memory.h"
#include "settings/settings.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// A key path or value name with a line break cannot be written as a line of the file.
bool writable(const RegFile& file) {
    auto oneLine = [](const std::u16string& text) {
        return text.find_first_of(u"\r\n") == std::u16string::npos;
    };
    for (const RegFileKey& key : file.keys) {
        if (!oneLine(key.path)) {
            return false;
        }
        for (const RegFileValue& value : key.values) {
            if (!oneLine(value.name)) {
                return false;
            }
        }
    }
    return true;
}

void checkRead(const RegFile& file, std::string_view bytes) {
    if (!file.ok) {
        // The line named is one of the file's: at most one past its last line break.
        std::size_t lines = 1;
        for (char c : bytes) {
            lines += c == '\n' ? 1 : 0;
        }
        check(file.errorLine >= 1 && static_cast<std::size_t>(file.errorLine) <= lines + 1);
        check(!file.error.empty() && file.keys.empty());
        return;
    }
    if (!writable(file)) {
        return;
    }
    const RegFile back = parseRegFile(regFileText(file));
    check(back.ok && back.keys.size() == file.keys.size());
    for (std::size_t k = 0; k < file.keys.size(); ++k) {
        const RegFileKey& a = file.keys[k];
        const RegFileKey& b = back.keys[k];
        check(a.path == b.path && a.values.size() == b.values.size());
        for (std::size_t v = 0; v < a.values.size(); ++v) {
            check(a.values[v].name == b.values[v].name && a.values[v].type == b.values[v].type &&
                  a.values[v].bytes == b.values[v].bytes);
        }
    }
}

// Read for the item's key only: every key is that key or one below it.
void checkBelow(const RegFile& file) {
    const std::u16string_view item = kItemKeyPath;
    auto folded = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; };
    for (const RegFileKey& key : file.keys) {
        check(key.path.size() >= item.size() &&
              (key.path.size() == item.size() || key.path[item.size()] == u'\\'));
        for (std::size_t i = 0; i < item.size(); ++i) {
            check(folded(key.path[i]) == folded(item[i]));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkRead(parseRegFile(bytes), bytes);
    checkRead(parseWineRegistry(bytes), bytes);
    const RegFile item = parseRegFile(bytes, kItemKeyPath);
    checkBelow(item);
    checkBelow(parseWineRegistry(bytes, kItemKeyPath));
    if (item.ok) {
        memoryRegistryReset();
        applyRegFile(item);
        check(memoryOpenKeyCount() == 0);
    }
    return 0;
}
