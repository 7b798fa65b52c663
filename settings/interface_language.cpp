/*
 * Picks English for two uilang values and Japanese for every other number, negative ones included.
 */
#include "settings/interface_language.h"

#include "settings/settings.h"

InterfaceLanguage interfaceLanguageOf(int32_t uilang) {
    return uilang == UiLanguageEnglish || uilang == UiLanguageFile ? InterfaceLanguage::English
                                                                   : InterfaceLanguage::Japanese;
}
