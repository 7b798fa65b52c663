// The interface language taken from uilang, and the caption pairs of every menu, dialog template,
// run-time label, the reset notice and labelsmith: each Japanese text has its English one, none
// is empty, and no English text holds a Japanese character.
#include "dialogs/dialog_captions.h"
#include "dialogs/dialog_table.h"
#include "item/commands.h"
#include "item/day_menu.h"
#include "labelsmith/texts.h"
#include "settings/interface_language.h"
#include "settings/registry_memory.h"
#include "settings/settings.h"

#include "stored_bytes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(InterfaceLanguage, EnglishForUilangOneAndThreeJapaneseForEveryOtherValue) {
    struct Case {
        int32_t uilang;
        InterfaceLanguage language;
    };
    const Case cases[] = {
        {0, InterfaceLanguage::Japanese},  {1, InterfaceLanguage::English},
        {2, InterfaceLanguage::Japanese},  {3, InterfaceLanguage::English},
        {4, InterfaceLanguage::Japanese},  {-1, InterfaceLanguage::Japanese},
        {13, InterfaceLanguage::Japanese},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(interfaceLanguageOf(c.uilang), c.language) << c.uilang;
    }
}

// What labelsmith reads: the stored uilang through the item's own load rule, so that it speaks
// what the item speaks; the item reads an absent or unknown value as 1, English.
TEST(InterfaceLanguage, TheStoredUilangAsTheItemReadsIt) {
    struct Case {
        const char16_t* stored; // null: no value
        InterfaceLanguage language;
    };
    const Case cases[] = {
        {nullptr, InterfaceLanguage::English}, {u"2", InterfaceLanguage::Japanese},
        {u"1", InterfaceLanguage::English},    {u"3", InterfaceLanguage::English},
        {u"4", InterfaceLanguage::English},    {u"0", InterfaceLanguage::English},
    };
    for (const Case& c : cases) {
        memoryRegistryReset();
        if (c.stored != nullptr) {
            store(kItemKeyPath, u"uilang", kRegSz, utf16(c.stored));
        }
        Settings settings;
        loadSettingsGroup(settings, SettingsGroup::Main);
        EXPECT_EQ(interfaceLanguageOf(settings.uilang), c.language)
            << (c.stored != nullptr ? "stored" : "absent");
    }
    memoryRegistryReset();
}

TEST(InterfaceLanguage, TextInGivesTheTextOfTheLanguage) {
    const TextPair pair = {u"日本語", u"Japanese"};
    EXPECT_EQ(std::u16string(textIn(pair, InterfaceLanguage::Japanese)), u"日本語");
    EXPECT_EQ(std::u16string(textIn(pair, InterfaceLanguage::English)), u"Japanese");
    EXPECT_FALSE(pairComplete({u"日本語", u""}));
    EXPECT_FALSE(pairComplete({nullptr, u"Japanese"}));
    EXPECT_TRUE(pairComplete(pair));
}

// A Japanese character: kana, CJK ideographs and punctuation, full-width forms.
bool holdsJapanese(const char16_t* text) {
    for (const char16_t* c = text; *c != u'\0'; ++c) {
        if ((*c >= 0x3000 && *c <= 0x9FFF) || (*c >= 0xFF00 && *c <= 0xFFEF)) {
            return true;
        }
    }
    return false;
}

// One caption pair of any table, named for the message.
struct NamedPair {
    std::string where;
    TextPair text;
};

std::vector<NamedPair> everyPair() {
    std::vector<NamedPair> pairs;
    for (const TapMenuItem& item : kTapMenu) {
        if (item.kind != TapMenuKind::Separator) {
            pairs.push_back({"TapMenu " + std::to_string(item.command), item.caption});
        }
    }
    for (const TapMenuItem& item : kDayKindSubmenu) {
        pairs.push_back({"day kinds " + std::to_string(item.command), item.caption});
    }
    for (const DayMenuItem& item : kDayMenu) {
        if (item.kind != DayMenuKind::Separator) {
            pairs.push_back({"day menu " + std::to_string(item.command), item.caption});
        }
    }
    for (const TemplateCaptions& row : kTemplateCaptions) {
        for (const CaptionPair& caption : row.captions) {
            pairs.push_back({"template " + std::to_string(row.japaneseTemplate) + " control " +
                                 std::to_string(caption.control),
                             caption.text});
        }
    }
    pairs.push_back({"past days title", kPastDaysTitle});
    pairs.push_back({"reset notice", kResetNoticeText});
    pairs.push_back({"labelsmith button", kChangeButtonCaption});
    pairs.push_back({"labelsmith error", kNotStartedByItemText});
    return pairs;
}

TEST(CaptionPairs, EveryJapaneseTextHasItsEnglishOneAndNoneIsEmpty) {
    for (const NamedPair& pair : everyPair()) {
        SCOPED_TRACE(pair.where);
        ASSERT_NE(pair.text.japanese, nullptr);
        ASSERT_NE(pair.text.english, nullptr);
        EXPECT_NE(pair.text.japanese[0], u'\0');
        EXPECT_NE(pair.text.english[0], u'\0');
        EXPECT_FALSE(holdsJapanese(pair.text.english)) << "an English text in Japanese";
    }
}

TEST(CaptionPairs, TheSeparatorsAloneHaveNoCaption) {
    for (const TapMenuItem& item : kTapMenu) {
        EXPECT_TRUE(menuCaptionPaired(item.caption, item.kind == TapMenuKind::Separator))
            << item.command;
    }
    for (const DayMenuItem& item : kDayMenu) {
        EXPECT_TRUE(menuCaptionPaired(item.caption, item.kind == DayMenuKind::Separator))
            << item.command;
    }
    EXPECT_FALSE(menuCaptionPaired({nullptr, nullptr}, false));
    EXPECT_FALSE(menuCaptionPaired({u"-", nullptr}, true));
    EXPECT_TRUE(menuCaptionPaired({nullptr, nullptr}, true));
}

// Every template of the dialog table has its row of captions and an English template of its own.
TEST(CaptionPairs, EveryTemplateHasItsCaptionsAndItsEnglishTemplate) {
    std::set<uint16_t> english;
    for (const OptionsDialog& dialog : kOptionsDialogs) {
        for (uint16_t japanese : {dialog.portraitTemplate, dialog.landscapeTemplate}) {
            SCOPED_TRACE(japanese);
            const TemplateCaptions* row = captionsOfTemplate(japanese);
            ASSERT_NE(row, nullptr);
            EXPECT_FALSE(row->captions.empty());
            EXPECT_EQ(templateInLanguage(japanese, InterfaceLanguage::Japanese), japanese);
            const uint16_t shown = templateInLanguage(japanese, InterfaceLanguage::English);
            EXPECT_EQ(shown, row->englishTemplate);
            EXPECT_NE(shown, japanese);
            english.insert(shown);
        }
    }
    EXPECT_EQ(english.size(), 2 * std::size(kOptionsDialogs));
    // A template that has no English one keeps its own.
    EXPECT_EQ(templateInLanguage(999, InterfaceLanguage::English), 999);
}

// The OK button of each dialog says "OK" in both languages, as do its number radios.
TEST(CaptionPairs, TheOkButtonOfEveryTemplateIsListed) {
    for (const OptionsDialog& dialog : kOptionsDialogs) {
        for (uint16_t japanese : {dialog.portraitTemplate, dialog.landscapeTemplate}) {
            const TemplateCaptions* row = captionsOfTemplate(japanese);
            ASSERT_NE(row, nullptr);
            int found = 0;
            for (const CaptionPair& caption : row->captions) {
                if (caption.control == dialog.okButton) {
                    ++found;
                    EXPECT_EQ(std::u16string(caption.text.english), u"OK");
                }
            }
            EXPECT_EQ(found, 1) << japanese;
        }
    }
}

} // namespace
