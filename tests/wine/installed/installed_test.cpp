// The item as make run's install step leaves it on a fresh prefix of a 240 x 320 screen: run by
// tests/wine/fresh_install_test.sh in that prefix, after the install.
#include "item/item_win32.h"
#include "linked_item.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pixels of a colour in the box of a day's number (its cell's digit width and line height), on
// a window that the host's background erases before each paint. What the item promises there: a
// day's background lies under its whole number, and a neighbour's never reaches into it (a
// background spans at most 2 pixels left and 5 right of its number, within the cell's pitch).
int pixelsAroundDay(HWND window, int day, COLORREF colour) {
    const DayCell* cell = paintedCell(0, day);
    if (cell == nullptr) {
        ADD_FAILURE() << "day " << day << " not drawn";
        return 0;
    }
    const ItemLayout& layout = g_item.layout;
    int n = 0;
    for (COLORREF p : windowPixels(window, cell->x, cell->y, cell->x + layout.digitWidth,
                                   cell->y + layout.lineHeight)) {
        n += p == colour ? 1 : 0;
    }
    return n;
}

TEST(Installed, TheItemShowsTodaysJapaneseHolidaysInTwoMonthsThatFit) {
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
    LinkedItem linked;
    ASSERT_TRUE(openLinkedItem(linked));
    EXPECT_EQ(g_settings.hdcountry, HolidayCountryFile1);
    EXPECT_EQ(g_settings.nummondisp, 2);

    // The host's text is black: the dark variants. 23 February 2027 is The Emperor's Birthday,
    // a Tuesday: the holiday background alone is behind it.
    showFirstMonth(2027, 2);
    paintLinkedItem(linked);
    EXPECT_EQ(paintedOutsideScreen(240), "");
    const COLORREF holiday = g_settings.hlbkclrd;
    EXPECT_GE(pixelsAroundDay(linked.window, 23, holiday), 10);
    EXPECT_GE(pixelsAroundDay(linked.window, 11, holiday), 10); // National Foundation Day
    EXPECT_EQ(pixelsAroundDay(linked.window, 22, holiday), 0);
    EXPECT_EQ(pixelsAroundDay(linked.window, 24, holiday), 0);

    // 23 December 2026 is an ordinary Wednesday now, without a background; Sunday 20 December
    // has the Sunday one.
    showFirstMonth(2026, 12);
    paintLinkedItem(linked);
    EXPECT_EQ(paintedOutsideScreen(240), "");
    EXPECT_EQ(pixelsAroundDay(linked.window, 23, holiday), 0);
    EXPECT_EQ(pixelsAroundDay(linked.window, 23, g_settings.stbkclrd), 0);
    EXPECT_GE(pixelsAroundDay(linked.window, 20, g_settings.subkclrd), 10);
    closeLinkedItem(linked);
}

} // namespace
