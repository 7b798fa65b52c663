// The first calendar of a new installation, with the ready-made options as the install step
// writes them for the screen, lies fully inside every device screen, and no day's background
// covers the number of another day.
#include "item/item_win32.h"
#include "item/layout.h"
#include "item/month_view.h"
#include "item/painter_win32.h"
#include "linked_item.h"
#include "settings/reg_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A shipped file of the source tree, through the drive that shows the machine's root.
std::wstring shippedPath(const char* relative) {
    std::string path = std::string("Z:") + MOONLEAF_SOURCE_DIR + "/" + relative;
    return std::wstring(path.begin(), path.end());
}

RegFile shippedRegFile(const char* name) {
    return parseRegFile(readTextFile(shippedPath((std::string("resources/") + name).c_str())));
}

// The ready-made options of a first installation on this screen, in an empty item key.
void installReadyMadeOptions() {
    deleteItemKey();
    RegFile options = shippedRegFile("moonleaf-options.reg");
    ASSERT_TRUE(options.ok) << options.error;
    ASSERT_TRUE(applyRegFile(options));
    if (GetSystemMetrics(SM_CXSCREEN) < 320) {
        RegFile narrow = shippedRegFile("moonleaf-options-narrow.reg");
        ASSERT_TRUE(narrow.ok) << narrow.error;
        ASSERT_TRUE(applyRegFile(narrow));
    }
}

TEST(ScreenFirstCalendar, TheReadyMadeOptionsFitTheScreen) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    installReadyMadeOptions();
    ASSERT_FALSE(HasFailure());
    LinkedItem linked;
    ASSERT_TRUE(openLinkedItem(linked));
    EXPECT_EQ(g_settings.nummondisp, width < 320 ? 2 : 3);
    // Every month of a year: five and six week rows, each first weekday.
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        showFirstMonth(2027, month);
        paintLinkedItem(linked);
        EXPECT_EQ(paintedOutsideScreen(width), "");
    }
    closeLinkedItem(linked);
    deleteItemKey();
}

// The item window's pixels, row by row, copied at once.
struct Capture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

Capture captureWindow(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    Capture capture;
    capture.width = client.right;
    capture.height = client.bottom;
    HDC source = GetDC(window);
    HDC memory = CreateCompatibleDC(source);
    void* bits = nullptr;
    HBITMAP bitmap = createTopDownBitmap(memory, capture.width, capture.height, &bits);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, capture.width, capture.height, source, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* quads = static_cast<const DWORD*>(bits);
    capture.pixels.resize(static_cast<size_t>(capture.width) * capture.height);
    for (size_t i = 0; i < capture.pixels.size(); ++i) {
        const DWORD q = quads[i]; // blue, green, red from the low byte up
        capture.pixels[i] = RGB((q >> 16) & 0xFF, (q >> 8) & 0xFF, q & 0xFF);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, source);
    return capture;
}

// The first installation's calendar in the test program's own library state, under a host that
// paints grey and answers the theme's text colour, with the shipped holiday file as fete1.txt.
class ScreenFirstCalendarPixels : public ::testing::Test {
  protected:
    void SetUp() override {
        g_settings = Settings{};
        g_item = ItemState{};
        // What the prefix's item folder holds as fete1.txt is set aside and put back afterwards.
        CreateDirectoryW(itemFolder().c_str(), nullptr);
        holidayFile = itemFolder() + L"\\fete1.txt";
        setAside = MoveFileExW(holidayFile.c_str(), (holidayFile + L".set-aside").c_str(),
                               MOVEFILE_REPLACE_EXISTING) != FALSE;
        ASSERT_TRUE(CopyFileW(shippedPath("resources/holidays/fete-jp.txt").c_str(),
                              holidayFile.c_str(), FALSE));
        installReadyMadeOptions();
    }
    void TearDown() override {
        close();
        DeleteFileW(holidayFile.c_str());
        if (setAside) {
            MoveFileExW((holidayFile + L".set-aside").c_str(), holidayFile.c_str(),
                        MOVEFILE_REPLACE_EXISTING);
        }
        deleteItemKey();
        g_settings = Settings{};
        g_item = ItemState{};
    }
    void open(COLORREF hostText) {
        libraryAttach(GetModuleHandleW(nullptr));
        host = openGreyHost(hostText);
        ASSERT_NE(host, nullptr);
        window = InitializeCustomItem(&listItem, host);
        ASSERT_NE(window, nullptr);
        SetWindowPos(window, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), kItemHeight,
                     SWP_NOZORDER);
        pumpMessages();
    }
    void close() {
        destroyItemAndHost(window, host);
        libraryDetach();
    }
    // A refresh query, as the host sends before it repaints, then a paint of the whole window.
    // The window is covered in a colour that no paint uses first: none of it may show after the
    // erase and the paint, so nothing an earlier paint left can pass for this one's.
    Capture paint() {
        SendMessageW(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&listItem),
                     0);
        HDC dc = GetDC(window);
        RECT client{};
        GetClientRect(window, &client);
        HBRUSH stale = CreateSolidBrush(kStale);
        FillRect(dc, &client, stale);
        DeleteObject(stale);
        ReleaseDC(window, dc);
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        Capture capture = captureWindow(window);
        EXPECT_EQ(countOf(capture.pixels, kStale), 0)
            << "the window was not erased before the paint";
        return capture;
    }

    static constexpr int kItemHeight = 240;
    static constexpr COLORREF kStale = RGB(0x12, 0xEF, 0x34);
    std::wstring holidayFile;
    bool setAside = false;
    HWND host = nullptr;
    HWND window = nullptr;
    TODAYLISTITEM listItem{};
};

// Every pixel of a text of the calendar (painted alone, the day backgrounds switched off) that
// shows, in the calendar as painted, exactly the colour of one of the day backgrounds: a shape
// drawn after that text covers it there. A text's own background lies under it, so its strokes
// show blended with it, never in its pure colour.
std::string coveredTextPixels(const Capture& painted, const Capture& textsAlone,
                              const std::vector<COLORREF>& shapeColours) {
    std::ostringstream covered;
    int count = 0;
    for (int y = 0; y < painted.height; ++y) {
        for (int x = 0; x < painted.width; ++x) {
            if (textsAlone.at(x, y) == kWatermark) {
                continue;
            }
            const COLORREF now = painted.at(x, y);
            if (now != textsAlone.at(x, y) &&
                std::find(shapeColours.begin(), shapeColours.end(), now) != shapeColours.end() &&
                ++count <= 8) {
                covered << "(" << x << ", " << y << ") ";
            }
        }
    }
    if (count > 0) {
        covered << count << " pixels";
    }
    return covered.str();
}

// Tags every third day of 2027 and January 2028 with the six categories in turn (the 3rd with
// the first, the 6th with the second, ...), so that marks stand beside and above plain days.
void tagEveryThirdDay() {
    for (int index = 0; index < 13; ++index) {
        const int year = 2027 + index / 12;
        const int month = index % 12 + 1;
        DWORD masks[kCategoryCount] = {};
        for (int day = 3; day <= 31; day += 3) {
            masks[(day / 3 - 1) % kCategoryCount] |= 1u << (day - 1);
        }
        for (int n = 1; n <= kCategoryCount; ++n) {
            ASSERT_TRUE(storeMonthMask(n, year, month, masks[n - 1]));
        }
    }
}

// Every day background of this paint, on or off at once: the day kinds' and the categories'.
void showBackgrounds(bool on) {
    g_settings.bkoffwe = g_settings.bkoffho = g_settings.bkoffto = !on;
    for (CustomDayCategory& category : g_settings.categories) {
        category.offbkcolorOn = !on;
    }
}

// Every font size that the months dialog offers, in each language of the built-in texts with its
// weekday row.
struct TextSetting {
    int fonts;
    int uilang;
};
constexpr TextSetting kTextSettings[] = {
    {5, UiLanguageJapanese}, {5, UiLanguageEnglish},  {6, UiLanguageJapanese},
    {6, UiLanguageEnglish},  {7, UiLanguageJapanese}, {7, UiLanguageEnglish},
    {8, UiLanguageJapanese}, {8, UiLanguageEnglish},
};

// Makes the text setting the item's, and names it for a trace.
std::string useTextSetting(const TextSetting& text) {
    g_settings.fonts = text.fonts;
    g_settings.uilang = text.uilang;
    return "fonts " + std::to_string(text.fonts) + ", uilang " + std::to_string(text.uilang);
}

struct Theme {
    const char* name;
    COLORREF text;
};
constexpr Theme kThemes[] = {{"dark text", RGB(0, 0, 0)}, {"light text", RGB(255, 255, 255)}};

TEST_F(ScreenFirstCalendarPixels, NoDayCoversAnotherDaysNumberAtAnySizeInEitherTheme) {
    for (bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "every third day marked" : "no marks");
        if (marked) {
            tagEveryThirdDay();
            ASSERT_FALSE(HasFailure());
        }
        for (const Theme& theme : kThemes) {
            SCOPED_TRACE(theme.name);
            open(theme.text);
            ASSERT_FALSE(HasFailure());
            ASSERT_EQ(g_settings.hdcountry, HolidayCountryFile1);
            const bool dark = theme.text == RGB(0, 0, 0);
            std::vector<COLORREF> shapes =
                dark ? std::vector<COLORREF>{g_settings.stbkclrd, g_settings.subkclrd,
                                             g_settings.hlbkclrd, g_settings.tdbkclrd}
                     : std::vector<COLORREF>{g_settings.stbkclrnd, g_settings.subkclrnd,
                                             g_settings.hlbkclrnd, g_settings.tdbkclrnd};
            for (const CustomDayCategory& category : g_settings.categories) {
                shapes.push_back(category.bkclr);
            }
            for (const TextSetting& text : kTextSettings) {
                SCOPED_TRACE(useTextSetting(text));
                int dayKindPixels = 0;
                int markPixels = 0;
                for (int month = 1; month <= 12; ++month) {
                    SCOPED_TRACE(month);
                    showFirstMonth(2027, month);
                    const Capture painted = paint();
                    showBackgrounds(false);
                    const Capture textsAlone = paint();
                    showBackgrounds(true);
                    EXPECT_EQ(coveredTextPixels(painted, textsAlone, shapes), "");
                    for (int k = 0; k < 4; ++k) {
                        dayKindPixels += countOf(painted.pixels, shapes[static_cast<size_t>(k)]);
                    }
                    markPixels += countOf(painted.pixels, g_settings.categories[0].bkclr);
                }
                EXPECT_GT(dayKindPixels, 12 * 100) << "the day kinds' backgrounds were drawn";
                if (marked) {
                    EXPECT_GT(markPixels, 12 * 20) << "the first category's marks were drawn";
                } else {
                    EXPECT_EQ(markPixels, 0);
                }
            }
            close();
        }
    }
}

// The pixels inside the square of a painted day, the square's pen included.
std::vector<COLORREF> squareOfDay(const Capture& painted, const DayCell& cell) {
    const ItemLayout& layout = g_item.layout;
    std::vector<COLORREF> box;
    for (int y = cell.y + 1; y < cell.y + layout.lineHeight; ++y) {
        for (int x = cell.x - 1; x < cell.x + layout.digitWidth + 3; ++x) {
            if (x >= 0 && y >= 0 && x < painted.width && y < painted.height) {
                box.push_back(painted.at(x, y));
            }
        }
    }
    return box;
}

TEST_F(ScreenFirstCalendarPixels, EachMonthShownShowsTheMarksOfItsOwnMonth) {
    // From March 2027 on, month position m carries category m + 1 on day 4 + 7m of its own.
    constexpr int kFirstMonth = 3;
    for (int m = 0; m < kMaxMonths; ++m) {
        ASSERT_TRUE(storeMonthMask(m + 1, 2027, kFirstMonth + m, 1u << (3 + 7 * m)));
    }
    for (const Theme& theme : kThemes) {
        SCOPED_TRACE(theme.name);
        open(theme.text);
        ASSERT_FALSE(HasFailure());
        const int months = displayedMonthCount(g_settings.nummondisp);
        ASSERT_GE(months, 2);
        showFirstMonth(2027, kFirstMonth);
        const Capture painted = paint();
        for (int m = 0; m < months; ++m) {
            for (int marked = 0; marked < months; ++marked) {
                SCOPED_TRACE(::testing::Message() << "month " << m << ", day " << 4 + 7 * marked);
                const DayCell* cell = paintedCell(m, 4 + 7 * marked);
                ASSERT_NE(cell, nullptr);
                const std::vector<COLORREF> box = squareOfDay(painted, *cell);
                const COLORREF mark = g_settings.categories[marked].bkclr;
                if (marked == m) {
                    EXPECT_GE(countOf(box, mark), static_cast<int>(box.size()) / 3)
                        << "its own month's mark";
                } else {
                    EXPECT_EQ(countOf(box, mark), 0) << "another month's mark";
                }
            }
        }
        close();
    }
}

TEST_F(ScreenFirstCalendarPixels, ATodayThatIsMarkedStillShowsTodaysColour) {
    for (const Theme& theme : kThemes) {
        SCOPED_TRACE(theme.name);
        open(theme.text);
        ASSERT_FALSE(HasFailure());
        // Whatever the date, today is tagged with the first category (an orange square) and its
        // month is shown; a paint that began on another day than it ended is made again.
        SYSTEMTIME before{}, after{};
        Capture painted;
        do {
            GetLocalTime(&before);
            ASSERT_TRUE(storeMonthMask(1, before.wYear, before.wMonth, 1u << (before.wDay - 1)));
            showFirstMonth(before.wYear, before.wMonth);
            painted = paint();
            GetLocalTime(&after);
        } while (before.wDay != after.wDay);
        const DayCell* cell = paintedCell(0, before.wDay);
        ASSERT_NE(cell, nullptr);
        const std::vector<COLORREF> box = squareOfDay(painted, *cell);
        const bool dark = theme.text == RGB(0, 0, 0);
        const COLORREF todays = dark ? g_settings.tdbkclrd : g_settings.tdbkclrnd;
        // Today's frame runs along the square's edge and the number's ink lies on the mark, so
        // the mark is measured inside the frame: it fills at least a third of what the frame
        // leaves, whatever the digits of the day.
        const int frame = countOf(box, todays);
        EXPECT_GE(countOf(box, g_settings.categories[0].bkclr),
                  (static_cast<int>(box.size()) - frame) / 3)
            << "the mark";
        EXPECT_GE(frame, 2 * g_item.layout.lineHeight) << "today's frame";
        close();
    }
}

// What one text of the last paint inks: the painter draws it alone, in the paint's font, on the
// host's grey, and every pixel that is no longer grey is the text's, in window coordinates.
struct TextInk {
    std::vector<POINT> pixels;
    SIZE extent{}; // of the text in the paint's font, from its origin
};

TextInk inkOf(HWND window, const TextRecord& text) {
    TextInk ink;
    HDC windowContext = GetDC(window);
    HDC dc = CreateCompatibleDC(windowContext);
    const LOGFONTW description = paintFontDescription(windowContext, g_settings);
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ oldFont = SelectObject(dc, font);
    const auto* characters = reinterpret_cast<const wchar_t*>(text.text);
    GetTextExtentPoint32W(dc, characters, static_cast<int>(wcslen(characters)), &ink.extent);
    constexpr int kPad = 8;
    const int width = ink.extent.cx + 2 * kPad;
    const int height = ink.extent.cy + 2 * kPad;
    void* bits = nullptr;
    HBITMAP bitmap = createTopDownBitmap(dc, width, height, &bits);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all = {0, 0, width, height};
    HBRUSH grey = CreateSolidBrush(kWatermark);
    FillRect(dc, &all, grey);
    DeleteObject(grey);
    SetBkMode(dc, TRANSPARENT);
    PaintPlan alone;
    DrawRecord& record = alone.records.emplace_back();
    record.kind = DrawKind::Text;
    record.text = text;
    record.text.x = kPad;
    record.text.y = kPad;
    record.text.right = kPad + (text.right - text.x);
    record.text.bottom = kPad + (text.bottom - text.y);
    drawPaintPlan(dc, alone, PainterIcons{});
    GdiFlush();
    const auto* quads = static_cast<const DWORD*>(bits);
    const DWORD grey32 =
        (GetRValue(kWatermark) << 16) | (GetGValue(kWatermark) << 8) | GetBValue(kWatermark);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((quads[y * width + x] & 0xFFFFFF) != grey32) {
                ink.pixels.push_back({x - kPad + text.x, y - kPad + text.y});
            }
        }
    }
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    DeleteDC(dc);
    ReleaseDC(window, windowContext);
    return ink;
}

std::string describe(const TextRecord& text) {
    std::string out = "\"";
    for (const char16_t* c = text.text; *c != u'\0'; ++c) {
        out += *c < 0x80 ? std::string(1, static_cast<char>(*c)) : "<CJK>";
    }
    return out + "\" at (" + std::to_string(text.x) + ", " + std::to_string(text.y) + ")";
}

// The weekday labels and day numbers of the last paint (every text below the month headers), with
// what each inks.
struct GridTexts {
    std::vector<const TextRecord*> texts;
    std::vector<TextInk> inks;
};

GridTexts gridTextsOfLastPaint(HWND window) {
    GridTexts grid;
    for (const DrawRecord& record : lastPaintPlan().records) {
        if (record.kind == DrawKind::Text && record.text.y > g_item.layout.gridTop) {
            grid.texts.push_back(&record.text);
            grid.inks.push_back(inkOf(window, record.text));
        }
    }
    return grid;
}

// Every text that touches another: on one line, with no column free of ink between the two
// (letters that interlock under a bar read as one word even where no pixel meets); on any line,
// with a pixel on or beside (the eight pixels around) a pixel of the other. Empty when each stands
// clear of all others.
std::string touchingTexts(const GridTexts& grid, int width, int height) {
    struct Columns {
        int left = INT_MAX, right = INT_MIN;
    };
    std::vector<Columns> columns(grid.inks.size());
    for (size_t id = 0; id < grid.inks.size(); ++id) {
        for (const POINT& p : grid.inks[id].pixels) {
            columns[id].left = std::min<int>(columns[id].left, p.x);
            columns[id].right = std::max<int>(columns[id].right, p.x);
        }
    }
    std::vector<int> owner(static_cast<size_t>(width) * height, -1);
    std::ostringstream touching;
    int pairs = 0;
    for (size_t id = 0; id < grid.inks.size(); ++id) {
        int touched = -1;
        for (size_t other = 0; other < id && touched < 0; ++other) {
            if (grid.texts[other]->y == grid.texts[id]->y &&
                columns[other].left <= columns[id].right + 1 &&
                columns[id].left <= columns[other].right + 1) {
                touched = static_cast<int>(other);
            }
        }
        for (const POINT& p : grid.inks[id].pixels) {
            for (int dy = -1; dy <= 1 && touched < 0; ++dy) {
                for (int dx = -1; dx <= 1 && touched < 0; ++dx) {
                    const int x = p.x + dx;
                    const int y = p.y + dy;
                    if (x >= 0 && y >= 0 && x < width && y < height) {
                        const int other = owner[static_cast<size_t>(y * width + x)];
                        touched = other != static_cast<int>(id) ? other : -1;
                    }
                }
            }
            if (p.x >= 0 && p.y >= 0 && p.x < width && p.y < height) {
                owner[static_cast<size_t>(p.y * width + p.x)] = static_cast<int>(id);
            }
        }
        if (touched >= 0 && ++pairs <= 6) {
            touching << describe(*grid.texts[static_cast<size_t>(touched)]) << " touches "
                     << describe(*grid.texts[id]) << "; ";
        }
    }
    if (pairs > 0) {
        touching << pairs << " texts touch another";
    }
    return touching.str();
}

// Every pair of day numbers whose text boxes (origin and extent in the paint's font) overlap.
std::string overlappingDayBoxes(const GridTexts& grid) {
    const int firstDayRow = g_item.layout.gridTop + 2 * (g_item.layout.lineHeight + kRowGap);
    std::ostringstream overlapping;
    for (size_t a = 0; a < grid.texts.size(); ++a) {
        for (size_t b = a + 1; b < grid.texts.size(); ++b) {
            const TextRecord& s = *grid.texts[a];
            const TextRecord& t = *grid.texts[b];
            if (s.y < firstDayRow || t.y < firstDayRow) {
                continue;
            }
            const SIZE& se = grid.inks[a].extent;
            const SIZE& te = grid.inks[b].extent;
            if (s.x < t.x + te.cx && t.x < s.x + se.cx && s.y < t.y + te.cy && t.y < s.y + se.cy) {
                overlapping << describe(s) << " and " << describe(t) << "; ";
            }
        }
    }
    return overlapping.str();
}

// The ink of the texts drawn one by one is the ink of the painted window, outside the icon row and
// the headers: the texts examined are the ones the paint showed.
std::string inkNotOfTheTexts(const Capture& painted, const GridTexts& grid) {
    std::vector<bool> inked(painted.pixels.size(), false);
    for (const TextInk& ink : grid.inks) {
        for (const POINT& p : ink.pixels) {
            if (p.x >= 0 && p.y >= 0 && p.x < painted.width && p.y < painted.height) {
                inked[static_cast<size_t>(p.y * painted.width + p.x)] = true;
            }
        }
    }
    int differ = 0;
    std::ostringstream where;
    const int top = g_item.layout.gridTop + g_item.layout.lineHeight + kRowGap;
    for (int y = top; y < painted.height; ++y) {
        for (int x = 0; x < painted.width; ++x) {
            const bool paintedInk = painted.at(x, y) != kWatermark;
            if (paintedInk != inked[static_cast<size_t>(y * painted.width + x)] && ++differ <= 6) {
                where << "(" << x << ", " << y << (paintedInk ? ") painted " : ") not painted ");
            }
        }
    }
    if (differ > 0) {
        where << differ << " pixels";
    }
    return where.str();
}

TEST_F(ScreenFirstCalendarPixels, NumbersAndWeekdayLabelsNeverTouchAtAnySize) {
    for (const Theme& theme : kThemes) {
        SCOPED_TRACE(theme.name);
        open(theme.text);
        ASSERT_FALSE(HasFailure());
        showBackgrounds(false);
        const int months = displayedMonthCount(g_settings.nummondisp);
        ASSERT_GE(months, 2);
        for (const TextSetting& text : kTextSettings) {
            SCOPED_TRACE(useTextSetting(text));
            int examined = 0;
            // Every month of a year once, months at a time.
            for (int month = 1; month <= 12; month += months) {
                SCOPED_TRACE(month);
                showFirstMonth(2027, month);
                const Capture painted = paint();
                const GridTexts grid = gridTextsOfLastPaint(window);
                examined += static_cast<int>(grid.texts.size());
                EXPECT_EQ(inkNotOfTheTexts(painted, grid), "");
                EXPECT_EQ(touchingTexts(grid, painted.width, painted.height), "");
                EXPECT_EQ(overlappingDayBoxes(grid), "");
            }
            EXPECT_EQ(examined, 12 * 7 + 365) << "every weekday label and day of 2027";
        }
        close();
    }
}

} // namespace
