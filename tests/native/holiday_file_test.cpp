#include "calendar/user_file.h"
#include "calendar/white_space.h"
#include "settings/custom_holidays.h"
#include "settings/holiday_file.h"
#include "settings/registry.h"
#include "settings/registry_memory.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Dates = std::vector<HolidayDate>;

const std::u16string kHolidayKey = std::u16string(kItemKeyPath) + u"\\customholiday1";

Dates datesOf(const std::string& text) {
    return holidayFileDates(text);
}

// The dates of a text as the scanner reads it, whatever the file's encoding.
Dates datesOf(const std::u16string& text) {
    Dates dates;
    scanHolidayText(
        text,
        [](void* context, const HolidayWord& word) {
            if (word.kind == HolidayWordKind::Date) {
                static_cast<Dates*>(context)->push_back({word.year, word.month, word.day});
            }
        },
        &dates);
    return dates;
}

// Reads back the mask of a month key, or -1 when the key or its value is missing.
int64_t storedMask(int year, int month) {
    char16_t path[96];
    EXPECT_TRUE(holidayMonthKeyPath(path, std::size(path), year, month));
    const MemoryValue* value = memoryValue(path, u"cholidayday1DWORD");
    if (value == nullptr || value->bytes.size() != 4 || value->type != kRegDword) {
        return -1;
    }
    return value->bytes[0] | value->bytes[1] << 8 | value->bytes[2] << 16 |
           static_cast<int64_t>(value->bytes[3]) << 24;
}

TEST(HolidayFileWords, DatesFormatWordsAndIgnoredWords) {
    struct Case {
        const char* text;
        Dates dates;
    };
    const Case cases[] = {
        // Day/month/year with each separator; a one-digit day takes its separator along.
        {"25/12/2008 25-12-2008 25.12.2008", {{2008, 12, 25}}},
        {"1/1/2009", {{2009, 1, 1}}},
        {"01/02/2009", {{2009, 2, 1}}}, // the leading zero is skipped: day 1, month 02
        {"12/25/2008", {}},             // month 25 in the first format
        {"format=3 12/25/2008", {{2008, 12, 25}}},
        {"format=2 2009/5/3", {{2009, 5, 3}}},
        {"FORMAT2 2009/5/3", {{2009, 5, 3}}},
        {"Format=2 2009/5/3", {{2009, 5, 3}}},
        // "format = 2" is three words: the format stays, and 2 is no date.
        {"format = 2 2009/5/3 3/5/2009", {{2009, 5, 3}}},
        {"1/1/09", {}},                 // two-digit year
        {"1/1/20091", {{2009, 1, 1}}},  // the fifth year digit is ignored
        {"31/2/2009", {{2009, 2, 31}}}, // the month's length is not checked
        {"1/1/1899 1/1/2201 1/1/1900 31/12/2200", {{1900, 1, 1}, {2200, 12, 31}}},
        {"1/1/2010 1/1/2010", {{2010, 1, 1}}},
        {"// New Year 1/1/2010", {{2010, 1, 1}}},
        {"0/1/2010 32/1/2010 1/0/2010 1/13/2010", {}},
        {"1/1/2 1/1/20 1/1/200 1/1/20/0", {}},
        {"-1/1/2010 +1/1/2010 x1/1/2010", {}},
        // Format words keep the format to the next one; a bad digit changes nothing.
        {"format3 format9 1/2/2010 format=1 1/2/2010", {{2010, 1, 2}, {2010, 2, 1}}},
        {"format  2009/5/3", {}},
        {"", {}},
        // Words are separated by any white space of the C locale, line structure aside.
        {"1/1/2010\t2/1/2010\n3/1/2010\r\n4/1/2010\v5/1/2010\f6/1/2010\r7/1/2010",
         {{2010, 1, 1},
          {2010, 1, 2},
          {2010, 1, 3},
          {2010, 1, 4},
          {2010, 1, 5},
          {2010, 1, 6},
          {2010, 1, 7}}},
        // An ideographic space ends a word as a space does: "1/1/2010　2/1/2010" is two.
        {"1/1/2010\xE3\x80\x80"
         "2/1/2010",
         {{2010, 1, 1}, {2010, 1, 2}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(datesOf(c.text), c.dates) << c.text;
    }
}

TEST(HolidayFileWords, RejectionsSayWhichPartFailed) {
    struct Case {
        const char* word;
        HolidayWordKind kind;
        DateRejection rejection;
        int32_t yearDigits;
    };
    const Case cases[] = {
        {"25/12/2008", HolidayWordKind::Date, DateRejection::None, 0},
        {"12/25/2008", HolidayWordKind::BadDate, DateRejection::Month, 0},
        {"32/1/2008", HolidayWordKind::BadDate, DateRejection::Day, 0},
        {"1/1/1899", HolidayWordKind::BadDate, DateRejection::Year, 0},
        {"1/1/09", HolidayWordKind::BadDate, DateRejection::ShortYear, 2},
        {"1/1/9/", HolidayWordKind::BadDate, DateRejection::ShortYear, 1},
        {"1/1/20/", HolidayWordKind::BadDate, DateRejection::ShortYear, 2},
        {"1/1/abcd", HolidayWordKind::BadDate, DateRejection::NoYear, 0},
        {"//", HolidayWordKind::StartsWithSlash, DateRejection::None, 0},
        {"New", HolidayWordKind::NotFormatWord, DateRejection::None, 0},
        {"000", HolidayWordKind::NotFormatWord, DateRejection::None, 0},
        {"format=2", HolidayWordKind::Format, DateRejection::None, 0},
    };
    for (const Case& c : cases) {
        HolidayWord word;
        std::u16string text(c.word, c.word + std::char_traits<char>::length(c.word));
        std::copy(text.begin(), text.end(), word.text);
        int32_t format = DateFormatDayMonthYear;
        parseHolidayWord(word, format);
        EXPECT_EQ(word.kind, c.kind) << c.word;
        EXPECT_EQ(word.rejection, c.rejection) << c.word;
        EXPECT_EQ(word.yearDigits, c.yearDigits) << c.word;
    }
}

TEST(HolidayFileWords, LongWordsAreCutAndNeverReadPastTheirBuffer) {
    // A 300-character run: its first 255 characters are the word, the rest is skipped, and the
    // next word still reads.
    const std::string date = "25/12/2008";
    const std::string run = date + std::string(290, '9');
    struct Seen {
        std::vector<int> lengths;
        std::vector<bool> cut;
        std::vector<HolidayWordKind> kinds;
    } seen;
    const std::u16string text = decodeUserFile(run + " 1/1/2009").text;
    scanHolidayText(
        text,
        [](void* context, const HolidayWord& word) {
            auto& s = *static_cast<Seen*>(context);
            s.lengths.push_back(static_cast<int>(std::char_traits<char16_t>::length(word.text)));
            s.cut.push_back(word.cut);
            s.kinds.push_back(word.kind);
        },
        &seen);
    EXPECT_EQ(seen.lengths, (std::vector<int>{255, 8}));
    EXPECT_EQ(seen.cut, (std::vector<bool>{true, false}));
    EXPECT_EQ(seen.kinds,
              (std::vector<HolidayWordKind>{HolidayWordKind::Date, HolidayWordKind::Date}));
    // A 255-character word of digits reads its date parts and nothing beyond.
    EXPECT_EQ(datesOf(std::string(255, '1')), Dates{});
    EXPECT_EQ(datesOf("1/1/2" + std::string(300, '/')), Dates{});
}

TEST(HolidayFileWords, WordsKnowTheirLineAndColumn) {
    std::vector<std::pair<int, int>> where;
    scanHolidayText(
        u"format=2\n  2009/5/3 \u65E5\U0001F600 x",
        [](void* context, const HolidayWord& word) {
            static_cast<std::vector<std::pair<int, int>>*>(context)->emplace_back(word.line,
                                                                                  word.column);
        },
        &where);
    EXPECT_EQ(where, (std::vector<std::pair<int, int>>{{1, 1}, {2, 3}, {2, 12}, {2, 15}}));
}

TEST(HolidayFileWords, AWordEndsAtEveryWhiteSpaceOfTheRuntime) {
    // 元日, a separator, a date: every character of the runtime's white space ends the name.
    for (const CharacterRange& range : kRuntimeWhiteSpace) {
        for (char16_t c = range.first;; ++c) {
            std::u16string text = u"\u5143\u65E5";
            text += c;
            text += u"1/1/2009";
            EXPECT_EQ(datesOf(text), (Dates{{2009, 1, 1}})) << static_cast<int>(c);
            if (c == range.last) {
                break;
            }
        }
    }
    // Characters that look blank but are none: the word runs on and is no date.
    for (char16_t c : {u'\u0085', u'\u180E', u'\u200B', u'\u2060', u'\uFEFF', u'\u3164'}) {
        std::u16string text = u"\u5143\u65E5";
        text += c;
        text += u"1/1/2009";
        EXPECT_EQ(datesOf(text), Dates{}) << static_cast<int>(c);
    }
}

TEST(UserFileDecoding, UnmarkedUtf16IsReadAsUtf8AndNoted) {
    struct Case {
        std::string bytes;
        bool looksLikeUtf16;
    };
    const Case cases[] = {
        {std::string("1\0/\0"
                     "1\0",
                     6),
         true},
        {std::string("\0"
                     "1\0/\0"
                     "1",
                     6),
         true},
        {std::string("1", 1), false},
        {std::string("\0", 1), true},
        {std::string("a\0bcdefgh", 9), false}, // one zero byte among many
        {std::string("\xE5\x85\x83\xE6\x97\xA5 1/1/2009"), false},
        {"", false},
    };
    for (const Case& c : cases) {
        const DecodedFile file = decodeUserFile(c.bytes);
        EXPECT_EQ(file.looksLikeUtf16, c.looksLikeUtf16) << c.bytes.size();
        EXPECT_EQ(file.encoding, FileEncoding::Utf8);
    }
    // The zero bytes stay in the text as the rules read them: each one a null character.
    EXPECT_EQ(decodeUserFile(cases[0].bytes).text, std::u16string(u"1\0/\0"
                                                                  u"1\0",
                                                                  6));
    // With a mark the same units read as text in either order.
    const DecodedFile little = decodeUserFile(std::string("\xFF\xFE"
                                                          "1\0",
                                                          4));
    const DecodedFile big = decodeUserFile(std::string("\xFE\xFF\0"
                                                       "1",
                                                       4));
    EXPECT_EQ(little.text, u"1");
    EXPECT_EQ(big.text, u"1");
    EXPECT_EQ(big.encoding, FileEncoding::Utf16Be);
    EXPECT_FALSE(little.looksLikeUtf16 || big.looksLikeUtf16);
}

TEST(HolidayFileEncodings, JapaneseFilesReadTheSameInEveryEncoding) {
    // "元日 1/1/2009" and "振替休日 5/5/2009" on two lines, with a Windows line end.
    const std::u16string text = u"\u5143\u65E5 1/1/2009\r\n\u632F\u66FF\u4F11\u65E5 6/5/2009";
    std::string utf8 = "\xE5\x85\x83\xE6\x97\xA5 1/1/2009\r\n"
                       "\xE6\x8C\xAF\xE6\x9B\xBF\xE4\xBC\x91\xE6\x97\xA5 6/5/2009";
    std::string utf16;
    for (char16_t c : text) {
        utf16.push_back(static_cast<char>(c & 0xFF));
        utf16.push_back(static_cast<char>(c >> 8));
    }
    const Dates expected = {{2009, 1, 1}, {2009, 5, 6}};
    EXPECT_EQ(datesOf(utf8), expected);
    EXPECT_EQ(datesOf("\xEF\xBB\xBF" + utf8), expected);
    EXPECT_EQ(datesOf("\xFF\xFE" + utf16), expected);
    EXPECT_EQ(datesOf("\xFF\xFE" + utf16 + "x"), expected); // an odd last byte is dropped
    std::string big;
    for (char16_t c : text) {
        big.push_back(static_cast<char>(c >> 8));
        big.push_back(static_cast<char>(c & 0xFF));
    }
    EXPECT_EQ(datesOf("\xFE\xFF" + big), expected);
    EXPECT_EQ(datesOf("\xFE\xFF" + big + "x"), expected);
    // Without a mark the rules read UTF-8: UTF-16 then yields nothing.
    EXPECT_EQ(datesOf(utf16), Dates{});
    EXPECT_EQ(datesOf(big), Dates{});
    // The mark is no part of the first word: a date at the very start still reads.
    EXPECT_EQ(datesOf("\xEF\xBB\xBF"
                      "1/1/2009"),
              (Dates{{2009, 1, 1}}));
    EXPECT_EQ(datesOf(std::string("\xFF\xFE"
                                  "1\0/\0"
                                  "1\0/\0"
                                  "2\0"
                                  "0\0"
                                  "0\0"
                                  "9\0",
                                  18)),
              (Dates{{2009, 1, 1}}));
}

TEST(UserFileDecoding, InvalidUtf8ReadsAsReplacementCharactersPerMaximalPart) {
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {"a\x80"
         "b",
         u"a\uFFFDb"},
        {"\xE2\x82"
         "x",
         u"\uFFFDx"},                                      // a truncated sequence is one part
        {"\xF0\x9F\x98\x80", u"\U0001F600"},               // a pair from four bytes
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // no surrogates in UTF-8
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\xE3\x81", u"\uFFFD"},                           // cut at the end of the file
        {"a\rb\r\n", u"a\rb\n"},                           // only a CR before LF is dropped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUserFile(c.bytes).text, c.text);
    }
    const DecodedFile file = decodeUserFile("ok\nbad \xFF\nok\n\xFE\xFE");
    EXPECT_EQ(file.invalidLines, (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(file.encoding, FileEncoding::Utf8);
}

class HolidayStore : public ::testing::Test {
  protected:
    void SetUp() override {
        memoryRegistryReset();
        folder = std::filesystem::temp_directory_path() /
                 ("moonleaf-holidays-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "Moonleaf");
        RegKey key;
        ASSERT_EQ(regCreateKey(kItemKeyPath, key), RegStatus::Ok);
        regCloseKey(key);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        EXPECT_EQ(memoryOpenKeyCount(), 0);
        memoryRegistryReset();
    }
    void writeFile(const char* name, const std::string& bytes) {
        std::ofstream(folder / "Moonleaf" / name, std::ios::binary) << bytes;
    }
    void read(int32_t hdcountry) {
        const std::string path = folder.string();
        const std::u16string programFiles(path.begin(), path.end());
        readHolidayFile(store, hdcountry, programFiles.c_str());
    }
    std::filesystem::path folder;
    CustomHolidayStore store;
};

TEST_F(HolidayStore, TheChosenFileFillsOneMaskPerMonth) {
    writeFile("fete2.txt", "1/1/2009 11/2/2009 format=2 2009/2/11 2009/5/3 // 31/2/2009\n"
                           "format=1 31/2/2009");
    read(HolidayCountryFile2);
    EXPECT_EQ(storedMask(2009, 1), 1);
    EXPECT_EQ(storedMask(2009, 2), (1 << 10) | (1 << 30));
    EXPECT_EQ(storedMask(2009, 5), 1 << 2);
    EXPECT_EQ(storedMask(2009, 3), -1);
    loadHolidayMonth(store, 2009, 2);
    EXPECT_EQ(store.mask, (1u << 10) | (1u << 30));
}

TEST_F(HolidayStore, ADateListedTwiceIsWrittenOnce) {
    // A stored mask that another date of the same month would not write: a second listing of
    // 1 January finds its bit and writes nothing, so a value planted after the first write
    // survives only when nothing is written again.
    CustomHolidayStore planted;
    planted.mask = 1;
    storeHolidayMonth(planted, 2010, 1);
    storeHolidayText(store, u"1/1/2010");
    const MemoryValue* before = memoryValue(kHolidayKey + u"\\20101", u"cholidayday1DWORD");
    ASSERT_NE(before, nullptr);
    const uint64_t writes = memoryWriteCount();
    storeHolidayText(store, u"1/1/2010 1/1/2010");
    EXPECT_EQ(memoryWriteCount(), writes);
    storeHolidayText(store, u"2/1/2010");
    EXPECT_EQ(memoryWriteCount(), writes + 1);
    EXPECT_EQ(storedMask(2010, 1), 3);
}

TEST_F(HolidayStore, SwitchingFilesLeavesNoDateOfTheFirst) {
    writeFile("fete1.txt", "1/1/2009 3/5/2009");
    writeFile("fete2.txt", "5/5/2009");
    read(HolidayCountryFile1);
    EXPECT_EQ(storedMask(2009, 1), 1);
    read(HolidayCountryFile2);
    EXPECT_EQ(storedMask(2009, 1), -1);
    EXPECT_EQ(storedMask(2009, 5), 1 << 4);
    // The key of the store stays, emptied; a missing file leaves it empty.
    read(HolidayCountryFile3);
    EXPECT_TRUE(memoryKeyExists(kHolidayKey));
    EXPECT_TRUE(memorySubkeys(kHolidayKey).empty());
}

TEST_F(HolidayStore, ClearingCoversExactlyTheYearsOfTheStore) {
    for (int year : {1899, 1900, 2200, 2201}) {
        CustomHolidayStore planted;
        planted.mask = 1;
        storeHolidayMonth(planted, year, 12);
    }
    clearCustomHolidays();
    EXPECT_EQ(memorySubkeys(kHolidayKey), (std::vector<std::u16string>{u"189912", u"220112"}));
}

TEST_F(HolidayStore, OtherHolidayChoicesReadNoFileAndKeepTheStore) {
    writeFile("fete1.txt", "1/1/2009");
    read(HolidayCountryFile1);
    for (int32_t hdcountry : {0, 1, 2, 3, 7}) {
        read(hdcountry);
        EXPECT_EQ(storedMask(2009, 1), 1) << hdcountry;
    }
}

TEST_F(HolidayStore, AnUnopenableRegistryLeavesTheMaskAtZero) {
    CustomHolidayStore planted;
    planted.mask = 7;
    storeHolidayMonth(planted, 2009, 1);
    memoryRegistryFailOpens(true);
    store.mask = 5;
    loadHolidayMonth(store, 2009, 1);
    EXPECT_EQ(store.mask, 0u);
    storeHolidayText(store, u"2/1/2009");
    memoryRegistryFailOpens(false);
    EXPECT_EQ(storedMask(2009, 1), 7);
}

TEST_F(HolidayStore, ClearingDeletesTheMonthKeysThereAndNothingElse) {
    CustomHolidayStore planted;
    planted.mask = 1;
    for (const auto& [year, month] : {std::pair{1900, 1}, {2009, 5}, {2009, 11}, {2200, 12}}) {
        storeHolidayMonth(planted, year, month);
    }
    // Names that no month of 1900-2200 is written as, and a month key that has a key below it.
    RegKey key;
    for (const char16_t* name :
         {u"20090", u"200901", u"2009", u"20091x", u"2009110", u"20096\\x"}) {
        ASSERT_EQ(regCreateKey((kHolidayKey + u"\\" + name).c_str(), key), RegStatus::Ok);
        regCloseKey(key);
    }
    clearCustomHolidays();
    EXPECT_EQ(memorySubkeys(kHolidayKey),
              (std::vector<std::u16string>{u"2009", u"20090", u"200901", u"2009110", u"20091x",
                                           u"20096"}));
}

TEST_F(HolidayStore, EachMonthOfATextIsReadAndWrittenOnceWhereverItsDatesStand) {
    // January listed twice, apart: its key is had, read and written once, after the whole text.
    // Per month one create, one query and one set; closes count no call.
    memoryRegistryFailCall(0);
    const uint64_t writes = memoryWriteCount();
    EXPECT_TRUE(
        storeHolidayText(store, u"1/1/2009 2/1/2009 name 3/1/2009 1/2/2009 4/1/2009 4/1/2009"));
    EXPECT_EQ(memoryWriteCount(), writes + 2); // January, February
    EXPECT_EQ(memoryRegistryFailableCalls(), 6u);
    EXPECT_EQ(storedMask(2009, 1), 0xF);
    EXPECT_EQ(storedMask(2009, 2), 1);
}

// Each registry call of a file's rebuild failing in turn: every month written holds the whole of
// the file's dates of that month, and a rebuild that left a month out says so, so that the item
// reads the file again.
TEST_F(HolidayStore, AFailingCallLeavesEveryMonthWholeOrUnwrittenAndIsReported) {
    writeFile("fete2.txt", "1/1/2009 5/2/2009 2/1/2009 9/3/2009 3/1/2009");
    const std::pair<int, int64_t> whole[] = {{1, 7}, {2, 1 << 4}, {3, 1 << 8}};
    memoryRegistryFailCall(0);
    read(HolidayCountryFile2);
    const uint64_t total = memoryRegistryFailableCalls();
    ASSERT_GT(total, 0u);
    for (uint64_t n = 1; n <= total; ++n) {
        SCOPED_TRACE(n);
        memoryRegistryReset();
        RegKey key;
        ASSERT_EQ(regCreateKey(kItemKeyPath, key), RegStatus::Ok);
        regCloseKey(key);
        memoryRegistryFailCall(n);
        const std::string path = folder.string();
        const std::u16string programFiles(path.begin(), path.end());
        const bool complete = readHolidayFile(store, HolidayCountryFile2, programFiles.c_str());
        memoryRegistryFailCall(0);
        bool allThere = true;
        for (const auto& [month, mask] : whole) {
            const int64_t stored = storedMask(2009, month);
            EXPECT_TRUE(stored == mask || stored == -1) << "month " << month << ": " << stored;
            allThere = allThere && stored == mask;
        }
        EXPECT_TRUE(allThere || !complete) << "a month left out was not reported";
    }
}

TEST_F(HolidayStore, EachWordIsHeardInOrderAndEveryDateIsStored) {
    // What a caller hears while the text is stored: every word, dates or not, in the text's
    // order; the dates are in the store once the text is stored.
    std::vector<std::u16string> words;
    EXPECT_TRUE(storeHolidayText(
        store, u"1/1/2009 name 3/1/2009 1/2/2009",
        [](void* context, const HolidayWord& word) {
            static_cast<std::vector<std::u16string>*>(context)->emplace_back(word.text);
        },
        &words));
    EXPECT_EQ(words, (std::vector<std::u16string>{u"1/1/2009", u"name", u"3/1/2009", u"1/2/2009"}));
    EXPECT_EQ(storedMask(2009, 1), 0x5);
    EXPECT_EQ(storedMask(2009, 2), 1);
}

} // namespace
