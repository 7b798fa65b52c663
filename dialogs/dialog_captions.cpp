/*
 * Finds the caption row of a Japanese template and picks the template to show in a language.
 * templateInLanguage relies on captionsOfTemplate, which takes the first match in
 * kTemplateCaptions. The compile-time checks ahead of them make that match the only one for each
 * template of the dialog table, and stop the build when a row is missing or doubled or a caption
 * is incomplete.
 */
#include "dialogs/dialog_captions.h"

#include "dialogs/dialog_table.h"

#include <iterator>

namespace {

// Portrait and landscape give two rows per dialog, 26 for 13 dialogs. As each template also has
// exactly one row, no row is left over for a template outside the dialog table.
static_assert(std::size(kTemplateCaptions) == 2 * std::size(kOptionsDialogs));

// Every template of the dialog table has one row, and every English template number is its own:
// no Japanese template, no other English one.
constexpr int rowsOf(uint16_t japaneseTemplate) {
    int rows = 0;
    for (const TemplateCaptions& row : kTemplateCaptions) {
        rows += row.japaneseTemplate == japaneseTemplate ? 1 : 0;
    }
    return rows;
}
constexpr bool everyTemplateHasItsRow() {
    for (const OptionsDialog& dialog : kOptionsDialogs) {
        if (rowsOf(dialog.portraitTemplate) != 1 || rowsOf(dialog.landscapeTemplate) != 1) {
            return false;
        }
    }
    return true;
}
static_assert(everyTemplateHasItsRow());

constexpr bool englishTemplatesDistinct() {
    for (const TemplateCaptions& a : kTemplateCaptions) {
        for (const TemplateCaptions& b : kTemplateCaptions) {
            // This half also compares a row with itself, so no row may give its Japanese template
            // as the English one.
            if (a.englishTemplate == b.japaneseTemplate ||
                (&a != &b && a.englishTemplate == b.englishTemplate)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(englishTemplatesDistinct());

// No caption without its counterpart, none empty.
constexpr bool captionsPaired() {
    for (const TemplateCaptions& row : kTemplateCaptions) {
        if (row.captions.empty()) {
            return false;
        }
        for (const CaptionPair& caption : row.captions) {
            if (!pairComplete(caption.text)) {
                return false;
            }
        }
    }
    return pairComplete(kPastDaysTitle) && pairComplete(kResetNoticeText);
}
static_assert(captionsPaired());

} // namespace

const TemplateCaptions* captionsOfTemplate(uint16_t japaneseTemplate) {
    for (const TemplateCaptions& row : kTemplateCaptions) {
        if (row.japaneseTemplate == japaneseTemplate) {
            return &row;
        }
    }
    return nullptr;
}

uint16_t templateInLanguage(uint16_t japaneseTemplate, InterfaceLanguage language) {
    const TemplateCaptions* row = captionsOfTemplate(japaneseTemplate);
    if (language != InterfaceLanguage::English || row == nullptr) {
        return japaneseTemplate;
    }
    return row->englishTemplate;
}
