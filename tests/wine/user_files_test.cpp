// The user's files in the item's folder under Program Files, read when the item is created: a
// holiday file chosen with hdcountry 4 paints its days as holidays in place of the built-in
// rules, and a language file chosen with uilang 3 gives the month header its text.
#include "calendar/month_walk.h"
#include "calendar/white_space.h"
#include "settings/value_table.h"
#include "item/item_win32.h"
#include "item/paint_plan.h"
#include "wine_support.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kHolidayShapeDark = RGB(0xFF, 0x80, 0xFF); // hlbkclrd's default
constexpr int kItemHeight = 240;

void writeSetting(const wchar_t* name, const wchar_t* text) {
    ASSERT_TRUE(writeItemText(name, text));
}

void writeUserFile(const wchar_t* name, const std::string& bytes) {
    CreateDirectoryW(itemFolder().c_str(), nullptr);
    std::ofstream((itemFolder() + L"\\" + name).c_str(), std::ios::binary) << bytes;
}

// The item of the test program's own library state, created under a host that paints grey, and
// shown at a fixed month.
class UserFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // A library loaded afresh: its settings and item block as they start.
        g_settings = Settings{};
        g_item = ItemState{};
        deleteItemKey();
        // What the prefix's item folder holds (make run installs the shipped holiday files) is
        // set aside for the test and put back afterwards.
        for (const wchar_t* name : kUserFiles) {
            const std::wstring path = itemFolder() + L"\\" + name;
            setAside.push_back(MoveFileExW(path.c_str(), (path + L".set-aside").c_str(),
                                           MOVEFILE_REPLACE_EXISTING) != FALSE);
        }
        writeSetting(L"nummondisp", L"1");
        writeSetting(L"aligntype", L"2");
        writeSetting(L"aligntypey", L"1");
        writeSetting(L"bkground", L"3"); // squares
    }
    void TearDown() override {
        if (window != nullptr) {
            DestroyWindow(window);
        }
        if (host != nullptr) {
            DestroyWindow(host);
        }
        pumpMessages();
        libraryDetach();
        for (std::size_t i = 0; i < std::size(kUserFiles); ++i) {
            const std::wstring path = itemFolder() + L"\\" + kUserFiles[i];
            DeleteFileW(path.c_str());
            if (i < setAside.size() && setAside[i]) {
                MoveFileExW((path + L".set-aside").c_str(), path.c_str(),
                            MOVEFILE_REPLACE_EXISTING);
            }
        }
        deleteItemKey();
        g_settings = Settings{};
        g_item = ItemState{};
    }
    void createAndPaint(int year, int month) {
        libraryAttach(GetModuleHandleW(nullptr));
        host = openGreyHost(RGB(0, 0, 0));
        ASSERT_NE(host, nullptr);
        window = InitializeCustomItem(&listItem, host);
        ASSERT_NE(window, nullptr);
        SetWindowPos(window, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), kItemHeight,
                     SWP_NOZORDER);
        const MonthWalk walk = walkToMonth(year, month);
        g_item.view = {walk.facts.year, walk.facts.month, walk.facts.firstWeekday, walk.lastWeekday,
                       walk.facts.dayCount};
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        pumpMessages();
    }
    // Every pixel inside the square behind a day of the month painted.
    std::vector<COLORREF> squareOfDay(int day) const {
        for (const DayCell& cell : g_item.cells) {
            if (cell.day == day) {
                const ItemLayout& l = g_item.layout;
                return windowPixels(window, cell.x - 1, cell.y + 1, cell.x + l.digitWidth + 3,
                                    cell.y + l.lineHeight);
            }
        }
        ADD_FAILURE() << "day " << day << " was not painted";
        return {};
    }

    static constexpr const wchar_t* kUserFiles[] = {L"fete1.txt", L"fete3.txt", L"lang.txt"};
    std::vector<bool> setAside;
    HWND host = nullptr;
    HWND window = nullptr;
    TODAYLISTITEM listItem{};
};

TEST_F(UserFiles, AHolidayFileTakesThePlaceOfTheBuiltInHolidays) {
    // 7 May 2009 is a Thursday; the built-in rules make 4-6 May holidays (Greenery Day,
    // Children's Day and a substitute), which the file does not list.
    writeUserFile(L"fete1.txt", "// my holidays\r\nformat=2 2009/5/7 Thursday\r\n");
    writeSetting(L"hdcountry", L"4");
    createAndPaint(2009, 5);
    ASSERT_FALSE(HasFailure());
    const std::vector<COLORREF> fileHoliday = squareOfDay(7);
    EXPECT_EQ(countOf(fileHoliday, kWatermark), 0) << "the holiday's square covers its box";
    EXPECT_GE(countOf(fileHoliday, kHolidayShapeDark), static_cast<int>(fileHoliday.size()) / 3);
    const std::vector<COLORREF> builtIn = squareOfDay(5);
    EXPECT_EQ(countOf(builtIn, kHolidayShapeDark), 0) << "5 May is an ordinary Tuesday here";
    EXPECT_GE(countOf(builtIn, kWatermark), static_cast<int>(builtIn.size()) / 3);
}

// The German holidays that moonleaf-tool import-ics made from a calendar in the form calendar
// services publish (resources/calendars), installed as the third holiday file.
TEST_F(UserFiles, AnImportedCalendarPaintsAnotherCountrysHolidays) {
    std::ifstream imported(std::string("Z:") + MOONLEAF_SOURCE_DIR +
                               "/resources/calendars/feiertage-deutschland.txt",
                           std::ios::binary);
    ASSERT_TRUE(imported.good());
    writeUserFile(L"fete3.txt", std::string(std::istreambuf_iterator<char>(imported), {}));
    writeSetting(L"hdcountry", L"6");
    createAndPaint(2025, 10);
    ASSERT_FALSE(HasFailure());
    // 3 October 2025, a Friday, is the Day of German Unity; 13 October, the second Monday, is
    // a holiday under the built-in Japanese rules only.
    const std::vector<COLORREF> unity = squareOfDay(3);
    EXPECT_EQ(countOf(unity, kWatermark), 0) << "the holiday's square covers its box";
    EXPECT_GE(countOf(unity, kHolidayShapeDark), static_cast<int>(unity.size()) / 3);
    for (int day : {2, 13}) {
        EXPECT_EQ(countOf(squareOfDay(day), kHolidayShapeDark), 0) << day;
    }
}

TEST_F(UserFiles, WithoutTheFileNoDayIsAHoliday) {
    writeSetting(L"hdcountry", L"4");
    createAndPaint(2009, 5);
    ASSERT_FALSE(HasFailure());
    for (int day : {5, 7}) {
        EXPECT_EQ(countOf(squareOfDay(day), kHolidayShapeDark), 0) << day;
    }
}

// Without the icon row the header row holds nothing but the header.
void hideIcons() {
    writeSetting(L"ciconoff", L"10"); // on
    writeSetting(L"jiconoff", L"10");
}

// The span of columns of the header row that hold anything but the host's grey.
void inkedColumns(HWND window, int top, int bottom, int& first, int& last) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    first = -1;
    last = -1;
    const std::vector<COLORREF> row = windowPixels(window, 0, top, width, bottom);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < bottom - top; ++y) {
            if (row[static_cast<size_t>(y * width + x)] != kWatermark) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
}

TEST_F(UserFiles, ALanguageFileGivesTheHeaderItsText) {
    // UTF-16 with its byte-order mark, as a common editor saves "Unicode": the first line is a
    // key all the same.
    const std::u16string text = u"Month05=\"Wonnemonat\"\r\nOrder=1\r\n";
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    writeUserFile(L"lang.txt", bytes);
    writeSetting(L"uilang", L"3");
    hideIcons();
    createAndPaint(2009, 5);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(std::u16string(g_item.texts.monthNames[4]), u"Wonnemonat");
    const ItemLayout& l = g_item.layout;
    int first = 0;
    int last = 0;
    inkedColumns(window, l.gridTop, l.gridTop + l.lineHeight, first, last);
    const int headerX = l.gridLeft + l.headerOffset - 20;
    EXPECT_NEAR(first, headerX, 2);
    EXPECT_NEAR(last - first + 1, measureInPaintFont(window, L"Wonnemonat 2009").extent.cx, 3);
}

TEST_F(UserFiles, WithoutALanguageFileTheHeaderPutsTheYearFirst) {
    writeSetting(L"uilang", L"3");
    hideIcons();
    createAndPaint(2009, 5);
    ASSERT_FALSE(HasFailure());
    const ItemLayout& l = g_item.layout;
    int first = 0;
    int last = 0;
    inkedColumns(window, l.gridTop, l.gridTop + l.lineHeight, first, last);
    EXPECT_NEAR(last - first + 1, measureInPaintFont(window, L"2009 May").extent.cx, 3);
}

TEST(HolidayFileWords, EndAtTheWhiteSpaceOfTheRuntimesWideInput) {
    // The item's table against the runtime it runs on, over the whole basic plane.
    std::vector<int> differ;
    for (unsigned c = 1; c <= 0xFFFF; ++c) {
        const bool runtime = iswspace(static_cast<wint_t>(c)) != 0;
        if (runtime != isRuntimeWhiteSpace(static_cast<char16_t>(c))) {
            differ.push_back(static_cast<int>(c));
        }
    }
    EXPECT_EQ(differ, std::vector<int>{}) << "code points where iswspace and the table differ";
    // The wide formatted input ends a word at each of them, as the scanner does.
    for (const CharacterRange& range : kRuntimeWhiteSpace) {
        for (unsigned c = range.first; c <= range.last; ++c) {
            const wchar_t text[] = {L'a', L'b', static_cast<wchar_t>(c), L'c', L'\0'};
            wchar_t word[8] = L"";
            ASSERT_EQ(swscanf(text, L"%7ls", word), 1) << c;
            EXPECT_STREQ(word, L"ab") << c;
            // The wide text-to-integer conversion skips the same characters before a number.
            const char16_t number[] = {static_cast<char16_t>(c), u'4', u'2', u'\0'};
            EXPECT_EQ(_wtoi(reinterpret_cast<const wchar_t*>(number)), 42) << c;
            EXPECT_EQ(decimalValueOfText(number), 42) << c;
        }
    }
}

} // namespace
