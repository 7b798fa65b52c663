#include "calendar/ui_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace std::string_view_literals;

std::u16string month(const UiTexts& t, int m) {
    return t.monthNames[m - 1];
}

std::u16string weekday(const UiTexts& t, int d) {
    return t.shortWeekdayNames[d];
}

UiTexts textsOf(std::u16string_view file) {
    UiTexts texts;
    applyLanguageText(texts, file);
    return texts;
}

TEST(LanguageFile, OrderHasItsOwnForm) {
    struct Case {
        std::u16string_view line;
        int32_t order;
    };
    const Case cases[] = {
        {u"ORDER=2", 2},  {u"Order 2", 2},       {u"Order = \"2\"", 1}, {u"Order=1", 1},
        {u"order", 1},    {u"  Order  =  2", 2}, {u"Order2", 2},        {u"Orderly", 1},
        {u"Order==2", 1}, {u"Month01=\"x\"", 1}, // any file that opens sets the order 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textsOf(c.line).monthYearOrder, c.order)
            << std::string(c.line.begin(), c.line.end());
    }
    // The last Order wins.
    EXPECT_EQ(textsOf(u"Order=2\nOrder=1").monthYearOrder, 1);
}

TEST(LanguageFile, KeysValuesAndIgnoredLines) {
    struct Case {
        std::u16string_view file;
        int month;   // 1-12, or 0 for a weekday
        int weekday; // when month is 0
        std::u16string_view text;
    };
    const Case cases[] = {
        {u"Month03=\"M\u00E4rz\"", 3, 0, u"M\u00E4rz"},
        {u"month12 = \"Dezember\"", 12, 0, u"Dezember"},
        {u"MONTH05=\"Mai\" trailing words", 5, 0, u"Mai"},
        {u"Month1=\"x\"", 1, 0, u"January"},  // not a key
        {u"Month13=\"x\"", 1, 0, u"January"}, // not a key
        {u"Month10=\"x\"", 10, 0, u"x"},
        {u"\tMonth02=\"x\"", 2, 0, u"February"}, // a tab is no leading space
        {u"    Month02=\"x\"", 2, 0, u"x"},
        {u"Month02 \"x\"", 2, 0, u"February"}, // no "="
        {u"Month02= x", 2, 0, u"February"},    // no opening quote
        {u"Month02=\"open to the end", 2, 0, u"open to the end"},
        {u"Month02=\"\"", 2, 0, u""},
        {u"// Month02=\"x\"", 2, 0, u"February"},
        {u"   /Month02=\"x\"", 2, 0, u"February"},
        {u"ShortSunday=\"\"", 0, 0, u""},
        {u"shortsaturday=\"\u571F\"", 0, 6, u"\u571F"},
        {u"LongMonday \"Montag\"\nShortMonday=\"Mo.\"", 0, 1, u"Mo."},
        {u"LongMonday=\"Montag\"", 0, 1, u"Mo"},
        {u"Month04=\"a\"\nMonth04=\"b\"", 4, 0, u"b"},
        {u"Month04=\"a\"\r\nMonth05=\"b\"", 4, 0, u"a"},
        {u"Month04=\"a\rb\"", 4, 0, u"a\rb"}, // a lone carriage return is a character
        {u"Month04=\"a\0b\"c\"\nMonth05=\"d\""sv, 4, 0, u"a"}, // a null ends the line's text
        {u"Month04=\"a\0b\"c\"\nMonth05=\"d\""sv, 5, 0, u"d"},
        {u"Month06=\"x\"\nMonth07=\"y\"", 7, 0, u"y"}, // the last line needs no line feed
    };
    for (const Case& c : cases) {
        const UiTexts t = textsOf(c.file);
        const std::u16string got = c.month != 0 ? month(t, c.month) : weekday(t, c.weekday);
        EXPECT_EQ(got, c.text) << std::string(c.file.begin(), c.file.end());
    }
}

TEST(LanguageFile, ValuesAreCutToTheirCapacity) {
    const std::u16string longValue(50, u'm');
    UiTexts t = textsOf(u"Month01=\"" + longValue + u"\"\nShortSunday=\"" + longValue + u"\"");
    EXPECT_EQ(month(t, 1), std::u16string(39, u'm'));
    EXPECT_EQ(weekday(t, 0), std::u16string(9, u'm'));
    // A cut that would split a surrogate pair drops the lone high half.
    t = textsOf(u"ShortMonday=\"12345678\U0001F600\"");
    EXPECT_EQ(weekday(t, 1), u"12345678");
    t = textsOf(u"ShortMonday=\"1234567\U0001F600\"");
    EXPECT_EQ(weekday(t, 1), u"1234567\U0001F600");
}

TEST(LanguageFile, LongLinesAreCutAndTheirRestReadsAsALine) {
    // 255 characters of the line are read, the 256th is dropped, the rest is a line of its own.
    std::u16string file = u"Month01=\"" + std::u16string(246 - 0, u'a');
    ASSERT_EQ(file.size(), 255u);
    file += u"XMonth02=\"rest\"\nMonth03=\"next\"";
    const UiTexts t = textsOf(file);
    EXPECT_EQ(month(t, 1), std::u16string(39, u'a'));
    EXPECT_EQ(month(t, 2), u"rest");
    EXPECT_EQ(month(t, 3), u"next");
    // A line of exactly 255 characters loses only its line feed; at 256 the closing quote is the
    // dropped character, so the value runs to the cut.
    const std::u16string entry = u"Month04=\"x\"";
    const UiTexts exact =
        textsOf(std::u16string(255 - entry.size(), u' ') + entry + u"\nMonth05=\"y\"");
    EXPECT_EQ(month(exact, 4), u"x");
    EXPECT_EQ(month(exact, 5), u"y");
    const UiTexts over =
        textsOf(std::u16string(256 - entry.size(), u' ') + entry + u"\nMonth05=\"y\"");
    EXPECT_EQ(month(over, 4), u"x");
    EXPECT_EQ(month(over, 5), u"y");
    // 300 characters without a line feed under the sanitizers.
    const UiTexts wide = textsOf(std::u16string(300, u'x'));
    EXPECT_EQ(month(wide, 1), u"January");
}

TEST(LanguageFile, EveryReadStartsFromEnglish) {
    UiTexts t;
    applyLanguageText(t, u"Month01=\"Januar\"\nShortSunday=\"So\"");
    applyLanguageText(t, u"Month02=\"Februar\"");
    EXPECT_EQ(month(t, 1), u"January");
    EXPECT_EQ(month(t, 2), u"Februar");
    EXPECT_EQ(weekday(t, 0), u"Su");
}

TEST(LanguageFile, FromTheItemsFolderInEveryEncoding) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("moonleaf-lang-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Moonleaf");
    const std::string path = folder.string();
    const std::u16string programFiles(path.begin(), path.end());
    auto write = [&](const std::string& bytes) {
        std::ofstream(folder / "Moonleaf" / "lang.txt", std::ios::binary) << bytes;
    };
    // "Month01="一月"" with Windows line ends, then the order.
    const std::string utf8 = "Month01=\"\xE4\xB8\x80\xE6\x9C\x88\"\r\nOrder=2\r\n";
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : std::u16string(u"Month01=\"\u4E00\u6708\"\r\nOrder=2\r\n")) {
        utf16.push_back(static_cast<char>(c & 0xFF));
        utf16.push_back(static_cast<char>(c >> 8));
    }
    for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8, utf16}) {
        UiTexts t;
        write(bytes);
        loadLanguageFile(t, programFiles.c_str());
        EXPECT_EQ(month(t, 1), u"\u4E00\u6708");
        EXPECT_EQ(t.monthYearOrder, 2);
    }
    // Without a file: English again, and the order of the last file that opened.
    std::filesystem::remove_all(folder);
    UiTexts t;
    write(utf8);
    applyLanguageText(t, u"Month01=\"x\"\nOrder=2");
    loadLanguageFile(t, programFiles.c_str());
    EXPECT_EQ(month(t, 1), u"January");
    EXPECT_EQ(t.monthYearOrder, 2);
    UiTexts fresh;
    loadLanguageFile(fresh, programFiles.c_str());
    EXPECT_EQ(fresh.monthYearOrder, 0);
}

} // namespace
