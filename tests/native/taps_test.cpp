#include "item/taps.h"
#include "painted_item.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A large screen after a paint (painted_item.h) with two drawn days.
ItemState paintedItem() {
    ItemState item = paintedLargeItem();
    item.cells[dayCellIndex(0, 3, 1)] = {12, 168, 45};
    // A cell reaching up to the icon row, to tell the icon row from the calendar area.
    item.cells[dayCellIndex(0, 6, 0)] = {6, 215, 20};
    return item;
}

Settings linkSettings(int32_t link) {
    Settings settings;
    settings.link = link;
    settings.nummondisp = 3;
    return settings;
}

const char* name(TapTarget target) {
    switch (target) {
    case TapTarget::Nothing:
        return "nothing";
    case TapTarget::PreviousArrow:
        return "previous";
    case TapTarget::NextArrow:
        return "next";
    case TapTarget::TodayDot:
        return "today";
    case TapTarget::IconSquare:
        return "menu";
    case TapTarget::DayNumber:
        return "day";
    }
    return "?";
}

struct HitCase {
    int x, y;
    bool jiconoff, ciconoff;
    TapTarget target;
    int day; // the tapped day when target is DayNumber
};

constexpr HitCase kHitCases[] = {
    // The today dot: 222 < x < 240, 5 < y < 21.
    {223, 6, false, false, TapTarget::TodayDot, 0},
    {239, 20, false, false, TapTarget::TodayDot, 0},
    {222, 6, false, false, TapTarget::Nothing, 0},
    {240, 6, false, false, TapTarget::Nothing, 0},
    {223, 5, false, false, TapTarget::Nothing, 0},
    // 21 is still the icon row (not below 5 + 16) but on no icon; 22 is the calendar area.
    {223, 21, false, false, TapTarget::Nothing, 0},
    {223, 22, false, false, TapTarget::DayNumber, 6},
    // The previous arrow at 186, 26 wide; the next arrow at 250.
    {187, 10, false, false, TapTarget::PreviousArrow, 0},
    {211, 10, false, false, TapTarget::PreviousArrow, 0},
    {186, 10, false, false, TapTarget::Nothing, 0},
    {212, 10, false, false, TapTarget::Nothing, 0},
    {251, 10, false, false, TapTarget::NextArrow, 0},
    {275, 10, false, false, TapTarget::NextArrow, 0},
    {276, 10, false, false, TapTarget::Nothing, 0},
    // The day cell at (168, 45), d = 12, h = 16: 168 < x < 181 and 45 < y < 62.
    {169, 46, false, false, TapTarget::DayNumber, 12},
    {180, 61, false, false, TapTarget::DayNumber, 12},
    {181, 46, false, false, TapTarget::Nothing, 0},
    {168, 50, false, false, TapTarget::Nothing, 0},
    {169, 62, false, false, TapTarget::Nothing, 0},
    {169, 45, false, false, TapTarget::Nothing, 0},
    // The icon square, 32 x 32, but only as far as the icon row reaches.
    {10, 20, false, false, TapTarget::IconSquare, 0},
    {31, 21, false, false, TapTarget::IconSquare, 0},
    {0, 0, false, false, TapTarget::IconSquare, 0},
    {32, 10, false, false, TapTarget::Nothing, 0},
    {10, 25, false, false, TapTarget::Nothing, 0},
    // Without the move icons their places do nothing; the square still opens the menu.
    {223, 6, true, false, TapTarget::Nothing, 0},
    {200, 10, true, false, TapTarget::Nothing, 0},
    {260, 10, true, false, TapTarget::Nothing, 0},
    {10, 20, true, false, TapTarget::IconSquare, 0},
    {169, 46, true, false, TapTarget::DayNumber, 12},
    // Without the calendar icon the square still opens the menu.
    {3, 3, true, true, TapTarget::IconSquare, 0},
    {10, 20, false, true, TapTarget::IconSquare, 0},
    {223, 6, false, true, TapTarget::TodayDot, 0},
};

TEST(TapHitTest, EdgesOfTheIconsAndCellsAreStrict) {
    ItemState item = paintedItem();
    for (const HitCase& c : kHitCases) {
        SCOPED_TRACE("tap at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")" +
                     (c.jiconoff ? " jiconoff" : "") + (c.ciconoff ? " ciconoff" : ""));
        Settings settings = linkSettings(TapActionOpenScheduler);
        settings.jiconoff = c.jiconoff;
        settings.ciconoff = c.ciconoff;
        TapDecision decision = decideTap(item, settings, c.x, c.y);
        EXPECT_STREQ(name(decision.target), name(c.target));
        bool navigation = c.target == TapTarget::PreviousArrow ||
                          c.target == TapTarget::NextArrow || c.target == TapTarget::TodayDot;
        EXPECT_EQ(decision.repaint, navigation);
        EXPECT_EQ(decision.startOnTappedDay, c.target == TapTarget::DayNumber);
        EXPECT_FALSE(decision.startOnCreationDate);
        // Held long, a press on a control is still its tap; elsewhere it opens the day menu.
        EXPECT_EQ(holdOpensDayMenu(item, settings, c.x, c.y),
                  c.target == TapTarget::Nothing || c.target == TapTarget::DayNumber);
        if (c.target == TapTarget::DayNumber) {
            EXPECT_EQ(decision.day.year, 2008);
            EXPECT_EQ(decision.day.month, 12);
            EXPECT_EQ(decision.day.day, c.day);
        }
    }
}

TEST(TapHitTest, ASmallScreenUsesItsNarrowerIconsAndSmallerSquare) {
    ItemState item;
    refreshScreenFacts(item.layout, 240, 320); // arrows and dot 16 wide
    item.layout.iconSize = 16;
    item.layout.iconY = 5;
    item.layout.todayDotX = 110;
    item.layout.previousArrowX = 84;
    item.layout.nextArrowX = 136;
    Settings settings = linkSettings(TapActionOpenScheduler);
    EXPECT_EQ(decideTap(item, settings, 99, 10).target, TapTarget::PreviousArrow);
    EXPECT_EQ(decideTap(item, settings, 100, 10).target, TapTarget::Nothing);
    EXPECT_EQ(decideTap(item, settings, 125, 10).target, TapTarget::TodayDot);
    EXPECT_EQ(decideTap(item, settings, 126, 10).target, TapTarget::Nothing);
    EXPECT_EQ(decideTap(item, settings, 151, 10).target, TapTarget::NextArrow);
    EXPECT_EQ(decideTap(item, settings, 152, 10).target, TapTarget::Nothing);
    EXPECT_EQ(decideTap(item, settings, 15, 15).target, TapTarget::IconSquare);
    EXPECT_EQ(decideTap(item, settings, 16, 15).target, TapTarget::Nothing);
    EXPECT_EQ(decideTap(item, settings, 15, 16).target, TapTarget::Nothing);
}

TEST(TapDaySearch, TheFirstCellInMonthColumnRowOrderWins) {
    ItemState item;
    item.layout.digitWidth = 12;
    item.layout.lineHeight = 16;
    item.layout.iconY = 5;
    item.monthDates[0] = {2008, 11};
    item.monthDates[1] = {2008, 12};
    item.monthDates[2] = {2009, 1};
    // Three cells over the same point: month 1's, then in month 0 row 0 of column 1 and row 5
    // of column 0. The column goes before the row, the month before both.
    item.cells[dayCellIndex(1, 0, 0)] = {3, 100, 100};
    item.cells[dayCellIndex(0, 1, 0)] = {2, 100, 100};
    item.cells[dayCellIndex(0, 0, 5)] = {30, 100, 100};
    Settings settings = linkSettings(TapActionOpenScheduler);
    TappedDay day;
    ASSERT_TRUE(findTappedDay(item, settings, 105, 105, day));
    EXPECT_EQ(day.year, 2008);
    EXPECT_EQ(day.month, 11);
    EXPECT_EQ(day.day, 30);
    item.cells[dayCellIndex(0, 0, 5)] = DayCell{};
    ASSERT_TRUE(findTappedDay(item, settings, 105, 105, day));
    EXPECT_EQ(day.day, 2);
}

TEST(TapDaySearch, OnlyTheDisplayedMonthsAndDrawnCellsCount) {
    ItemState item;
    item.layout.digitWidth = 12;
    item.layout.lineHeight = 16;
    item.monthDates[2] = {2009, 2};
    item.cells[dayCellIndex(2, 6, 6)] = {28, 300, 200};
    TappedDay day;
    Settings settings = linkSettings(TapActionOpenScheduler);
    for (int32_t shown : {-1, 0, 1, 2}) {
        settings.nummondisp = shown;
        EXPECT_FALSE(findTappedDay(item, settings, 305, 205, day)) << shown;
    }
    for (int32_t shown : {3, 4, 1000}) { // never past the three months of cells
        settings.nummondisp = shown;
        ASSERT_TRUE(findTappedDay(item, settings, 305, 205, day)) << shown;
        EXPECT_EQ(day.month, 2);
        EXPECT_EQ(day.day, 28);
    }

    // A fresh table holds only empty cells: no tap matches, not even near their -100 position.
    ItemState fresh;
    fresh.layout.digitWidth = 200;
    fresh.layout.lineHeight = 200;
    settings.nummondisp = 3;
    EXPECT_FALSE(findTappedDay(fresh, settings, 1, 1, day));
    EXPECT_EQ(decideTap(fresh, settings, 50, 50).target, TapTarget::Nothing);

    // A cell drawn partly left of the window: x = 0 never hits it.
    item.cells[dayCellIndex(2, 0, 0)] = {1, -5, 40};
    EXPECT_FALSE(findTappedDay(item, settings, 0, 45, day));
    EXPECT_TRUE(findTappedDay(item, settings, 1, 45, day));
}

TEST(TapLink, OnlyLinkTenStartsTheSchedulerOnATappedDay) {
    ItemState item = paintedItem();
    for (int32_t link : {10, 11, 12, 0}) {
        SCOPED_TRACE(link);
        TapDecision decision = decideTap(item, linkSettings(link), 169, 46);
        // Every link still finds the day, which becomes the selected day.
        EXPECT_EQ(decision.target, TapTarget::DayNumber);
        EXPECT_EQ(decision.day.day, 12);
        EXPECT_EQ(decision.startOnTappedDay, link == 10);
        EXPECT_FALSE(decision.repaint);
    }
}

struct HeaderCase {
    int x, y;
    bool inside;
};

TEST(TapLink, LinkElevenOpensTheSchedulerFromTheAppointmentHeaderArea) {
    ItemState item = paintedItem();
    Settings settings = linkSettings(TapActionAppointments);
    // Portrait (W = 462 <= 640): from (10, 10) to (10 + 15 x 6, 10 + 16 + 2), bounds included.
    const HeaderCase portrait[] = {
        {10, 10, true},   {100, 28, true},  {9, 10, false}, {10, 9, false},
        {101, 28, false}, {100, 29, false}, {55, 20, true},
    };
    for (const HeaderCase& c : portrait) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(decideTap(item, settings, c.x, c.y).startOnCreationDate, c.inside);
        EXPECT_FALSE(
            decideTap(item, linkSettings(TapActionOpenScheduler), c.x, c.y).startOnCreationDate);
        EXPECT_FALSE(decideTap(item, linkSettings(TapActionNothing), c.x, c.y).startOnCreationDate);
    }
    // In the icon row the same tap also opens the menu; the start comes after it.
    TapDecision both = decideTap(item, settings, 10, 10);
    EXPECT_EQ(both.target, TapTarget::IconSquare);
    EXPECT_TRUE(both.startOnCreationDate);
    // On the today dot it also moves the months back.
    settings.yoteidispxv = 220;
    settings.yoteidispyv = 0;
    TapDecision dot = decideTap(item, settings, 223, 6);
    EXPECT_EQ(dot.target, TapTarget::TodayDot);
    EXPECT_TRUE(dot.startOnCreationDate);
    // A day inside the area: the day is found, but link 11 starts only the creation date.
    settings.yoteidispxv = 160;
    settings.yoteidispyv = 40;
    TapDecision day = decideTap(item, settings, 169, 46);
    EXPECT_EQ(day.target, TapTarget::DayNumber);
    EXPECT_FALSE(day.startOnTappedDay);
    EXPECT_TRUE(day.startOnCreationDate);

    // Landscape (640 x 480: W = 622 > 480) uses yoteidispxh and yoteidispyh, (50, 50).
    refreshScreenFacts(item.layout, 640, 480);
    settings = linkSettings(TapActionAppointments);
    const HeaderCase landscape[] = {
        {50, 50, true}, {140, 68, true}, {49, 50, false}, {141, 68, false}, {10, 10, false},
    };
    for (const HeaderCase& c : landscape) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(decideTap(item, settings, c.x, c.y).startOnCreationDate, c.inside);
    }
    // A square usable width (W equal to the screen height) still counts as portrait.
    refreshScreenFacts(item.layout, 498, 480);
    EXPECT_TRUE(inAppointmentHeader(item.layout, settings, 10, 10));
}

TEST(TapSelection, ATappedDayBecomesTheSelectedDay) {
    ItemState item = paintedItem();
    EXPECT_FALSE(item.selected.chosen);
    rememberTappedDay(item, decideTap(item, linkSettings(TapActionNothing), 223, 6));
    EXPECT_FALSE(item.selected.chosen);
    rememberTappedDay(item, decideTap(item, linkSettings(TapActionNothing), 169, 46));
    EXPECT_TRUE(item.selected.chosen);
    EXPECT_EQ(item.selected.year, 2008);
    EXPECT_EQ(item.selected.month, 12);
    EXPECT_EQ(item.selected.day, 12);
    // Taps elsewhere keep it.
    rememberTappedDay(item, decideTap(item, linkSettings(TapActionNothing), 300, 300));
    rememberTappedDay(item, decideTap(item, linkSettings(TapActionNothing), 187, 10));
    EXPECT_TRUE(item.selected.chosen);
    EXPECT_EQ(item.selected.day, 12);
}

} // namespace
