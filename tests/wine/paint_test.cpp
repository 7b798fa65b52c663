// The painted item on real pixels: the day shapes in the colours of the host's theme, transparent
// text over the host's background, the navigation icons, and a painter that deletes every GDI
// object it makes.
#include "item/item_win32.h"
#include "item/paint_plan.h"
#include "item/painter_win32.h"
#include "dialog_driver.h"
#include "one_day.h"
#include "wine_support.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr int kItemHeight = 240;

// The host lays its items out across the screen.
int itemWidth() {
    return GetSystemMetrics(SM_CXSCREEN);
}

void writeText(const wchar_t* name, const wchar_t* text) {
    ASSERT_TRUE(writeItemText(name, text));
}

// What each device screen puts where for one centred month with fonts 5, before the first paint
// measures its font: the estimated character width gives the grid left; the icon row is at
// y 5 and the grid at y 23.
struct PaintScreen {
    int width, height, dpi;
    int gridLeft;
    int digitWidth; // 2c of the estimate
    int todayDotX, previousArrowX, iconSide;
};

constexpr PaintScreen kPaintScreens[] = {
    {240, 320, 96, 68, 6, 104, 78, 16},
    {320, 240, 96, 108, 6, 144, 118, 16},
    {480, 640, 192, 168, 12, 222, 186, 32},
    {640, 480, 192, 248, 12, 302, 266, 32},
};

const PaintScreen* currentPaintScreen() {
    return rowForThisScreen(kPaintScreens);
}

struct CellBox {
    int x, y; // the day number's origin
};

// A theme's host text colour and the colours of the shapes behind today, a Sunday and a Saturday.
struct ThemeShapes {
    COLORREF hostText, today, sunday, saturday;
};

class ScreenPaint : public ::testing::Test {
  protected:
    void SetUp() override {
        screen = currentPaintScreen();
        ASSERT_NE(screen, nullptr) << "not one of the device screens";
        deleteItemKey();
        writeText(L"nummondisp", L"1");
        writeText(L"hdcountry", L"3"); // no holidays: a Sunday keeps its own shape on top
        writeText(L"aligntype", L"2");
        writeText(L"aligntypey", L"1");
        writeText(L"bkground", L"3"); // squares
    }
    void TearDown() override {
        closeItem();
        deleteItemKey();
    }
    void closeItem() {
        destroyItemAndHost(window, host);
        if (item.library != nullptr) {
            FreeLibrary(item.library);
            item = {};
        }
    }
    // Loads the library, creates the item in the host and paints it once (an item of an earlier
    // run of the steps closed first).
    void createAndPaint(COLORREF hostText) {
        closeItem();
        host = openGreyHost(hostText);
        ASSERT_NE(host, nullptr);
        item = loadItemLibrary();
        ASSERT_NE(item.initialize, nullptr);
        window = item.initialize(&listItem, host);
        ASSERT_NE(window, nullptr);
        SetWindowPos(window, nullptr, 0, 0, itemWidth(), kItemHeight, SWP_NOZORDER);
        pumpMessages();
        repaint();
        const TEXTMETRICW metrics = measureInPaintFont(window).metrics;
        lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
        charWidth = metrics.tmAveCharWidth;
    }
    // What the host does after a refresh query: the estimate is taken again, then a paint.
    void repaint() {
        SendMessageW(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&listItem),
                     0);
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
    }
    // The text origin of a day of the current month, Sunday first.
    CellBox cellOf(int day) const {
        const int firstWeekday = ((today.wDayOfWeek - (today.wDay - 1)) % 7 + 7) % 7;
        const int position = firstWeekday + day - 1;
        const int cell = 6 + 2 * charWidth;
        return {screen->gridLeft + (position % 7) * cell,
                23 + (position / 7 + 2) * (lineHeight + 2)};
    }
    // A day of this month with the given weekday that is not today.
    int otherDayOn(int weekday) const {
        const int firstWeekday = ((today.wDayOfWeek - (today.wDay - 1)) % 7 + 7) % 7;
        for (int day = 1; day <= 28; ++day) {
            if ((firstWeekday + day - 1) % 7 == weekday && day != today.wDay) {
                return day;
            }
        }
        return 0;
    }
    // Every pixel inside the square of a day (the square's pen included).
    std::vector<COLORREF> squareOf(const CellBox& c) const {
        return windowPixels(window, c.x - 1, c.y + 1, c.x + screen->digitWidth + 3,
                            c.y + lineHeight);
    }
    // The square covers its whole box: the number is drawn over it, the host's grey is gone.
    void expectShape(const CellBox& c, COLORREF colour, const char* what) const {
        const std::vector<COLORREF> box = squareOf(c);
        EXPECT_EQ(countOf(box, kWatermark), 0) << what << ": the host's background shows";
        EXPECT_GE(countOf(box, colour), static_cast<int>(box.size()) / 3)
            << what << ": too few pixels of the shape's colour";
    }

    // The theme's shapes behind today, a Sunday and a Saturday, from one date.
    void expectThemeShapes(const ThemeShapes& theme) {
        onOneDay([&](const SYSTEMTIME& date) {
            today = date;
            createAndPaint(theme.hostText);
            ASSERT_NE(window, nullptr);
            expectShape(cellOf(today.wDay), theme.today, "today");
            expectShape(cellOf(otherDayOn(0)), theme.sunday, "a Sunday");
            expectShape(cellOf(otherDayOn(6)), theme.saturday, "a Saturday");
        });
    }

    const PaintScreen* screen = nullptr;
    SYSTEMTIME today{};
    HWND host = nullptr;
    LoadedItem item;
    HWND window = nullptr;
    TODAYLISTITEM listItem{};
    int lineHeight = 0;
    int charWidth = 0;
};

TEST_F(ScreenPaint, DarkThemeShapesTakeTheDarkVariants) {
    expectThemeShapes(
        {RGB(0, 0, 0), RGB(0x80, 0xFF, 0x80), RGB(0xFF, 0x80, 0xFF), RGB(0xA6, 0xA6, 0xFF)});
}

TEST_F(ScreenPaint, LightThemeShapesTakeTheOtherVariants) {
    expectThemeShapes({RGB(0xFF, 0xFF, 0xFF), RGB(0x00, 0xC4, 0x00), RGB(0xFF, 0x00, 0x00),
                       RGB(0x00, 0x00, 0xFF)});
}

// Tags days of the current month with custom-day category N.
void tagDays(int category, const SYSTEMTIME& today, std::initializer_list<int> days) {
    DWORD mask = 0;
    for (int day : days) {
        mask |= 1u << (day - 1);
    }
    ASSERT_TRUE(storeMonthMask(category, today.wYear, today.wMonth, mask));
}

TEST_F(ScreenPaint, ATaggedDayShowsItsCategorysBackgroundOverItsOwnInEitherTheme) {
    // A Sunday carries categories 1 (background off) and 4 (a square of its own colour); a
    // weekday carries category 4 alone.
    constexpr COLORREF kMark = RGB(0x20, 0x90, 0x70);
    storeItemNumber(L"cday1offbkcolor", 1);
    storeItemNumber(L"cday1bkclr", RGB(0xFF, 0, 0));
    storeItemNumber(L"cday4bkshape", DayShapeSquare);
    storeItemNumber(L"cday4bkclr", kMark);
    for (COLORREF hostText : {RGB(0, 0, 0), RGB(0xFF, 0xFF, 0xFF)}) {
        SCOPED_TRACE(hostText);
        onOneDay([&](const SYSTEMTIME& date) {
            today = date;
            const int sunday = otherDayOn(0);
            const int wednesday = otherDayOn(3);
            tagDays(1, today, {sunday});
            tagDays(4, today, {sunday, wednesday});
            createAndPaint(hostText);
            ASSERT_NE(window, nullptr);
            expectShape(cellOf(sunday), kMark, "the tagged Sunday");
            const std::vector<COLORREF> box = squareOf(cellOf(sunday));
            EXPECT_EQ(countOf(box, RGB(0xFF, 0x80, 0xFF)) + countOf(box, RGB(0xFF, 0, 0)), 0)
                << "the Sunday's shape, or the category whose background is off, shows";
            expectShape(cellOf(wednesday), kMark, "the tagged weekday");
            EXPECT_EQ(countOf(squareOf(cellOf(otherDayOn(4))), kMark), 0) << "an untagged Thursday";
            closeItem();
        });
    }
}

TEST_F(ScreenPaint, WithBkofftoTodayHasNoShape) {
    writeText(L"bkoffto", L"10");
    onOneDay([&](const SYSTEMTIME& date) {
        today = date;
        createAndPaint(RGB(0, 0, 0));
        ASSERT_NE(window, nullptr);
        const CellBox t = cellOf(today.wDay);
        EXPECT_EQ(countOf(squareOf(t), RGB(0x80, 0xFF, 0x80)), 0);
        // Sundays and Saturdays keep theirs.
        expectShape(cellOf(otherDayOn(0)), RGB(0xFF, 0x80, 0xFF), "a Sunday");
    });
}

TEST_F(ScreenPaint, TextIsDrawnTransparentlyOverTheHostsBackground) {
    onOneDay([&](const SYSTEMTIME& date) {
        today = date;
        createAndPaint(RGB(0, 0, 0));
        ASSERT_NE(window, nullptr);
        // A weekday that is not today: its number in the text colour, the grey around the strokes.
        const int day = otherDayOn(3);
        const std::vector<COLORREF> box = squareOf(cellOf(day));
        // The small sizes are smoothed: the strokes are dark, not all of them black.
        int ink = 0;
        for (COLORREF p : box) {
            ink += GetRValue(p) < 0x60 && GetGValue(p) < 0x60 && GetBValue(p) < 0x60 ? 1 : 0;
        }
        EXPECT_GE(ink, 3) << "the number is drawn";
        EXPECT_GE(countOf(box, kWatermark), static_cast<int>(box.size()) / 3);
        EXPECT_EQ(countOf(box, RGB(0xFF, 0xFF, 0xFF)), 0) << "no opaque text background";
        // Left of the grid and below the last row nothing is drawn.
        const std::vector<COLORREF> margin = windowPixels(window, 0, 40, screen->gridLeft - 4, 60);
        EXPECT_EQ(countOf(margin, kWatermark), static_cast<int>(margin.size()));
        const int belowGrid = 23 + 8 * (lineHeight + 2);
        ASSERT_LT(belowGrid + 4, kItemHeight);
        const std::vector<COLORREF> below =
            windowPixels(window, 0, belowGrid, itemWidth(), belowGrid + 4);
        EXPECT_EQ(countOf(below, kWatermark), static_cast<int>(below.size()));
    });
}

// At every font size and month count, in both languages, the window's first column shows only
// the host's background: months too wide for the screen run off at the right, and the Sunday
// shapes of the first month, a few pixels wider than their numbers, stay whole on the left.
TEST_F(ScreenPaint, TheFirstColumnStaysClearAtEverySizeAndMonthCount) {
    for (const wchar_t* uilang : {L"1", L"2"}) {
        for (const wchar_t* fonts : {L"5", L"6", L"7", L"8"}) {
            for (const wchar_t* months : {L"1", L"2", L"3"}) {
                SCOPED_TRACE(::testing::Message()
                             << "uilang " << uilang[0] - L'0' << ", fonts " << fonts[0] - L'0'
                             << ", " << months[0] - L'0' << " months");
                writeText(L"uilang", uilang);
                writeText(L"fonts", fonts);
                writeText(L"nummondisp", months);
                createAndPaint(RGB(0, 0, 0));
                ASSERT_NE(window, nullptr);
                const std::vector<COLORREF> first = windowPixels(window, 0, 0, 1, kItemHeight);
                EXPECT_EQ(countOf(first, kWatermark), static_cast<int>(first.size()));
                // The grid is there to be seen: the Sunday shapes show.
                const std::vector<COLORREF> all =
                    windowPixels(window, 0, 23, itemWidth(), kItemHeight);
                EXPECT_GT(countOf(all, RGB(0xFF, 0x80, 0xFF)), 0);
            }
        }
    }
}

TEST_F(ScreenPaint, NavigationIconsAreTransparentOutsideTheirVisiblePart) {
    createAndPaint(RGB(0, 0, 0));
    ASSERT_FALSE(HasFailure());
    const int side = screen->iconSide;
    // The calendar sheet at (2, 0) covers almost its whole square.
    const std::vector<COLORREF> calendar = windowPixels(window, 2, 0, 2 + side, side);
    EXPECT_LE(countOf(calendar, kWatermark), static_cast<int>(calendar.size()) / 4);
    // The today dot and the previous arrow show in their visible part (16 high)...
    const std::vector<COLORREF> dot =
        windowPixels(window, screen->todayDotX + 4, 5 + 4, screen->todayDotX + 12, 5 + 12);
    EXPECT_EQ(countOf(dot, kWatermark), 0);
    const std::vector<COLORREF> arrow =
        windowPixels(window, screen->previousArrowX, 5 + 6, screen->previousArrowX + 14, 5 + 10);
    EXPECT_LE(countOf(arrow, kWatermark), static_cast<int>(arrow.size()) / 2);
    // ...and nothing below it in a large image, where the grid's header starts.
    if (side == 32) {
        const std::vector<COLORREF> under = windowPixels(window, screen->previousArrowX, 5 + 16,
                                                         screen->previousArrowX + 32, 5 + 18);
        EXPECT_EQ(countOf(under, kWatermark), static_cast<int>(under.size()));
        const std::vector<COLORREF> right =
            windowPixels(window, screen->todayDotX + 18, 5, screen->todayDotX + 28, 5 + 16);
        EXPECT_EQ(countOf(right, kWatermark), static_cast<int>(right.size()));
    }
}

// The painter linked into the tests, with the library state of the test program itself, so that
// its ledger can be read.
class PainterObjects : public ::testing::Test {
  protected:
    void SetUp() override {
        deleteItemKey();
        writeText(L"nummondisp", L"3");
        writeText(L"hdcountry", L"2");
        libraryAttach(GetModuleHandleW(nullptr));
        host = openGreyHost(RGB(0, 0, 0));
        ASSERT_NE(host, nullptr);
        window = InitializeCustomItem(&listItem, host);
        ASSERT_NE(window, nullptr);
        SetWindowPos(window, nullptr, 0, 0, itemWidth(), kItemHeight, SWP_NOZORDER);
        pumpMessages();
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
        deleteItemKey();
    }
    void paintOnce() {
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
    }

    HWND host = nullptr;
    HWND window = nullptr;
    TODAYLISTITEM listItem{};
};

TEST_F(PainterObjects, EveryObjectOfAPaintIsDeletedByItsEnd) {
    const long created = g_painterLedger.created;
    paintOnce();
    const std::vector<HGDIOBJ> made = g_painterLedger.lastPaint;
    // The font, and a pen for each of the brush strokes behind the weekends and today.
    ASSERT_GE(made.size(), 9u);
    EXPECT_EQ(g_painterLedger.created - created, static_cast<long>(made.size()));
    for (HGDIOBJ object : made) {
        EXPECT_EQ(GetObjectType(object), 0u) << object;
    }
    // Solid shapes make a brush as well as a pen.
    g_settings.bkground = DayShapeCircle;
    paintOnce();
    ASSERT_GE(g_painterLedger.lastPaint.size(), 17u);
    for (HGDIOBJ object : g_painterLedger.lastPaint) {
        EXPECT_EQ(GetObjectType(object), 0u) << object;
    }
    EXPECT_EQ(g_painterLedger.created, g_painterLedger.deleted);
}

TEST_F(PainterObjects, AThousandPaintsDeleteWhatTheyCreate) {
    const long created = g_painterLedger.created;
    const long deleted = g_painterLedger.deleted;
    for (int i = 0; i < 1000; ++i) {
        if (i == 500) {
            g_settings.bkground = DayShapeRoundedSquare;
        }
        paintOnce();
    }
    const long madeHere = g_painterLedger.created - created;
    EXPECT_GE(madeHere, 1000L * 9);
    EXPECT_EQ(g_painterLedger.deleted - deleted, madeHere);
    for (HGDIOBJ object : g_painterLedger.lastPaint) {
        EXPECT_EQ(GetObjectType(object), 0u) << object;
    }
}

} // namespace
