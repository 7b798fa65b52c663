// The language of the item's menus, dialogs and message box, and of labelsmith: English when the
// calendar speaks English (uilang 1) or the language file (uilang 3), Japanese for uilang 2 and
// any other value. Every text of the interface is a pair, so that each Japanese text has its
// English counterpart in one place.
#pragma once

#include <cstdint>

enum class InterfaceLanguage { Japanese, English };

// The interface language for a uilang value, taken whenever a menu or dialog opens.
InterfaceLanguage interfaceLanguageOf(int32_t uilang);

struct TextPair {
    const char16_t* japanese;
    const char16_t* english;
};

constexpr const char16_t* textIn(const TextPair& pair, InterfaceLanguage language) {
    return language == InterfaceLanguage::English ? pair.english : pair.japanese;
}

// Both texts present and not empty.
constexpr bool pairComplete(const TextPair& pair) {
    return pair.japanese != nullptr && pair.english != nullptr && pair.japanese[0] != u'\0' &&
           pair.english[0] != u'\0';
}

// A menu line's caption: a separator has neither text, every other line both.
constexpr bool menuCaptionPaired(const TextPair& caption, bool separator) {
    const bool none = caption.japanese == nullptr && caption.english == nullptr;
    return separator ? none : pairComplete(caption);
}
