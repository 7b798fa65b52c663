#include "item/lifecycle.h"
#include "settings/registry_memory.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct EstimateCase {
    int fonts;
    bool realvga;
    bool smallScreen;
    int h, c;
};

// Every cell of the font-size table, the "other" column of each row included.
constexpr EstimateCase kEstimates[] = {
    {5, false, true, 8, 3},
    {6, false, true, 10, 4},
    {7, false, true, 12, 4},
    {8, false, true, 13, 5},
    {4, false, true, 1, 1},
    {9, false, true, 1, 1},
    {5, false, false, 16, 6},
    {6, false, false, 19, 7},
    {7, false, false, 23, 8},
    {8, false, false, 25, 9},
    {0, false, false, 3, 3},
    {12, false, false, 3, 3},
    // realvga adds 3 to the size: fonts 5..8 look up 8..11, on either screen class.
    {5, true, true, 13, 5},
    {6, true, false, 14, 5},
    {7, true, true, 16, 6},
    {8, true, false, 18, 7},
    {8, true, true, 18, 7},
    {4, true, false, 3, 3},
    {9, true, true, 3, 3},
};

TEST(EstimateMetrics, EveryCellOfTheFontTableAndBothHeights) {
    for (const EstimateCase& e : kEstimates) {
        SCOPED_TRACE(testing::Message() << "fonts " << e.fonts << " realvga " << e.realvga
                                        << " small " << e.smallScreen);
        for (int icons = 0; icons < 4; ++icons) {
            Settings s;
            s.fonts = e.fonts;
            s.realvga = e.realvga;
            s.jiconoff = (icons & 1) != 0;
            s.ciconoff = (icons & 2) != 0;
            ItemLayout layout;
            refreshScreenFacts(layout, e.smallScreen ? 240 : 480, e.smallScreen ? 320 : 640);
            estimateMetrics(layout, s);
            EXPECT_EQ(layout.lineHeight, e.h);
            EXPECT_EQ(layout.charWidth, e.c);
            EXPECT_EQ(layout.digitWidth, 2 * e.c);
            if (s.jiconoff && s.ciconoff) {
                EXPECT_EQ(layout.itemHeight, 8 * e.h + 24);
                EXPECT_EQ(layout.gridTop, 5);
            } else {
                EXPECT_EQ(layout.itemHeight, 8 * e.h + 42);
                EXPECT_EQ(layout.gridTop, 23);
            }
        }
    }
    // The setting itself is not raised by realvga.
    Settings s;
    s.fonts = 8;
    s.realvga = true;
    ItemLayout layout;
    estimateMetrics(layout, s);
    EXPECT_EQ(s.fonts, 8);
}

TEST(ScreenFacts, SmallScreensNarrowTheRowAndLargeOnesKeepIt) {
    ItemLayout layout;
    refreshScreenFacts(layout, 480, 640);
    EXPECT_FALSE(layout.smallScreen);
    EXPECT_EQ(layout.usableWidth, 462);
    EXPECT_EQ(layout.arrowWidth, 26);
    EXPECT_EQ(layout.dotWidth, 18);
    EXPECT_EQ(layout.monthGap, 15);
    refreshScreenFacts(layout, 324, 240);
    EXPECT_TRUE(layout.smallScreen);
    EXPECT_EQ(layout.usableWidth, 308);
    EXPECT_EQ(layout.arrowWidth, 16);
    EXPECT_EQ(layout.dotWidth, 16);
    EXPECT_EQ(layout.monthGap, 10);
    refreshScreenFacts(layout, 240, 320);
    EXPECT_EQ(layout.usableWidth, 224);
    refreshScreenFacts(layout, 325, 240);
    EXPECT_FALSE(layout.smallScreen);
    EXPECT_EQ(layout.rightMargin, 18);
}

TEST(ItemIcons, SetByScreenWidthAndSizeByDotsPerInch) {
    EXPECT_EQ(itemIconIds(320).calendar, 115);
    EXPECT_EQ(itemIconIds(320).previousMonth, 117);
    EXPECT_EQ(itemIconIds(320).nextMonth, 118);
    EXPECT_EQ(itemIconIds(320).todayDot, 116);
    EXPECT_EQ(itemIconIds(480).calendar, 101);
    EXPECT_EQ(itemIconIds(480).previousMonth, 106);
    EXPECT_EQ(itemIconIds(480).nextMonth, 108);
    EXPECT_EQ(itemIconIds(480).todayDot, 110);
    EXPECT_EQ(iconTapSize(240), 16);
    EXPECT_EQ(iconTapSize(640), 32);
    EXPECT_EQ(iconLoadSide(96), 16);
    EXPECT_EQ(iconLoadSide(192), 32);
    EXPECT_EQ(iconLoadSide(130), 22);
    EXPECT_EQ(iconLoadSide(-1), 0); // a screen that could not be asked
}

bool shellReady() {
    return true;
}
bool shellNotReady() {
    return false;
}
int readyAsked = 0;
bool countingReady() {
    ++readyAsked;
    return true;
}

class RefreshQuery : public ::testing::Test {
  protected:
    void SetUp() override {
        memoryRegistryReset();
        refreshScreenFacts(item.layout, 480, 640);
        runItemCreation(item, settings, 480, 640, LocalDate{2008, 12, 25, 4});
    }
    ItemState item;
    Settings settings;
};

TEST_F(RefreshQuery, AnswersOnceAfterCreationThenOnlyOnChanges) {
    uint32_t cyp = 0;
    EXPECT_TRUE(answerRefreshQuery(item, settings, &cyp, shellReady));
    EXPECT_EQ(cyp, 170u);
    EXPECT_FALSE(item.refreshPending);
    EXPECT_FALSE(answerRefreshQuery(item, settings, &cyp, shellReady));
    EXPECT_EQ(cyp, 170u);

    // A dialog that closed with OK.
    item.refreshPending = true;
    EXPECT_TRUE(answerRefreshQuery(item, settings, &cyp, shellReady));
    EXPECT_FALSE(answerRefreshQuery(item, settings, &cyp, shellReady));

    // Both icon kinds off: 18 pixels less, reported at once.
    settings.jiconoff = true;
    settings.ciconoff = true;
    EXPECT_TRUE(answerRefreshQuery(item, settings, &cyp, shellReady));
    EXPECT_EQ(cyp, 152u);

    // The custom height wins whatever the font; back to the computed one afterwards.
    settings.heighttype = 2;
    settings.heightvalue = 123;
    settings.fonts = 8;
    EXPECT_TRUE(answerRefreshQuery(item, settings, &cyp, shellReady));
    EXPECT_EQ(cyp, 123u);
    EXPECT_FALSE(answerRefreshQuery(item, settings, &cyp, shellReady));
    settings.heighttype = 1;
    EXPECT_TRUE(answerRefreshQuery(item, settings, &cyp, shellReady));
    EXPECT_EQ(cyp, 8u * 25 + 24);

    // A host that rebuilt its list.
    cyp = 0;
    EXPECT_TRUE(answerRefreshQuery(item, settings, &cyp, shellReady));
    EXPECT_EQ(cyp, 8u * 25 + 24);
}

TEST_F(RefreshQuery, WithoutListItemOrShellTheChangeWaitsForALaterQuery) {
    uint32_t cyp = 0;
    readyAsked = 0;
    EXPECT_FALSE(answerRefreshQuery(item, settings, nullptr, countingReady));
    EXPECT_EQ(readyAsked, 0); // no list item: the shell is not even asked
    EXPECT_FALSE(answerRefreshQuery(item, settings, &cyp, shellNotReady));
    EXPECT_EQ(cyp, 0u);
    EXPECT_TRUE(item.refreshPending);

    // A height change while the shell is not ready is compared with the previous query only:
    // the next ready query sees no change, but the refresh still pending since creation.
    settings.fonts = 6;
    EXPECT_FALSE(answerRefreshQuery(item, settings, &cyp, shellNotReady));
    EXPECT_TRUE(item.heightChanged);
    EXPECT_TRUE(answerRefreshQuery(item, settings, &cyp, countingReady));
    EXPECT_EQ(cyp, 16u + 2 * (5 + 4 * (2 + 19)));
    EXPECT_EQ(readyAsked, 1);

    // Once seen ready, the shell is not asked again.
    item.refreshPending = true;
    EXPECT_TRUE(answerRefreshQuery(item, settings, &cyp, countingReady));
    EXPECT_FALSE(answerRefreshQuery(item, settings, &cyp, shellNotReady));
    EXPECT_EQ(readyAsked, 1);
}

TEST_F(RefreshQuery, ACustomHeightKeepsTheIconSquareAndAnswersOnlyOnChange) {
    uint32_t cyp = 0;
    ASSERT_TRUE(answerRefreshQuery(item, settings, &cyp, shellReady));
    settings.heighttype = 2;
    item.layout.iconY = 5;
    item.layout.iconSize = 32;
    struct Case {
        int32_t heightvalue;
        uint32_t reported;
    };
    const Case cases[] = {
        {0, 32},  {-1, 32},     {INT32_MIN, 32}, {31, 32},          {32, 32},
        {33, 33}, {3000, 3000}, {3001, 3000},    {INT32_MAX, 3000},
    };
    for (const Case& c : cases) {
        settings.heightvalue = c.heightvalue;
        item.refreshPending = true;
        EXPECT_TRUE(answerRefreshQuery(item, settings, &cyp, shellReady)) << c.heightvalue;
        EXPECT_EQ(cyp, c.reported) << c.heightvalue;
        // The same clamped height answers no more, poll after poll.
        EXPECT_FALSE(answerRefreshQuery(item, settings, &cyp, shellReady)) << c.heightvalue;
        EXPECT_EQ(settings.heightvalue, c.heightvalue);
    }
    // Two stored values below the icon square are one height: no refresh between them.
    settings.heightvalue = 0;
    answerRefreshQuery(item, settings, &cyp, shellReady);
    settings.heightvalue = -50;
    EXPECT_FALSE(answerRefreshQuery(item, settings, &cyp, shellReady));
}

TEST_F(RefreshQuery, ACustomHeightDoesNotFollowTheCalendarsPosition) {
    // The menu square is tested at the item's top left, wherever the calendar and its icon row
    // stand: only the screen's icon size bounds the height from below.
    uint32_t cyp = 0;
    ASSERT_TRUE(answerRefreshQuery(item, settings, &cyp, shellReady));
    settings.heighttype = 2;
    struct Case {
        int iconSize, iconY;
        int32_t heightvalue;
        uint32_t reported;
    };
    const Case cases[] = {
        {32, 4, 100, 100},  {32, 150, 100, 100}, {32, 500, 100, 100}, {32, 5000, 100, 100},
        {32, 500, 10, 32},  {16, 300, 16, 16},   {16, 300, 15, 16},   {16, 5000, 3000, 3000},
        {32, 2990, 40, 40}, {16, 4, 20, 20},
    };
    for (const Case& c : cases) {
        item.layout.iconSize = c.iconSize;
        item.layout.iconY = c.iconY;
        settings.heightvalue = c.heightvalue;
        item.refreshPending = true;
        EXPECT_TRUE(answerRefreshQuery(item, settings, &cyp, shellReady)) << c.iconY;
        EXPECT_EQ(cyp, c.reported) << c.iconSize << " " << c.iconY << " " << c.heightvalue;
        // A move of the calendar alone changes nothing the host is told.
        item.layout.iconY += 200;
        EXPECT_FALSE(answerRefreshQuery(item, settings, &cyp, shellReady)) << c.iconY;
        EXPECT_EQ(cyp, c.reported);
    }
}

TEST_F(RefreshQuery, RealVgaUsesTheRowOfTheRaisedSize) {
    settings.realvga = true;
    settings.fonts = 8;
    uint32_t cyp = 0;
    EXPECT_TRUE(answerRefreshQuery(item, settings, &cyp, shellReady));
    EXPECT_EQ(cyp, 8u * 18 + 42);
}

TEST_F(RefreshQuery, CreationPlacesTheIconsAndRemembersTheDate) {
    EXPECT_EQ(item.creationDate.year, 2008);
    EXPECT_EQ(item.creationDate.day, 25);
    // Centre 480 / 2 - 2 = 238; dot 238 - 9; arrows 26 wide, 10 apart.
    EXPECT_EQ(item.layout.todayDotX, 229);
    EXPECT_EQ(item.layout.previousArrowX, 229 - 26 - 10);
    EXPECT_EQ(item.layout.nextArrowX, 229 + 18 + 10);
    EXPECT_TRUE(memoryKeyExists(u"Software\\Microsoft\\Today\\Items\\Moonleaf"));
    EXPECT_EQ(memoryOpenKeyCount(), 0);
}

} // namespace
