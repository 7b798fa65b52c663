/*
 * Moves category names between the registry and the buffers of CategoryNames, and picks the
 * interface language from the main settings. A confirmed name is copied into its buffer first and
 * stored from there, so buffer and value hold the same text. The read flags set while loading
 * decide later whether an unchanged name may be written.
 */
#include "labelsmith/names.h"

#include "settings/registry.h"
#include "settings/value_table.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

void readCategoryNames(CategoryNames& names) {
    for (int i = 0; i < kCategoryCount; ++i) {
        // The load stands left of the || so that it runs even for a name already marked read; a
        // later failure never clears the mark.
        names.read[i] = loadCategoryName(i, names.name[i]) || names.read[i];
    }
}

InterfaceLanguage readInterfaceLanguage() {
    Settings settings;
    loadSettingsGroup(settings, SettingsGroup::Main);
    return interfaceLanguageOf(settings.uilang);
}

bool storeCategoryName(CategoryNames& names, int index) {
    if (index < 0 || index >= kCategoryCount) {
        return false;
    }
    char16_t(&name)[kCategoryNameCapacity] = names.name[index];
    bool ended = false;
    for (int i = 0; i < kCategoryNameCapacity; ++i) {
        // Once set, ended stays set: "AB" keeps units 0 and 1 and clears 2 to 255. Unit 255 is
        // cleared even without an earlier null.
        ended = ended || name[i] == u'\0' || i == kCategoryNameCapacity - 1;
        if (ended) {
            name[i] = u'\0';
        }
    }
    uint8_t bytes[2 * kCategoryNameCapacity];
    for (int i = 0; i < kCategoryNameCapacity; ++i) {
        // Low byte first, as REG_SZ data is laid out: 0x5909 becomes 09 59.
        bytes[2 * i] = static_cast<uint8_t>(name[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(name[i] >> 8);
    }
    RegKey key;
    if (regCreateKey(kCategoryKeyPaths[index], key) != RegStatus::Ok) {
        return false;
    }
    const RegStatus written =
        regSetValue(key, kCategoryNameValues[index], kRegSz, bytes, sizeof bytes);
    regCloseKey(key);
    return written == RegStatus::Ok;
}

bool confirmCategoryName(CategoryNames& names, int index,
                         const char16_t (&typed)[kCategoryNameCapacity]) {
    if (index < 0 || index >= kCategoryCount) {
        return false;
    }
    char16_t(&name)[kCategoryNameCapacity] = names.name[index];
    // A buffer's text up to its first null, never past its end.
    const auto text = [](const char16_t(&buffer)[kCategoryNameCapacity]) {
        return std::u16string_view(std::begin(buffer),
                                   std::find(std::begin(buffer), std::end(buffer), u'\0'));
    };
    if (!names.read[index] && text(typed) == text(name)) {
        return false;
    }
    std::copy(std::begin(typed), std::end(typed), std::begin(name));
    return storeCategoryName(names, index);
}
