/*
 * Checks how one paint of the calendar item is planned: the item's state, the settings and the
 * host's inputs become a list of draw records, and the tests read icons, texts and shapes back
 * from that list instead of from pixels. The base fixture holds these objects over a registry kept
 * in memory, so a test prepares settings and stored marks, paints, and then compares records, day
 * cells and stored values. Estimated font metrics must be in the layout before the first paint,
 * which replaces the line height and character width by measured ones, so a second paint can place
 * things differently. Derived fixtures add category backgrounds, the shipped options and a sweep
 * over screens and settings that also taps the painted days.
 */
#include "calendar/month_walk.h"
#include "item/layout.h"
#include "item/month_view.h"
#include "item/paint_plan.h"
#include "item/taps.h"
#include "settings/custom_holidays.h"
#include "settings/day_marks.h"
#include "settings/reg_file.h"
#include "settings/registry.h"
#include "settings/registry_memory.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Makes UTF-16 text comparable with plain literals and readable in a failure message. Code units
// from 0x80 up are written in decimal, not in the hexadecimal that the U+ form usually has: 0x5E74
// becomes <U+24180>.
std::string show(const char16_t* text) {
    std::string out;
    for (; *text != u'\0'; ++text) {
        // The cast to char below is exact only for ASCII. The test is made per code unit, so a
        // surrogate pair would show as two numbers.
        if (*text < 0x80) {
            out += static_cast<char>(*text);
        } else {
            out += "<U+" + std::to_string(static_cast<int>(*text)) + ">";
        }
    }
    return out;
}

// Builds the view a test starts from by walking to the month, so the weekdays and the day count
// come from the calendar code and need no hand-made values. The last weekday is held by the walk
// itself, the other four values by its facts.
MonthView viewOf(int year, int month) {
    MonthWalk walk = walkToMonth(year, month);
    return {walk.facts.year, walk.facts.month, walk.facts.firstWeekday, walk.lastWeekday,
            walk.facts.dayCount};
}

// Colours that tell every row and variant apart: dark variants 0x0000A0 + row, the others
// 0x00B000 + row; the use-theme flags off so that the paint keeps them.
enum Row { Header, Weekday, Today, Saturday, Sunday, Holiday, SatBg, SunBg, HolBg, TodayBg };
// The ten rows give 0x0000A0 to 0x0000A9, so a wrong row shows in the last digit of a mismatch and
// a wrong variant in the digits before it.
uint32_t darkColour(Row row) {
    return 0x0000A0u + static_cast<uint32_t>(row);
}
uint32_t lightColour(Row row) {
    return 0x00B000u + static_cast<uint32_t>(row);
}

// Has to run before the paint under test. With a use-theme flag left on, the paint may put the
// host's text colour in place of the one set here, and the rows could no longer be told apart.
void useDistinctColours(Settings& s) {
    s.usdfclrhd = s.usdfclrwd = s.usdfclrst = s.usdfclrsu = s.usdfclrhl = s.usdfclrtd = false;
    s.usdfclrstbg = s.usdfclrsubg = s.usdfclrhlbg = s.usdfclrtdbg = false;
    struct Pair {
        Row row;
        // Pointers to members let the table name two fields of Settings per row, so that one loop
        // fills both variants of the ten colours.
        uint32_t Settings::*d;
        uint32_t Settings::*nd;
    };
    const Pair pairs[] = {
        {Header, &Settings::hdclrd, &Settings::hdclrnd},
        {Weekday, &Settings::wdclrd, &Settings::wdclrnd},
        {Today, &Settings::tdclrd, &Settings::tdclrnd},
        {Saturday, &Settings::stclrd, &Settings::stclrnd},
        {Sunday, &Settings::suclrd, &Settings::suclrnd},
        {Holiday, &Settings::hlclrd, &Settings::hlclrnd},
        {SatBg, &Settings::stbkclrd, &Settings::stbkclrnd},
        {SunBg, &Settings::subkclrd, &Settings::subkclrnd},
        {HolBg, &Settings::hlbkclrd, &Settings::hlbkclrnd},
        {TodayBg, &Settings::tdbkclrd, &Settings::tdbkclrnd},
    };
    // After this loop the header, for example, is 0x0000A0 in the dark variant and 0x00B000 in the
    // other, and Today's background is 0x0000A9 and 0x00B009.
    for (const Pair& p : pairs) {
        s.*p.d = darkColour(p.row);
        s.*p.nd = lightColour(p.row);
    }
}

// What the plan draws for one day: the shapes since the text before it, and its text.
struct DayDrawing {
    // Holds the kinds of the records below in the same order, so that most expectations can
    // compare one short list.
    std::vector<DayKind> shapes;
    std::vector<ShapeRecord> records;
    // Points into the plan's records, or at a static empty text when the day was not found. It is
    // not a copy, so it has to be read before the next paint.
    const TextRecord* text = nullptr;
};

// The item, settings, inputs and plan live through the whole test, so a second paint starts from
// what the first one left in the layout. A test that needs an independent case assigns a new
// ItemState and calls screen() again.
class PaintPlanTest : public ::testing::Test {
  protected:
    // Prepares a large portrait screen with the default settings. The estimate made here depends
    // on the font size at that moment, so a test that changes the size and wants a matching
    // estimate must call screen() once more.
    void SetUp() override {
        memoryRegistryReset();
        screen(480, 640);
        inputs.windowWidth = 480;
        inputs.windowHeight = 170;
        // The fourth number is the weekday counted from Sunday as 0: 15 March 2008 was a Saturday,
        // hence 6.
        inputs.today = {2008, 3, 15, 6};
        inputs.todayTextColour = 0x000000;
        // These measured values give the pitch of 18 found in many expectations: a row is 16 + 2
        // high and a column 6 + 2 x 6 wide. The width equals the estimate for the default font, so
        // repeated paints keep the same place.
        inputs.lineHeight = 16;
        inputs.charWidth = 6;
    }
    void TearDown() override {
        // Checked for each test of this fixture and of those derived from it: a key opened by a
        // paint or by a helper such as storeMask must be closed again by the end.
        EXPECT_EQ(memoryOpenKeyCount(), 0);
        memoryRegistryReset();
    }
    // A screen and the metrics estimated for the current settings, as before a first paint.
    void screen(int width, int height) {
        // The screen facts go into the layout first, because the estimate after them is made from
        // that layout and the current font size.
        refreshScreenFacts(item.layout, width, height);
        estimateMetrics(item.layout, settings);
    }
    void paint() { planPaint(plan, item, settings, inputs); }

    // Picks out one kind of record and keeps the plan's order. The pointers lead into plan.records
    // and do not outlive the next paint.
    std::vector<const DrawRecord*> records(DrawKind kind) const {
        std::vector<const DrawRecord*> out;
        for (const DrawRecord& r : plan.records) {
            if (r.kind == kind) {
                out.push_back(&r);
            }
        }
        return out;
    }
    // m is the position of the month on display, counted from 0, i the column and r the row. A
    // cell without a day has day 0.
    const DayCell& cell(int m, int i, int r) const { return item.cells[dayCellIndex(m, i, r)]; }
    // The recorded cell of day k in month position m.
    const DayCell* cellOfDay(int m, int k) const {
        // Goes through the whole grid of 7 x 7, so it does not rely on the week start or on where
        // the month begins. Empty cells hold 0 and cannot match a day from 1 up.
        for (int i = 0; i < 7; ++i) {
            for (int r = 0; r < 7; ++r) {
                if (cell(m, i, r).day == k) {
                    return &cell(m, i, r);
                }
            }
        }
        // Reached for a day the month does not have, such as 31 in June, and for a month position
        // that is not on display.
        return nullptr;
    }
    // A day that is not drawn fails the test and reads as an empty text without shapes.
    DayDrawing dayDrawing(int m, int k) const {
        // Static, because the returned drawing keeps a pointer to it. A caller can then read the
        // text's colour after a failure without touching a null pointer.
        static const TextRecord kNotDrawn;
        DayDrawing drawing;
        drawing.text = &kNotDrawn;
        const DayCell* c = cellOfDay(m, k);
        if (c == nullptr) {
            ADD_FAILURE() << "day " << k << " of month " << m << " has no cell";
            return drawing;
        }
        // Shape records carry no day number, so they are assigned by order: shapes collect here
        // until a text comes, and they belong to that text. This works because a day's shapes,
        // today's frame included, precede its number in the plan.
        std::vector<ShapeRecord> pending;
        for (const DrawRecord& r : plan.records) {
            if (r.kind == DrawKind::Shape) {
                pending.push_back(r.shape);
            } else if (r.kind == DrawKind::Text) {
                // The number is found by its position, since the same number appears once in each
                // month on display. The first text at the cell's place ends the search.
                if (r.text.x == c->x && r.text.y == c->y) {
                    for (const ShapeRecord& s : pending) {
                        drawing.shapes.push_back(s.kind);
                    }
                    drawing.records = pending;
                    drawing.text = &r.text;
                    return drawing;
                }
                // The shapes collected so far lay under another text, so they must not count for
                // the day being looked for.
                pending.clear();
            }
        }
        // The cell was recorded but no text stands at its place, which is a different failure from
        // a day without a cell.
        ADD_FAILURE() << "day " << k << " of month " << m << " has no text";
        return drawing;
    }
    // The texts of the plan in order, with the x of each.
    std::vector<const TextRecord*> texts() const {
        // With one month and a header the order is fixed: index 0 is the header, 1 to 7 are the
        // weekday labels and the day numbers start at 8. Several tests index the result that way.
        std::vector<const TextRecord*> out;
        for (const DrawRecord* r : records(DrawKind::Text)) {
            out.push_back(&r->text);
        }
        return out;
    }

    ItemState item;
    Settings settings;
    PaintInputs inputs;
    PaintPlan plan;
};

// The height is dpi x size / 72 rounded to the nearest whole number and made negative, which in
// Windows fonts asks for a character height and not a cell height. At 96 dpi size 5 gives 6.67, so
// -7; at 192 dpi size 11 gives 29.33, so -29. A context reporting 0 dpi gives 0.
TEST(PaintFont, HeightIsTheRoundedPointSizeAtTheContextsDotsPerInch) {
    struct Case {
        int dpi, size, height;
    };
    const Case cases[] = {{96, 5, -7},    {96, 8, -11},  {192, 5, -13}, {96, 6, -8},  {96, 7, -9},
                          {192, 11, -29}, {192, 8, -21}, {120, 5, -8},  {144, 3, -6}, {0, 5, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(paintFontHeight(c.dpi, c.size), c.height) << c.dpi << " dpi, size " << c.size;
    }
}

// 125 is 0x7D, so 0x7C is the highest value a channel may have. The rows raise one channel at a
// time: 0x7C7C7D already fails although two of its channels are dark.
TEST(PaintColours, DarkTextNeedsRedGreenAndBlueEachBelow125) {
    struct Case {
        uint32_t colour;
        bool dark;
    };
    const Case cases[] = {{0x000000, true},  {0x7C7C7C, true},  {0x00007D, false},
                          {0x007D00, false}, {0x7D0000, false}, {0xFFFFFF, false},
                          {0x7C7C7D, false}, {0x7C007C, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(isDarkText(c.colour), c.dark) << std::hex << c.colour;
    }
}

TEST(PaintHeader, OffsetByFontSizeScreenClassAndRealVga) {
    struct Case {
        int fonts;
        bool realvga, smallScreen;
        int offset;
    };
    // Where realvga is on, the rows expect 27 for sizes 5 and 6 and 25 for 7 and 8. Without it the
    // screen class matters: size 5 gives 27 on a large screen but 20 on a small one, while size 6
    // gives 27 on both.
    const Case cases[] = {
        {5, true, false, 27},  {6, true, true, 27},   {7, true, false, 25},  {8, true, true, 25},
        {5, false, false, 27}, {6, false, false, 27}, {7, false, false, 21}, {8, false, false, 20},
        {5, false, true, 20},  {6, false, true, 27},  {7, false, true, 20},  {8, false, true, 27},
    };
    for (const Case& c : cases) {
        Settings s;
        s.fonts = c.fonts;
        s.realvga = c.realvga;
        EXPECT_EQ(headerOffset(s, c.smallScreen), c.offset)
            << "fonts " << c.fonts << " realvga " << c.realvga << " small " << c.smallScreen;
    }
}

// The count is clamped and not rejected, because it also bounds loops over tables with room for
// three months. A stored 99 therefore shows three months and a negative value shows none.
TEST(PaintMonths, AtMostThreeAndNoneBelowOne) {
    const int cases[][2] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 3}, {99, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(displayedMonthCount(c[0]), c[1]) << c[0];
    }
}

// Follows the metrics through a first paint. The line height and the character width change from
// estimate to measurement, while the digit width, from which day shapes take their size, stays 2 x
// 3 = 6 and does not become 2 x 4 = 8.
TEST_F(PaintPlanTest, TheSmallPortraitScreenEstimatesUntilTheFirstPaintMeasures) {
    screen(240, 320);
    EXPECT_EQ(item.layout.usableWidth, 224);
    EXPECT_EQ(item.layout.arrowWidth, 16);
    EXPECT_EQ(item.layout.dotWidth, 16);
    EXPECT_EQ(item.layout.monthGap, 10);
    EXPECT_EQ(item.layout.lineHeight, 8);
    EXPECT_EQ(item.layout.charWidth, 3);
    EXPECT_EQ(item.layout.digitWidth, 6);
    // Both values differ from the estimates of 8 and 3, so the expectations after the paint can
    // tell a measured value from an estimated one.
    inputs.lineHeight = 9;
    inputs.charWidth = 4;
    paint();
    EXPECT_EQ(item.layout.lineHeight, 9);
    EXPECT_EQ(item.layout.charWidth, 4);
    EXPECT_EQ(item.layout.digitWidth, 6) << "the digit width stays the estimated one";
}

struct PlacementCase {
    const char* name;
    int width, height;
    int fonts; // the estimate's c: large screen 5 -> 6, 6 -> 7; small screen 5 -> 3
    int aligntype, months;
    // The arrows follow the dot. In the table they stand 36 left and 28 right of it on the larger
    // screens (222 gives 186 and 250) and 26 to either side on the small one (104 gives 78 and
    // 130).
    int x0, dot, previous, next;
    // Left at 0 where the row shows fewer months; the loop compares as many positions as the row
    // has months.
    int secondX0, thirdX0;
};

// x0 of month m is x0 + m x (7 x (6 + 2c) + gap), c the estimated width.
const PlacementCase kPlacements[] = {
    {"centred one month", 480, 640, 5, 2, 1, 168, 222, 186, 250, 0, 0},
    {"left three months", 480, 640, 5, 1, 3, 5, 195, 159, 223, 146, 287},
    {"left one month", 480, 640, 5, 1, 1, 5, 59, 23, 87, 0, 0},
    {"left two months", 480, 640, 5, 1, 2, 5, 132, 96, 160, 146, 0},
    {"centred two months", 480, 640, 5, 2, 2, 100, 222, 186, 250, 241, 0},
    {"centred three months", 480, 640, 5, 2, 3, 32, 222, 186, 250, 173, 314},
    {"right one month", 480, 640, 5, 3, 1, 331, 385, 349, 413, 0, 0},
    {"right two months", 480, 640, 5, 3, 2, 195, 317, 281, 345, 336, 0},
    {"right three months", 480, 640, 5, 3, 3, 59, 249, 213, 277, 200, 341},
    {"custom portrait x", 480, 640, 5, 4, 3, 30, 220, 184, 248, 171, 312},
    {"custom landscape x", 640, 480, 5, 4, 1, 50, 104, 68, 132, 0, 0},
    {"centred three months landscape", 640, 480, 5, 2, 3, 112, 302, 266, 330, 253, 394},
    {"centred small screen", 240, 320, 5, 2, 1, 68, 104, 78, 130, 0, 0},
    {"left small screen", 240, 320, 5, 1, 2, 5, 91, 65, 117, 99, 0},
    {"centred with c = 7", 480, 640, 6, 2, 1, 162, 222, 186, 250, 0, 0},
    // Wider than the usable width: the grid starts at the side margin, the icons stay where the
    // alignment puts them, and the third month runs off at the right.
    {"centred three months at size 8", 480, 640, 8, 2, 3, 5, 222, 186, 250, 188, 371},
    {"right three months at size 8", 480, 640, 8, 3, 3, 5, 186, 150, 214, 188, 371},
    {"centred three months small screen", 240, 320, 5, 2, 3, 5, 104, 78, 130, 99, 193},
};

// Runs the whole table through one fixture. On the large screen at size 5 the month distance is 7
// x 18 + 15 = 141, so left alignment gives 5, 146 and 287. The small screen has 7 x 12 + 10 = 94,
// which gives 5 and 99.
TEST_F(PaintPlanTest, HorizontalPlacementByAlignmentAndMonths) {
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.name);
        // Starts each row from the defaults. The custom x of 30 in portrait and 50 in landscape
        // comes from there, since the loop sets neither.
        settings = Settings{};
        settings.fonts = c.fonts;
        settings.aligntype = c.aligntype;
        settings.nummondisp = c.months;
        // Drops the width measured by the previous row, from which this row's paint would
        // otherwise be placed. The screen call must come next and after the font size is set.
        item = ItemState{};
        screen(c.width, c.height);
        // The paint's own font is measured wider than the estimate: placement and the distance
        // between months still come from the estimate.
        inputs.charWidth = item.layout.charWidth + 1;
        inputs.lineHeight = item.layout.lineHeight;
        item.view = viewOf(2008, 3);
        paint();
        EXPECT_EQ(item.layout.gridLeft, c.x0);
        EXPECT_EQ(item.layout.todayDotX, c.dot);
        EXPECT_EQ(item.layout.previousArrowX, c.previous);
        EXPECT_EQ(item.layout.nextArrowX, c.next);
        const int expectedX0[] = {c.x0, c.secondX0, c.thirdX0};
        // Row 1 is used because it is full for any month and week start, while a cell in row 0 may
        // be empty and then has no real position.
        for (int m = 0; m < c.months; ++m) {
            SCOPED_TRACE(m);
            // Day columns from the measured width.
            EXPECT_EQ(cell(m, 0, 1).x, expectedX0[m]);
            // With an estimate of 6 the measured width is 7, so column 3 lies 3 x 20 = 60 to the
            // right of the month's start and not 3 x 18 = 54.
            EXPECT_EQ(cell(m, 3, 1).x, expectedX0[m] + 3 * (6 + 2 * inputs.charWidth));
        }
        const std::vector<const DrawRecord*> icons = records(DrawKind::Icon);
        // Stops here if an icon is missing, because the lines below index the list. Index 0 is the
        // calendar icon, whose place does not depend on the alignment.
        ASSERT_EQ(icons.size(), 4u);
        EXPECT_EQ(icons[1]->icon, PlanIcon::TodayDot);
        EXPECT_EQ(icons[1]->x, c.dot);
        EXPECT_EQ(icons[2]->icon, PlanIcon::PreviousMonth);
        EXPECT_EQ(icons[2]->x, c.previous);
        EXPECT_EQ(icons[3]->icon, PlanIcon::NextMonth);
        EXPECT_EQ(icons[3]->x, c.next);
    }
}

// The estimated width of 6 gives 222 - 63 + 9 = 168 in the first paint. That paint leaves the
// measured 7 in the layout, and the second one places from it.
TEST_F(PaintPlanTest, ASecondPaintPlacesFromTheWidthTheFirstOneMeasured) {
    settings.nummondisp = 1;
    item.view = viewOf(2008, 3);
    inputs.charWidth = 7;
    paint();
    EXPECT_EQ(item.layout.gridLeft, 168);
    paint();
    // Cell width 20, month width 140: x0 = 222 - 70 + 10.
    EXPECT_EQ(item.layout.gridLeft, 162);
}

// A row gives the custom y together with the expected grid top and icon height, so y0 serves both
// as input and as expectation.
struct VerticalCase {
    const char* name;
    int width, height;
    int aligntypey;
    bool jiconoff, ciconoff;
    // With a custom y the icons stand above the grid, 20 higher on a large screen and 16 on a
    // small one, but not above 4: 60 gives 40, 30 gives 14, while 10 and 18 both end at 4.
    int y0, iconY;
};

const VerticalCase kVerticals[] = {
    {"top border", 480, 640, 1, false, false, 23, 5},
    {"top border without the move icons", 480, 640, 1, true, false, 23, 5},
    {"top border without any icon", 480, 640, 1, true, true, 5, 5},
    {"custom y 10 clamps the icons to 4", 480, 640, 2, false, false, 10, 4},
    {"custom y 60 on a large screen", 480, 640, 2, false, false, 60, 40},
    {"custom y 30 on a small screen", 240, 320, 2, false, false, 30, 14},
    {"custom y 18 on a small screen clamps", 240, 320, 2, false, false, 18, 4},
    {"landscape takes caledispyh", 640, 480, 2, false, false, 70, 50},
    {"any other aligntypey is custom", 480, 640, 0, false, false, 60, 40},
};

// With the top border the grid starts at 23 while at least the calendar icon is shown, and moves
// up to 5 once both icon switches are on. The header text is checked as well, since it has to
// start exactly at the grid top.
TEST_F(PaintPlanTest, VerticalPlacementByAlignmentAndOrientation) {
    for (const VerticalCase& c : kVerticals) {
        SCOPED_TRACE(c.name);
        settings = Settings{};
        settings.nummondisp = 1;
        settings.aligntypey = c.aligntypey;
        settings.jiconoff = c.jiconoff;
        settings.ciconoff = c.ciconoff;
        settings.caledispyv = c.y0;
        settings.caledispyh = 70;
        // A new item for each row, so that neither the screen nor the metrics of the row before
        // decide the result.
        item = ItemState{};
        screen(c.width, c.height);
        item.view = viewOf(2008, 3);
        paint();
        EXPECT_EQ(item.layout.gridTop, c.y0);
        EXPECT_EQ(item.layout.iconY, c.iconY);
        const std::vector<const TextRecord*> t = texts();
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(t[0]->y, c.y0) << "the header";
        // The calendar icon has a fixed corner at 2, 0. Only the dot and the two arrows move with
        // the vertical alignment.
        for (const DrawRecord* icon : records(DrawKind::Icon)) {
            if (icon->icon == PlanIcon::Calendar) {
                EXPECT_EQ(icon->x, 2);
                EXPECT_EQ(icon->y, 0);
            } else {
                EXPECT_EQ(icon->y, c.iconY);
            }
        }
    }
}

// ciconoff governs the calendar icon alone and jiconoff the dot with both arrows, so the four
// combinations cover what the switches can do.
TEST_F(PaintPlanTest, IconsComeFirstAndEachSwitchHidesItsOwn) {
    struct Case {
        bool ciconoff, jiconoff;
        std::vector<PlanIcon> icons;
    };
    const Case cases[] = {
        {false,
         false,
         {PlanIcon::Calendar, PlanIcon::TodayDot, PlanIcon::PreviousMonth, PlanIcon::NextMonth}},
        {true, false, {PlanIcon::TodayDot, PlanIcon::PreviousMonth, PlanIcon::NextMonth}},
        {false, true, {PlanIcon::Calendar}},
        {true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ciconoff << c.jiconoff);
        settings.ciconoff = c.ciconoff;
        settings.jiconoff = c.jiconoff;
        item.view = viewOf(2008, 3);
        paint();
        std::vector<PlanIcon> icons;
        for (std::size_t i = 0; i < plan.records.size(); ++i) {
            if (plan.records[i].kind == DrawKind::Icon) {
                // An icon's index in the plan must equal the number of icons already seen. A text
                // or shape in front of an icon would make the index larger and fail.
                EXPECT_EQ(i, icons.size()) << "icons come before everything else";
                icons.push_back(plan.records[i].icon);
            }
        }
        EXPECT_EQ(icons, c.icons);
    }
}

// The column and row follow from the first weekday: the day's offset is that column plus day - 1,
// split by 7. March 2008 begins in column 6 with Sunday first, so day 31 has offset 36, which is
// row 5, column 1.
struct GridCase {
    const char* name;
    int year, month;
    bool smonday;
    int day, column, row;
};

const GridCase kGridCases[] = {
    {"March 2008 day 1, Sunday first", 2008, 3, false, 1, 6, 0},
    {"March 2008 day 31, Sunday first", 2008, 3, false, 31, 1, 5},
    {"March 2008 day 1, Monday first", 2008, 3, true, 1, 5, 0},
    {"March 2008 day 31, Monday first", 2008, 3, true, 31, 0, 5},
    {"June 2008 day 1, Monday first", 2008, 6, true, 1, 6, 0},
    {"June 2008 day 2, Monday first", 2008, 6, true, 2, 0, 1},
    {"June 2008 day 1, Sunday first", 2008, 6, false, 1, 0, 0},
    {"June 2008 day 30, Monday first", 2008, 6, true, 30, 0, 5},
    {"February 2009 day 28, Sunday first", 2009, 2, false, 28, 6, 3},
};

TEST_F(PaintPlanTest, DaysSitInTheirColumnAndRowForEitherWeekStart) {
    for (const GridCase& c : kGridCases) {
        SCOPED_TRACE(c.name);
        settings.nummondisp = 1;
        settings.smonday = c.smonday;
        item.view = viewOf(c.year, c.month);
        paint();
        // The cell is looked up by its expected place and then asked for its day, so a day
        // recorded in a wrong cell fails here.
        const DayCell& found = cell(0, c.column, c.row);
        EXPECT_EQ(found.day, c.day);
        EXPECT_EQ(found.x, item.layout.gridLeft + c.column * 18);
        // The header and the weekday labels take up the first two line pitches, so row 0 of the
        // days begins two pitches below the grid top.
        EXPECT_EQ(found.y, item.layout.gridTop + (c.row + 2) * 18);
    }
}

// June 2008 began on a Sunday, the extreme case for a Monday start: day 1 stands alone in the last
// column and the other thirty-day month rows reach down to row 5.
TEST_F(PaintPlanTest, JuneWithMondayFirstLeavesRowZeroToDayOne) {
    settings.nummondisp = 1;
    settings.smonday = true;
    item.view = viewOf(2008, 6);
    paint();
    // Empty cells are placed at -100, -100, outside the window, so that a position test on them
    // does not match a point in the grid.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(cell(0, i, 0).day, 0);
        EXPECT_EQ(cell(0, i, 0).x, -100);
        EXPECT_EQ(cell(0, i, 0).y, -100);
    }
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(cell(0, i, 6).day, 0) << "row 6 carries no day";
        EXPECT_EQ(cell(0, i, 1).day, 2 + i);
    }
    // Every day drawn once, each text at its cell.
    int drawnDays = 0;
    // Counts the texts that stand on a day's cell. A number drawn twice raises the sum above 30
    // and a missing one lowers it, while header and weekday labels match no cell.
    for (const TextRecord* t : texts()) {
        for (int k = 1; k <= 30; ++k) {
            const DayCell* c = cellOfDay(0, k);
            if (c != nullptr && t->x == c->x && t->y == c->y) {
                ++drawnDays;
            }
        }
    }
    EXPECT_EQ(drawnDays, 30);
}

// The space keeps the digits of both kinds of number in line within a column. The window size
// differs from the fixture's 480 x 170, so the text bounds can only pass if they come from the
// inputs.
TEST_F(PaintPlanTest, DayNumbersBelowTenHaveALeadingSpaceAndTextsReachTheWindowEdges) {
    settings.nummondisp = 1;
    item.view = viewOf(2008, 3);
    inputs.windowWidth = 455;
    inputs.windowHeight = 190;
    paint();
    EXPECT_EQ(show(dayDrawing(0, 5).text->text), " 5");
    EXPECT_EQ(show(dayDrawing(0, 10).text->text), "10");
    for (const TextRecord* t : texts()) {
        EXPECT_EQ(t->right, 455);
        EXPECT_EQ(t->bottom, 190);
    }
}

// November 2008 plus two months crosses the year, so both the month and the year recorded with
// each grid have to move on.
TEST_F(PaintPlanTest, MonthsFollowEachOtherWithTheirDatesRecorded) {
    settings.nummondisp = 3;
    item.view = viewOf(2008, 11);
    paint();
    EXPECT_EQ(item.monthDates[0].year, 2008);
    EXPECT_EQ(item.monthDates[0].month, 11);
    EXPECT_EQ(item.monthDates[1].month, 12);
    EXPECT_EQ(item.monthDates[2].year, 2009);
    EXPECT_EQ(item.monthDates[2].month, 1);
    // 1 January 2009 was a Thursday.
    EXPECT_EQ(cell(2, 4, 0).day, 1);
    // The view itself has not moved.
    EXPECT_EQ(item.view.firstMonth, 11);
}

TEST_F(PaintPlanTest, SundayThatIsANationalHolidayGetsBothShapesAndTheHolidayColour) {
    // 4 May 2008, Greenery Day, was a Sunday.
    useDistinctColours(settings);
    // The country selects the rules by which holidays are computed, and no holiday is stored for
    // this test.
    settings.hdcountry = HolidayCountryJapan;
    settings.nummondisp = 1;
    item.view = viewOf(2008, 5);
    paint();
    DayDrawing d = dayDrawing(0, 4);
    // The order in the plan is the order of drawing: the holiday shape comes later and lies over
    // the Sunday one. The text takes only one colour, and the holiday's wins over Sunday's.
    EXPECT_EQ(d.shapes, (std::vector<DayKind>{DayKind::Sunday, DayKind::Holiday}));
    EXPECT_EQ(d.records.at(0).colour, darkColour(SunBg));
    EXPECT_EQ(d.records.at(1).colour, darkColour(HolBg));
    EXPECT_EQ(d.text->colour, darkColour(Holiday));

    // 11 May, an ordinary Sunday; 10 May, a Saturday; 12 May, a Monday.
    EXPECT_EQ(dayDrawing(0, 11).shapes, std::vector<DayKind>{DayKind::Sunday});
    EXPECT_EQ(dayDrawing(0, 11).text->colour, darkColour(Sunday));
    EXPECT_EQ(dayDrawing(0, 10).shapes, std::vector<DayKind>{DayKind::Saturday});
    EXPECT_EQ(dayDrawing(0, 10).records.at(0).colour, darkColour(SatBg));
    EXPECT_EQ(dayDrawing(0, 10).text->colour, darkColour(Saturday));
    // An ordinary weekday has no shape at all, which also shows that the Sunday's shapes in front
    // of it were not carried over.
    EXPECT_TRUE(dayDrawing(0, 12).shapes.empty());
    EXPECT_EQ(dayDrawing(0, 12).text->colour, darkColour(Weekday));
    // 6 May, a substitute holiday on a Tuesday.
    EXPECT_EQ(dayDrawing(0, 6).shapes, std::vector<DayKind>{DayKind::Holiday});
}

// One day that is Sunday, holiday and today at once shows the whole ranking: today's text colour
// wins over the holiday's, and today's shape is drawn last over the other two.
TEST_F(PaintPlanTest, TodayOnAHolidaySundayIsDrawnLastInTodaysColour) {
    useDistinctColours(settings);
    settings.nummondisp = 1;
    item.view = viewOf(2008, 5);
    inputs.today = {2008, 5, 4, 0};
    paint();
    DayDrawing d = dayDrawing(0, 4);
    EXPECT_EQ(d.shapes, (std::vector<DayKind>{DayKind::Sunday, DayKind::Holiday, DayKind::Today}));
    EXPECT_EQ(d.records.at(2).colour, darkColour(TodayBg));
    EXPECT_EQ(d.text->colour, darkColour(Today));
    // Another year's 4 May is not today.
    inputs.today = {2009, 5, 4, 1};
    paint();
    EXPECT_EQ(dayDrawing(0, 4).text->colour, darkColour(Holiday));
}

// The same view is painted twice with only the country changed. 4 July 2008 was a Friday, so once
// the holiday is gone nothing else gives the day a shape or a colour.
TEST_F(PaintPlanTest, UnitedStatesRulesAndNoHolidays) {
    useDistinctColours(settings);
    settings.nummondisp = 1;
    item.view = viewOf(2008, 7);
    settings.hdcountry = HolidayCountryUnitedStates;
    paint();
    EXPECT_EQ(dayDrawing(0, 4).shapes, std::vector<DayKind>{DayKind::Holiday});
    settings.hdcountry = HolidayCountryNone;
    paint();
    EXPECT_TRUE(dayDrawing(0, 4).shapes.empty());
    EXPECT_EQ(dayDrawing(0, 4).text->colour, darkColour(Weekday));
}

// Covers holidays that come from a stored mask and not from rules. Here the holiday shape is drawn
// after today's, the reverse of a holiday found by rule, yet the text keeps today's colour.
TEST_F(PaintPlanTest, TodayThatIsAFileHolidayKeepsTodaysColourUnderTheHolidayShape) {
    useDistinctColours(settings);
    settings.nummondisp = 2;
    settings.hdcountry = HolidayCountryFile2;
    item.view = viewOf(2008, 5);
    CustomHolidayStore stored;
    // Bit k - 1 stands for day k. Bit 30 is set on purpose, because only a month with 31 days can
    // show it.
    stored.mask = (1u << 3) | (1u << 14) | (1u << 30); // 4, 15 and 31
    storeHolidayMonth(stored, 2008, 5);
    inputs.today = {2008, 5, 15, 4};
    paint();
    // Painting reads the mask of every month it shows and creates the keys it lacks.
    EXPECT_TRUE(memoryKeyExists(std::u16string(kItemKeyPath) + u"\\customholiday1\\20086"));
    // The second month shown overwrites the mask held in the item. The mask for May is gone from
    // memory by now, although the plan was drawn with it.
    EXPECT_EQ(item.holidays.mask, 0u); // June, read last
    DayDrawing today = dayDrawing(0, 15);
    EXPECT_EQ(today.shapes, (std::vector<DayKind>{DayKind::Today, DayKind::Holiday}));
    EXPECT_EQ(today.text->colour, darkColour(Today));
    // The file replaces the rules: 4 May (Greenery Day) is a holiday only through its bit, and
    // 5 May (Children's Day) is not one at all.
    EXPECT_EQ(dayDrawing(0, 4).shapes, (std::vector<DayKind>{DayKind::Sunday, DayKind::Holiday}));
    EXPECT_TRUE(dayDrawing(0, 5).shapes.empty());
    EXPECT_EQ(dayDrawing(0, 31).text->colour, darkColour(Holiday));
    // June has no day 31: bit 30 draws nothing there.
    EXPECT_EQ(cellOfDay(1, 31), nullptr);

    // Switches off the background for holidays only: the shape disappears from the 15th, while the
    // 31st keeps the holiday's text colour.
    settings.bkoffho = true;
    paint();
    EXPECT_EQ(dayDrawing(0, 15).shapes, std::vector<DayKind>{DayKind::Today});
    EXPECT_EQ(dayDrawing(0, 31).text->colour, darkColour(Holiday));

    // Other holiday settings never read the store.
    settings.hdcountry = HolidayCountryJapan;
    // Moves to a month that was not shown before, so that a key for it could only come from this
    // paint.
    item.view = viewOf(2008, 7);
    paint();
    EXPECT_FALSE(memoryKeyExists(std::u16string(kItemKeyPath) + u"\\customholiday1\\20087"));
}

// Starts from a day that has three shapes and takes away one kind at a time, then all. The text
// colour must stay today's throughout, because it is chosen from the kind of day and not from the
// shapes drawn.
TEST_F(PaintPlanTest, TheBackgroundSwitchesSuppressOnlyTheirShapes) {
    useDistinctColours(settings);
    settings.nummondisp = 1;
    settings.hdcountry = HolidayCountryJapan;
    item.view = viewOf(2008, 5);
    inputs.today = {2008, 5, 4, 0};
    struct Case {
        bool we, ho, to;
        std::vector<DayKind> shapes;
    };
    const Case cases[] = {
        {true, false, false, {DayKind::Holiday, DayKind::Today}},
        {false, true, false, {DayKind::Sunday, DayKind::Today}},
        {false, false, true, {DayKind::Sunday, DayKind::Holiday}},
        {true, true, true, {}},
    };
    for (const Case& c : cases) {
        settings.bkoffwe = c.we;
        settings.bkoffho = c.ho;
        settings.bkoffto = c.to;
        paint();
        DayDrawing d = dayDrawing(0, 4);
        EXPECT_EQ(d.shapes, c.shapes) << c.we << c.ho << c.to;
        EXPECT_EQ(d.text->colour, darkColour(Today)) << "colours do not depend on the shapes";
    }
}

// Writes a category's day mask for one month as the item stores it, so it must run before the
// paint that should see it. The category becomes a single digit in the key and in the value name,
// and the month is the year followed by an unpadded month: 20083 or 200812.
void storeMask(int category, const char16_t* month, uint32_t mask) {
    std::u16string path = u"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate";
    path += static_cast<char16_t>(u'0' + category);
    path += u"\\";
    path += month;
    std::u16string name = u"cday";
    name += static_cast<char16_t>(u'0' + category);
    name += u"DWORD";
    RegKey key;
    // A fatal assertion leaves only this helper. The calling test would go on, with the failure
    // recorded.
    ASSERT_EQ(regCreateKey(path.c_str(), key), RegStatus::Ok);
    // The value is a DWORD, lowest byte first: 0x80000001 is stored as 1, 0, 0, 0x80.
    const uint8_t bytes[4] = {static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8),
                              static_cast<uint8_t>(mask >> 16), static_cast<uint8_t>(mask >> 24)};
    regSetValue(key, name.c_str(), kRegDword, bytes, 4);
    regCloseKey(key);
}

TEST_F(PaintPlanTest, TheLowestNumberedCategoryThatChangesColourWins) {
    useDistinctColours(settings);
    settings.nummondisp = 1;
    settings.hdcountry = HolidayCountryNone;
    // Dark text colours on white backgrounds, so that each reads where it is drawn.
    for (int n = 0; n < 6; ++n) {
        // The array counts from 0 and the categories from 1, so category 1 gets 0x330001 and
        // category 6 gets 0x330006. The last digit of a colour names its category.
        settings.categories[n].txclr = 0x330000u + static_cast<uint32_t>(n + 1);
        settings.categories[n].bkclr = 0xFFFFFFu;
    }
    // Index 1 is category 2. The number and its On flag are set together so that both say the
    // same.
    settings.categories[1].dontchangecolor = 1;
    settings.categories[1].dontchangecolorOn = true;
    item.view = viewOf(2008, 3);
    // Day 12 carries 1 and 3; day 13 carries 2 (keeping the colour) and 5; day 14 only 2;
    // day 15 (a Saturday) carries 6.
    storeMask(1, u"20083", 1u << 11);
    storeMask(3, u"20083", 1u << 11);
    storeMask(2, u"20083", (1u << 12) | (1u << 13));
    storeMask(5, u"20083", 1u << 12);
    storeMask(6, u"20083", 1u << 14);
    // A day outside March, so that today's colour cannot cover the colour of a category.
    inputs.today = {2008, 4, 1, 2};
    paint();
    EXPECT_EQ(dayDrawing(0, 12).text->colour, 0x330001u);
    // Category 2 is the lower number on the 13th but keeps the text colour, so the choice passes
    // on to 5. On the 14th no other category follows, and the weekday's own colour remains.
    EXPECT_EQ(dayDrawing(0, 13).text->colour, 0x330005u);
    EXPECT_EQ(dayDrawing(0, 14).text->colour, darkColour(Weekday));
    EXPECT_EQ(dayDrawing(0, 15).text->colour, 0x330006u);
    // The tagged Saturday keeps its weekend shape, and the category's background is drawn over it.
    // The category's text colour replaces Saturday's.
    EXPECT_EQ(dayDrawing(0, 15).shapes,
              (std::vector<DayKind>{DayKind::Saturday, DayKind::Category}));
    EXPECT_EQ(dayDrawing(0, 16).text->colour, darkColour(Sunday));
}

// March 2008 with the six categories' backgrounds told apart: category N a square (or its own
// shape) in 0x440000 + N.
class CategoryBackgroundTest : public PaintPlanTest {
  protected:
    // The base set-up comes first, because it empties the registry and makes the estimate that
    // these changes build on. The tests then only add tags and change single categories.
    void SetUp() override {
        PaintPlanTest::SetUp();
        useDistinctColours(settings);
        settings.nummondisp = 1;
        settings.hdcountry = HolidayCountryNone;
        // The general day shape differs from the categories' squares, so a mark drawn in the
        // general shape could not pass for one in its own.
        settings.bkground = DayShapeBrush;
        for (int n = 0; n < 6; ++n) {
            settings.categories[n].bkshape = DayShapeSquare;
            settings.categories[n].bkclr = 0x440000u + static_cast<uint32_t>(n + 1);
        }
        item.view = viewOf(2008, 3);
        inputs.today = {2008, 4, 1, 2};
    }
    // Takes the category's number from 1 to 6 and turns off its background only. Its text colour
    // still applies.
    void backgroundOff(int category) {
        settings.categories[category - 1].offbkcolor = 1;
        settings.categories[category - 1].offbkcolorOn = true;
    }
    // The category shapes of day k, in the order drawn.
    std::vector<int> categoryShapes(int k) const {
        std::vector<int> out;
        for (const ShapeRecord& s : dayDrawing(0, k).records) {
            if (s.kind == DayKind::Category) {
                out.push_back(s.category);
                // Checks the colour on the way, so a record that names the right category but
                // carries another one's colour fails in each test that uses this helper.
                EXPECT_EQ(s.colour, 0x440000u + static_cast<uint32_t>(s.category));
            }
        }
        return out;
    }
};

// The tags of one day are tried from category 1 upwards, and the first with a background is drawn,
// alone. With tags 1 and 4 and the background of 1 switched off, only 4 appears.
TEST_F(CategoryBackgroundTest, TheLowestNumberedTaggedCategoryWithABackgroundIsDrawn) {
    struct Case {
        const char* what;
        std::vector<int> tags;
        std::vector<int> off; // categories whose background is off
        std::vector<int> drawn;
    };
    const Case cases[] = {
        {"one tag", {3}, {}, {3}},
        {"two tags: the lower wins", {5, 2}, {}, {2}},
        {"the lower one's background is off", {1, 4}, {1}, {4}},
        {"every tag's background is off", {2, 6}, {2, 6}, {}},
        {"another category's switch changes nothing", {6}, {1, 2, 3, 4, 5}, {6}},
        {"no tag", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the tags of the case before. Without it the masks would add up, and a lower
        // category from an earlier case would win.
        memoryRegistryReset();
        // The switches live in the settings and not in the registry, so the reset above does not
        // undo them.
        for (int n = 1; n <= 6; ++n) {
            settings.categories[n - 1].offbkcolor = 0;
            settings.categories[n - 1].offbkcolorOn = false;
        }
        for (int n : c.off) {
            backgroundOff(n);
        }
        for (int n : c.tags) {
            storeMask(n, u"20083", 1u << 11); // Wednesday 12 March
        }
        paint();
        EXPECT_EQ(categoryShapes(12), c.drawn);
        EXPECT_TRUE(categoryShapes(13).empty()) << "an untagged neighbour";
    }
}

// Puts the kinds of background on one day to fix their order: weekend, today, file holiday, then
// the mark, then today's frame. The frame is drawn after the mark so that a tagged today can still
// be recognised.
TEST_F(CategoryBackgroundTest, TheMarkIsDrawnOverTheDayKindsShapesWhateverTheirSwitches) {
    // 16 March 2008, a Sunday, is today and a holiday of the file.
    settings.hdcountry = HolidayCountryFile1;
    inputs.today = {2008, 3, 16, 0};
    CustomHolidayStore stored;
    stored.mask = 1u << 15;
    storeHolidayMonth(stored, 2008, 3);
    storeMask(2, u"20083", 1u << 15);
    // Today's frame, two rings on the large screen, goes round the mark.
    paint();
    EXPECT_EQ(dayDrawing(0, 16).shapes,
              (std::vector<DayKind>{DayKind::Sunday, DayKind::Today, DayKind::Holiday,
                                    DayKind::Category, DayKind::Today, DayKind::Today}));
    // With the three background switches on, the mark and the frame still appear. The switches
    // govern the shapes of the day kinds alone.
    settings.bkoffwe = settings.bkoffho = settings.bkoffto = true;
    paint();
    EXPECT_EQ(dayDrawing(0, 16).shapes,
              (std::vector<DayKind>{DayKind::Category, DayKind::Today, DayKind::Today}));
}

TEST_F(CategoryBackgroundTest, TheShapeIsTheCategorysOwnInOneColourForBothThemes) {
    // Category 1 a circle, 2 a brush, 3 a rounded square, 4 no shape at all; bkground is the
    // brush throughout. Tuesday 11 March carries 1, 12 carries 2, 13 carries 3, 14 carries 4.
    settings.categories[0].bkshape = DayShapeCircle;
    settings.categories[1].bkshape = DayShapeBrush;
    settings.categories[2].bkshape = DayShapeRoundedSquare;
    // A code outside the four known shapes, as could stand in the registry. The category then
    // draws nothing, which the last expectation in the loop checks on the 14th.
    settings.categories[3].bkshape = 7;
    storeMask(1, u"20083", 1u << 10);
    storeMask(2, u"20083", 1u << 11);
    storeMask(3, u"20083", 1u << 12);
    storeMask(4, u"20083", 1u << 13);
    // A category has one colour and not a pair, so black and white host text must give the same
    // mark.
    for (uint32_t host : {0x000000u, 0xFFFFFFu}) {
        SCOPED_TRACE(host);
        inputs.todayTextColour = host;
        paint();
        const ItemLayout& layout = item.layout;
        struct Expected {
            int day, category, shapeCode;
        };
        for (const Expected& e : {Expected{11, 1, DayShapeCircle}, Expected{12, 2, DayShapeBrush},
                                  Expected{13, 3, DayShapeRoundedSquare}}) {
            const DayCell* c = cellOfDay(0, e.day);
            ASSERT_NE(c, nullptr);
            // Draws the same cell once more through drawDayShape, with the category's shape as the
            // general one. This gives the expected outline without repeating its arithmetic, and
            // only the colour and the category are compared with fixed values.
            Settings shaped = settings;
            shaped.bkground = e.shapeCode;
            PaintPlan alone;
            drawDayShape(alone, c->x, c->y, true, DayKind::Today, shaped, layout);
            ASSERT_EQ(alone.records.size(), 1u);
            const DayDrawing d = dayDrawing(0, e.day);
            ASSERT_EQ(d.records.size(), 1u) << e.day;
            const ShapeRecord& s = d.records.at(0);
            const ShapeRecord& same = alone.records.at(0).shape;
            EXPECT_EQ(s.category, e.category);
            EXPECT_EQ(s.colour, 0x440000u + static_cast<uint32_t>(e.category));
            EXPECT_EQ(s.figure, same.figure);
            EXPECT_EQ(std::vector<int>({s.left, s.top, s.right, s.bottom}),
                      std::vector<int>({same.left, same.top, same.right, same.bottom}));
            EXPECT_EQ(s.points[3].y, same.points[3].y);
            EXPECT_EQ(s.penWidth, same.penWidth);
            EXPECT_EQ(s.nullBrush, same.nullBrush);
        }
        EXPECT_TRUE(dayDrawing(0, 14).records.empty()) << "a stored shape that is none of the four";
    }
}

// Each month on display has its own masks, read while that month is planned. Three months across a
// year end, each with another day and category, show that no month is drawn with its neighbour's
// marks.
TEST_F(CategoryBackgroundTest, EachMonthShownDrawsTheMarksOfItsOwnMonth) {
    // December 2008 to February 2009 on display, each with marks of its own on days of its own,
    // in categories with backgrounds of their own: the 5th of December carries category 1, the
    // 10th of January category 2 (a circle), the 20th of February category 3 (a rounded square).
    settings.nummondisp = 3;
    item.view = viewOf(2008, 12);
    settings.categories[1].bkshape = DayShapeCircle;
    settings.categories[2].bkshape = DayShapeRoundedSquare;
    for (int n = 0; n < 6; ++n) {
        // Light text on the dark category backgrounds, so that the number contrasts with its mark.
        // The last digit again names the category.
        settings.categories[n].txclr = 0xE0E0E0u + static_cast<uint32_t>(n + 1);
    }
    storeMask(1, u"200812", 1u << 4);
    storeMask(2, u"20091", 1u << 9);
    storeMask(3, u"20092", 1u << 19);
    paint();
    struct Expected {
        int month; // position on display
        int day;
        int category; // 0: none
    };
    // Each of the three days is looked up in each of the three months, so six of the nine rows
    // expect no mark and would catch a mask used for the wrong month.
    const Expected expected[] = {
        {0, 5, 1},  {0, 10, 0}, {0, 20, 0}, {1, 5, 0},  {1, 10, 2},
        {1, 20, 0}, {2, 5, 0},  {2, 10, 0}, {2, 20, 3},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(::testing::Message() << "month " << e.month << ", day " << e.day);
        const DayDrawing d = dayDrawing(e.month, e.day);
        std::vector<int> categories;
        for (const ShapeRecord& shape : d.records) {
            if (shape.kind == DayKind::Category) {
                categories.push_back(shape.category);
                EXPECT_EQ(shape.colour, 0x440000u + static_cast<uint32_t>(shape.category));
            }
        }
        EXPECT_EQ(categories, e.category == 0 ? std::vector<int>{} : std::vector<int>{e.category});
        if (e.category != 0) {
            EXPECT_EQ(d.text->colour, 0xE0E0E0u + static_cast<uint32_t>(e.category));
        } else {
            // The distinct dark colours all lie between 0x0000A0 and 0x0000A9, so clearing the
            // lowest byte must leave nothing. A category's text colour would leave 0xE0E000.
            EXPECT_EQ(d.text->colour & 0xFFFF00u, 0x000000u) << "a day kind's own colour";
        }
    }
}

// An unknown shape counts like a background that is switched off: the lower number does not block
// the day, and category 4 is drawn.
TEST_F(CategoryBackgroundTest, ACategoryThatDrawsNothingLeavesTheDayToTheNext) {
    // Wednesday 12 March carries category 2, whose stored shape is none of the four, and
    // category 4, a square.
    settings.categories[1].bkshape = 7;
    storeMask(2, u"20083", 1u << 11);
    storeMask(4, u"20083", 1u << 11);
    paint();
    EXPECT_EQ(categoryShapes(12), std::vector<int>{4});
}

// The ratio is (L1 + 0.05) / (L2 + 0.05), the lighter luminance on top, so the order of the
// arguments does not matter: white on black is 1.05 / 0.05 = 21. Red is the lowest byte of a
// colour here: its luminance of 0.2126 gives 1.05 / 0.2626 = 4.00 against white.
TEST(PaintColours, ContrastOfTwoColoursFromOneToTwentyOne) {
    struct Case {
        uint32_t a, b;
        double ratio;
    };
    const Case cases[] = {
        {0x000000, 0xFFFFFF, 21.0},  {0xFFFFFF, 0x000000, 21.0}, {0x808080, 0x808080, 1.0},
        {0x767676, 0xFFFFFF, 4.54},  {0x0000FF, 0xFFFFFF, 4.00}, // red
        {0x00FF00, 0x000000, 15.30},                             // green
        {0xFF0000, 0xFFFFFF, 8.59},                              // blue
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01) << std::hex << c.a << " " << c.b;
    }
}

// The shipped options with every switch of a category that a user can flip, every day shape,
// in both themes: a marked day's number reads on what lies under it (on the Today background:
// the stand-in host's, at the top and the bottom of the screen), and a marked today still shows
// today's colour last.
class ShippedMarksTest : public PaintPlanTest {
  protected:
    // Loads the options the way a user gets them: the file is parsed, written to the registry in
    // memory and read back as settings. A fatal failure in here keeps the test body from running
    // on half-loaded settings.
    void SetUp() override {
        PaintPlanTest::SetUp();
        std::ifstream in(std::string(MOONLEAF_SOURCE_DIR) + "/resources/moonleaf-options.reg",
                         std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const RegFile options = parseRegFile(text.str());
        ASSERT_TRUE(options.ok) << options.error;
        ASSERT_TRUE(applyRegFile(options));
        loadAllSettingsAtCreation(settings);
        // These two are set after the load, which would otherwise overwrite them. Japan makes 20
        // March a holiday by rule.
        settings.nummondisp = 1;
        settings.hdcountry = HolidayCountryJapan;
        item.view = viewOf(2008, 3);
        // Today is Tuesday 25 March 2008.
        inputs.today = {2008, 3, 25, 2};
    }
};

TEST_F(ShippedMarksTest, AMarkedDayReadsAndTodayStaysTodayWhateverTheSwitches) {
    struct Theme {
        const char* name;
        uint32_t text;
        uint32_t backgrounds[2]; // the stand-in host's Today background, top and bottom
    };
    const Theme themes[] = {
        {"dark text", 0x000000, {0xFFFFFF, 0xF0D8C4}},
        {"light text", 0xFFFFFF, {0x784028, 0x281008}},
    };
    // Wednesday 12, Saturday 15, Sunday 16, the equinox holiday on Thursday 20, today the 25th.
    const int days[] = {12, 15, 16, 20, 25};
    uint32_t mask = 0;
    // One mask tags the five days together, day 12 through bit 11 and day 25 through bit 24.
    for (int day : days) {
        mask |= 1u << (day - 1);
    }
    // A paint writes theme colours into the settings, so each combination starts again from this
    // untouched copy and not from what the last one left behind.
    const Settings shipped = settings;
    int marks = 0;
    for (const Theme& theme : themes) {
        for (int shape : {DayShapeCircle, DayShapeRoundedSquare, DayShapeSquare, DayShapeBrush}) {
            for (int n = 1; n <= kCategoryCount; ++n) {
                for (bool keepColour : {false, true}) {
                    for (bool backgroundOff : {false, true}) {
                        SCOPED_TRACE(::testing::Message()
                                     << theme.name << ", bkground " << shape << ", category " << n
                                     << (keepColour ? ", keeps the text colour" : "")
                                     << (backgroundOff ? ", background off" : ""));
                        memoryRegistryReset();
                        settings = shipped;
                        settings.bkground = shape;
                        CustomDayCategory& c = settings.categories[n - 1];
                        c.dontchangecolor = keepColour ? 1 : 0;
                        c.dontchangecolorOn = keepColour;
                        c.offbkcolor = backgroundOff ? 1 : 0;
                        c.offbkcolorOn = backgroundOff;
                        storeMask(n, u"20083", mask);
                        inputs.todayTextColour = theme.text;
                        paint();
                        for (int day : days) {
                            SCOPED_TRACE(day);
                            const DayDrawing d = dayDrawing(0, day);
                            const ShapeRecord* under = nullptr;
                            bool todayLast = false;
                            for (const ShapeRecord& r : d.records) {
                                // Finds the fill directly under the number. A shape with a null
                                // brush fills nothing, so whatever was drawn before it remains the
                                // ground.
                                under = r.nullBrush ? under : &r;
                                // Today's shape sets the flag, a category's mark clears it and
                                // other kinds leave it as it is. Category then Today ends true,
                                // Today then Category ends false, and a day without shapes stays
                                // false.
                                todayLast = r.kind == DayKind::Today ||
                                            (todayLast && r.kind != DayKind::Category);
                            }
                            if (keepColour && backgroundOff) {
                                // The mark changes nothing: the day keeps the theme's colour.
                                EXPECT_EQ(d.text->colour, theme.text);
                            } else if (under != nullptr) {
                                // Without a filled shape the number stands on the host's
                                // background, which changes from top to bottom, so the branch
                                // after this one tests both ends.
                                EXPECT_GE(contrastRatio(d.text->colour, under->colour),
                                          kReadableContrast)
                                    << std::hex << d.text->colour << " on " << under->colour;
                            } else {
                                for (uint32_t background : theme.backgrounds) {
                                    EXPECT_GE(contrastRatio(d.text->colour, background),
                                              kReadableContrast)
                                        << std::hex << d.text->colour << " on " << background;
                                }
                            }
                            if (day == 25) {
                                EXPECT_TRUE(todayLast) << "today's colour is drawn after the mark";
                            }
                            ++marks;
                        }
                    }
                }
            }
        }
    }
    // Two themes, four shapes, six categories, four switch settings and five days make 960 checks.
    // The count fails if a loop is ever cut short and the checks inside it pass for lack of cases.
    EXPECT_EQ(marks, 2 * 4 * 6 * 4 * 5);
}

// A paint reads the masks of each month it shows and writes them, so 6 categories x 3 months leave
// 18 values behind, zeros included.
TEST_F(PaintPlanTest, EveryDisplayedMonthGetsItsSixMonthKeysWrittenBack) {
    settings.nummondisp = 3;
    item.view = viewOf(2008, 11);
    // Bits 0 and 31. No month has a day for bit 31, yet the mask must be written back whole and
    // not trimmed to the length of the month.
    storeMask(4, u"200812", 0x80000001u);
    paint();
    for (int category = 1; category <= 6; ++category) {
        SCOPED_TRACE(category);
        std::u16string key = u"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate";
        key += static_cast<char16_t>(u'0' + category);
        EXPECT_EQ(memorySubkeys(key),
                  (std::vector<std::u16string>{u"200811", u"200812", u"20091"}));
        for (const char16_t* month : {u"200811", u"200812", u"20091"}) {
            std::u16string name = u"cday";
            name += static_cast<char16_t>(u'0' + category);
            name += u"DWORD";
            const MemoryValue* v = memoryValue(key + u"\\" + month, name);
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->type, kRegDword);
            const bool tagged = category == 4 && std::u16string(month) == u"200812";
            EXPECT_EQ(v->bytes, tagged ? (std::vector<uint8_t>{1, 0, 0, 0x80})
                                       : (std::vector<uint8_t>{0, 0, 0, 0}));
        }
    }
    // What stays in memory belongs to the last month painted.
    for (uint32_t mask : item.marks.masks) {
        EXPECT_EQ(mask, 0u);
    }
}

// Goes from the host's text colour to the variant used: the paint classifies the colour, records
// the result in the item and takes header, text and background colours from the same side.
// 0x7C7C7C and 0x00007D lie just on either side of the limit.
TEST_F(PaintPlanTest, BlackFromTheHostSelectsTheDarkVariants) {
    useDistinctColours(settings);
    settings.nummondisp = 1;
    item.view = viewOf(2008, 3);
    struct Case {
        uint32_t host;
        bool dark;
    };
    for (const Case& c : {Case{0x000000, true}, Case{0xFFFFFF, false}, Case{0x7C7C7C, true},
                          Case{0x00007D, false}}) {
        SCOPED_TRACE(c.host);
        inputs.todayTextColour = c.host;
        paint();
        EXPECT_EQ(item.darkText, c.dark);
        EXPECT_EQ(item.todayTextColour, c.host);
        // Gives the expected colour of a row for the host colour under test, so the checks below
        // are written once for both variants.
        auto expect = [&](Row row) { return c.dark ? darkColour(row) : lightColour(row); };
        EXPECT_EQ(texts()[0]->colour, expect(Header));
        DayDrawing today = dayDrawing(0, 15); // a Saturday
        EXPECT_EQ(today.records.at(0).colour, expect(SatBg));
        EXPECT_EQ(today.records.at(1).colour, expect(TodayBg));
        EXPECT_EQ(today.text->colour, expect(Today));
        EXPECT_EQ(dayDrawing(0, 2).records.at(0).colour, expect(SunBg));
        EXPECT_EQ(dayDrawing(0, 3).text->colour, expect(Weekday));
    }
}

// The use-theme flags are on by default, so a light host colour goes into the light text variants
// in the settings and into the registry. The Sunday background keeps its own default, since the
// host supplies a text colour only.
TEST_F(PaintPlanTest, ThemeColoursFollowTheHostAndAreSaved) {
    settings.nummondisp = 1;
    item.view = viewOf(2008, 3);
    inputs.todayTextColour = 0xEEEEEE;
    paint();
    EXPECT_EQ(settings.hdclrnd, 0xEEEEEEu);
    EXPECT_EQ(dayDrawing(0, 3).text->colour, 0xEEEEEEu);
    EXPECT_EQ(dayDrawing(0, 2).records.at(0).colour, kDefaultSubkclrnd);
    const MemoryValue* saved = memoryValue(kItemKeyPath, u"hdclrnd");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->bytes, (std::vector<uint8_t>{0xEE, 0xEE, 0xEE, 0}));
    // The save during a paint writes the stored font size, not the one raised for realvga.
    settings.realvga = true;
    settings.fonts = 6;
    paint();
    const MemoryValue* fonts = memoryValue(kItemKeyPath, u"fonts");
    ASSERT_NE(fonts, nullptr);
    // The font size is stored as text, so 6 is the character followed by its terminating zero and
    // not a DWORD.
    EXPECT_EQ(fonts->bytes, (std::vector<uint8_t>{'6', 0}));
    EXPECT_EQ(settings.fonts, 6);
}

struct HeaderCase {
    const char* name;
    int width, height, fonts;
    bool realvga;
    // The measured width is given for each row, because the header is positioned within a month
    // whose width depends on it.
    int uilang, charWidth, month;
    // Taken from the left edge of the grid, so the alignment of the month as a whole does not
    // enter into it.
    int dx; // header x - x0
    const char* text;
};

const HeaderCase kHeaders[] = {
    {"English May 2008, fonts 6", 480, 640, 6, false, 1, 7, 5, 35, "May, 2008"},
    {"English February, fonts 8", 480, 640, 8, false, 1, 9, 2, 19, "February, 2008"},
    {"English November, fonts 7", 480, 640, 7, false, 1, 8, 11, 14, "November, 2008"},
    {"English September, realvga s 9", 480, 640, 6, true, 1, 5, 9, 7, "September, 2008"},
    {"English March, small, fonts 5", 240, 320, 5, false, 1, 3, 3, 23, "March, 2008"},
    {"English June, small, fonts 8", 240, 320, 8, false, 1, 5, 6, 31, "June, 2008"},
    {"English July, small, realvga s 9", 240, 320, 6, true, 1, 5, 7, 40, "July, 2008"},
    {"Japanese", 480, 640, 5, false, 2, 6, 5, 27, "2008 <U+24180> 5 <U+26376>"},
    {"language file without a file: year first", 480, 640, 5, false, 3, 6, 12, 7, "2008 December"},
};

// Compares the header's text together with its place, since both depend on the language and the
// font. Japanese puts the year first with its own signs, and a uilang of 3 without a file falls
// back to English month names behind the year.
TEST_F(PaintPlanTest, HeaderTextAndPositionByLanguage) {
    for (const HeaderCase& c : kHeaders) {
        SCOPED_TRACE(c.name);
        settings = Settings{};
        settings.fonts = c.fonts;
        settings.realvga = c.realvga;
        settings.uilang = c.uilang;
        settings.nummondisp = 1;
        item = ItemState{};
        // Must follow the font settings above, because the estimate made here decides the grid's
        // left edge.
        screen(c.width, c.height);
        inputs.charWidth = c.charWidth;
        item.view = viewOf(2008, c.month);
        paint();
        const TextRecord* header = texts()[0];
        EXPECT_EQ(header->x - item.layout.gridLeft, c.dx);
        EXPECT_EQ(header->y, item.layout.gridTop);
        EXPECT_EQ(show(header->text), c.text);
    }
}

// Uses one set of file texts and changes it between paints. The inputs hold a pointer to it, so
// each paint sees the latest change without a new assignment.
TEST_F(PaintPlanTest, LanguageFileTextsAndTheirOrder) {
    settings.uilang = 3;
    settings.nummondisp = 1;
    item.view = viewOf(2008, 12);
    UiTexts file;
    applyLanguageText(file, u"Month12=\"Dezember\"\nShortSunday=\"So\"\nShortSaturday=\"\"");
    inputs.texts = &file;
    paint();
    EXPECT_EQ(show(texts()[0]->text), "Dezember 2008");
    EXPECT_EQ(show(texts()[1]->text), "So");
    // Index 7 is the Saturday label. A text given as empty in the file stays empty and is not
    // replaced by a default.
    EXPECT_EQ(show(texts()[7]->text), "");
    // The value 2 puts the year in front of the month. Without an entry in the file the month came
    // first.
    file.monthYearOrder = 2;
    paint();
    EXPECT_EQ(show(texts()[0]->text), "2008 Dezember");
    // The longest month name fits the header's text record.
    std::fill_n(file.monthNames[11], kMonthNameCapacity - 1, u'x');
    paint();
    // One place of the buffer is left for the terminating zero, so capacity - 1 letters is the
    // longest name, and the year and space in front of it must fit as well.
    EXPECT_EQ(show(texts()[0]->text), "2008 " + std::string(kMonthNameCapacity - 1, 'x'));
    // Any other uilang draws no header but still the weekday row from the file's texts.
    settings.uilang = 7;
    paint();
    // Without a header the first text is already the Sunday label, so the fixed indices used with
    // a header do not apply here.
    EXPECT_EQ(show(texts()[0]->text), "So");
}

// The labels move with the week start and their colours must move along: with Monday first, Sunday
// is in column 6 and Saturday in column 5.
TEST_F(PaintPlanTest, WeekdayRowByLanguageAndWeekStartWithItsColours) {
    useDistinctColours(settings);
    settings.nummondisp = 1;
    item.view = viewOf(2008, 3);
    struct Case {
        int uilang;
        bool smonday;
        std::vector<std::string> labels;
        int sundayColumn, saturdayColumn;
    };
    const Case cases[] = {
        {1, false, {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}, 0, 6},
        {1, true, {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"}, 6, 5},
        {2,
         false,
         {"<U+26085>", "<U+26376>", "<U+28779>", "<U+27700>", "<U+26408>", "<U+37329>",
          "<U+22303>"},
         0,
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.uilang << c.smonday);
        settings.uilang = c.uilang;
        settings.smonday = c.smonday;
        paint();
        const std::vector<const TextRecord*> t = texts();
        for (int i = 0; i < 7; ++i) {
            // Index 0 is the header, so the label of column i is at 1 + i.
            const TextRecord* label = t[1 + i];
            EXPECT_EQ(show(label->text), c.labels[i]);
            EXPECT_EQ(label->x, item.layout.gridLeft + i * 18);
            EXPECT_EQ(label->y, item.layout.gridTop + 16 + 2);
            // Chosen by the day a column stands for, not by the column's number, as column 0 is a
            // Sunday in two of the cases and a Monday in the other.
            const Row row = i == c.sundayColumn     ? Sunday
                            : i == c.saturdayColumn ? Saturday
                                                    : Weekday;
            EXPECT_EQ(label->colour, darkColour(row));
            // Within its column: the cell of 18 less the clearance to the next label.
            EXPECT_EQ(label->fitWidth, 16);
        }
        // Day numbers are drawn as wide as the font makes them.
        for (size_t i = 8; i < t.size(); ++i) {
            EXPECT_EQ(t[i]->fitWidth, 0) << show(t[i]->text);
        }
    }
}

// Loops and tables use the clamped count, so 5 behaves like 3 and ends with May. Going down to
// fewer months must also clear the cells of those no longer shown, or a tap there could still find
// a day.
TEST_F(PaintPlanTest, MonthCountsOutsideOneToThreeStayInsideTheTables) {
    item.view = viewOf(2008, 3);
    settings.nummondisp = 5;
    paint();
    EXPECT_EQ(item.monthDates[2].month, 5);
    EXPECT_NE(cellOfDay(2, 31), nullptr);
    EXPECT_EQ(item.layout.gridLeft, 32) << "placed as three months";

    // One month after three: the cells of the months no longer shown are emptied.
    settings.nummondisp = 1;
    paint();
    EXPECT_EQ(cellOfDay(1, 1), nullptr);
    EXPECT_EQ(cellOfDay(2, 1), nullptr);

    for (int count : {0, -4}) {
        SCOPED_TRACE(count);
        settings.nummondisp = count;
        // Read before the paint, so the expectation compares the old position with the new one.
        const int dot = item.layout.todayDotX;
        paint();
        EXPECT_TRUE(texts().empty());
        EXPECT_TRUE(records(DrawKind::Shape).empty());
        for (const DayCell& c : item.cells) {
            EXPECT_EQ(c.day, 0);
        }
        EXPECT_EQ(item.layout.todayDotX, dot) << "the centred dot does not depend on the count";
        // The icons do not depend on the months: all four are there even when no header, label or
        // day is drawn.
        EXPECT_EQ(records(DrawKind::Icon).size(), 4u);
    }
    // Without months, left alignment has no dot position: the last one stays, uncentred again.
    settings.aligntype = 1;
    const int dot = item.layout.todayDotX;
    // Painted twice, because a shift applied to the kept position would add up from paint to paint
    // and show in the comparison below.
    paint();
    paint();
    EXPECT_EQ(item.layout.todayDotX, dot);
    EXPECT_EQ(item.layout.gridLeft, 5);
}

// The paint before it matters: it sets the positions that the unknown value then leaves alone. 9
// is none of the alignments 1 to 4.
TEST_F(PaintPlanTest, AnUnknownAlignmentKeepsThePreviousPositions) {
    settings.nummondisp = 1;
    item.view = viewOf(2008, 3);
    paint();
    settings.aligntype = 9;
    paint();
    EXPECT_EQ(item.layout.gridLeft, 168);
    EXPECT_EQ(item.layout.todayDotX, 222);
    EXPECT_EQ(item.layout.previousArrowX, 186);
}

// A row gives the outline for one cell at 100, 50. The names state the effective size s, which is
// the font setting, plus 3 when realvga is on: size 5 becomes 8.
struct ShapeCase {
    const char* name;
    int bkground, fonts;
    bool realvga;
    ShapeFigure figure;
    // The edges follow from x, y, d and h. The square at s 5 has left x - 1 = 99, top y + 1 = 51,
    // right x + d + 3 = 115 and bottom y + h = 66; at s 7 the top is y and the right edge x + d +
    // 5 = 117.
    int left, top, right, bottom; // for x = 100, y = 50, d = 12, h = 16
};

const ShapeCase kShapes[] = {
    {"circle, s 5", 0, 5, false, ShapeFigure::Ellipse, 98, 50, 116, 67},
    {"circle, s 6", 0, 6, false, ShapeFigure::Ellipse, 98, 50, 117, 66},
    {"circle, realvga s 8", 0, 5, true, ShapeFigure::Ellipse, 98, 50, 116, 67},
    {"circle, realvga s 10", 0, 7, true, ShapeFigure::Ellipse, 98, 50, 117, 66},
    {"rounded, s 5", 1, 5, false, ShapeFigure::RoundedRectangle, 99, 51, 115, 66},
    {"rounded, s 8", 1, 8, false, ShapeFigure::RoundedRectangle, 99, 50, 117, 66},
    {"rounded, realvga s 10", 1, 7, true, ShapeFigure::RoundedRectangle, 99, 51, 115, 66},
    {"rounded, realvga s 11", 1, 8, true, ShapeFigure::RoundedRectangle, 99, 51, 115, 66},
    {"rounded, realvga s 9", 1, 6, true, ShapeFigure::RoundedRectangle, 99, 50, 117, 66},
    {"square, s 5", 2, 5, false, ShapeFigure::Rectangle, 99, 51, 115, 66},
    {"square, s 7", 2, 7, false, ShapeFigure::Rectangle, 99, 50, 117, 66},
    {"square, realvga s 8", 2, 5, true, ShapeFigure::Rectangle, 99, 51, 115, 66},
};

// Calls the shape code directly with a layout filled by hand, so the numbers depend neither on a
// screen nor on a font estimate. The outline is made from the digit width and the line height set
// here.
TEST(DayShape, RectanglesOfEveryShapeInBothVariants) {
    ItemLayout layout;
    layout.digitWidth = 12;
    layout.lineHeight = 16;
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.bkground = c.bkground;
        settings.fonts = c.fonts;
        settings.realvga = c.realvga;
        PaintPlan plan;
        drawDayShape(plan, 100, 50, true, DayKind::Today, settings, layout);
        ASSERT_EQ(plan.records.size(), 1u);
        const ShapeRecord& s = plan.records.at(0).shape;
        EXPECT_EQ(plan.records.at(0).kind, DrawKind::Shape);
        EXPECT_EQ(s.figure, c.figure);
        EXPECT_EQ(s.left, c.left);
        EXPECT_EQ(s.top, c.top);
        EXPECT_EQ(s.right, c.right);
        EXPECT_EQ(s.bottom, c.bottom);
        EXPECT_EQ(s.penWidth, 1);
        EXPECT_FALSE(s.nullBrush);
        // The call asks for the dark variant of today, so the colour must be that default and no
        // other kind's.
        EXPECT_EQ(s.colour, kDefaultTdbkclrd);
        if (c.figure == ShapeFigure::RoundedRectangle) {
            // The corner size has a meaning only for the rounded rectangle, so the other figures
            // are not asked about it.
            EXPECT_EQ(s.cornerWidth, 8);
            EXPECT_EQ(s.cornerHeight, 8);
        }
    }
}

// The line runs in a zigzag from x + d + 3 = 115 to x - 1 = 99 and back, from y + 1 down to y + h.
// A line height of 15 instead of 16 moves the last three points up by one and leaves the first
// where it is.
TEST(DayShape, TheBrushIsASixPixelOpenLineThroughFourPoints) {
    struct Case {
        int h;
        PlanPoint points[4];
    };
    const Case cases[] = {
        {16, {{115, 51}, {99, 57}, {115, 59}, {99, 66}}},
        {15, {{115, 51}, {99, 56}, {115, 58}, {99, 65}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        ItemLayout layout;
        layout.digitWidth = 12;
        layout.lineHeight = c.h;
        Settings settings;
        settings.bkground = DayShapeBrush;
        for (bool dark : {true, false}) {
            PaintPlan plan;
            drawDayShape(plan, 100, 50, dark, DayKind::Saturday, settings, layout);
            ASSERT_EQ(plan.records.size(), 1u);
            const ShapeRecord& s = plan.records.at(0).shape;
            EXPECT_EQ(s.figure, ShapeFigure::OpenLine);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(s.points[i].x, c.points[i].x) << i;
                EXPECT_EQ(s.points[i].y, c.points[i].y) << i;
            }
            EXPECT_EQ(s.penWidth, 6);
            // An open line encloses no area, so the wide pen alone makes the brush mark and
            // nothing is filled.
            EXPECT_TRUE(s.nullBrush);
            EXPECT_EQ(s.colour, dark ? kDefaultStbkclrd : kDefaultStbkclrnd);
            EXPECT_EQ(s.kind, DayKind::Saturday);
        }
    }
}

// The valid codes are 0 to 3. The values just above, below and far away must leave the plan empty
// and not fall back to one of the shapes.
TEST(DayShape, ABackgroundThatIsNoShapeDrawsNothing) {
    ItemLayout layout;
    for (int bkground : {4, -1, 99}) {
        Settings settings;
        settings.bkground = bkground;
        PaintPlan plan;
        drawDayShape(plan, 100, 50, true, DayKind::Sunday, settings, layout);
        EXPECT_TRUE(plan.records.empty()) << bkground;
    }
}

// Mixes two sources on purpose: at size 6 the estimate gives a digit width of 2 x 7 = 14, while
// the measured width of 8 would give 16. The right edge must come from 14 and the bottom from the
// measured 21.
TEST_F(PaintPlanTest, ShapesUseTheEstimatedDigitWidthAndTheMeasuredLineHeight) {
    settings.nummondisp = 1;
    settings.bkground = DayShapeSquare;
    settings.fonts = 6;
    // Repeated after the font size has changed; the estimate from the set-up still belongs to the
    // default size.
    screen(480, 640); // d = 14
    inputs.lineHeight = 21;
    inputs.charWidth = 8;
    item.view = viewOf(2008, 3);
    paint();
    const DayCell* c = cellOfDay(0, 2); // a Sunday
    const DayDrawing sunday = dayDrawing(0, 2);
    ASSERT_FALSE(sunday.records.empty());
    const ShapeRecord& s = sunday.records.at(0);
    EXPECT_EQ(s.left, c->x - 1);
    EXPECT_EQ(s.top, c->y);
    EXPECT_EQ(s.right, c->x + 14 + 5);
    EXPECT_EQ(s.bottom, c->y + 21);
    // The row pitch is the measured line height plus 2, so 23, and two pitches for header and
    // labels precede row 0.
    EXPECT_EQ(c->y, item.layout.gridTop + 3 * 23) << "day 2 is in row 1";
}

} // namespace

namespace {

// Compares the count of registry writes around a second, identical paint. A paint that wrote back
// values that had not changed would raise it each time the item is redrawn.
TEST_F(PaintPlanTest, AnUnchangedPaintWritesNothing) {
    settings.nummondisp = 3;
    item.view = viewOf(2008, 3);
    paint();
    // The first paint writes the theme colours (their flags are on) with the main group, and
    // every month's masks.
    for (int month : {3, 4, 5}) {
        char16_t path[96];
        ASSERT_TRUE(monthMarkKeyPath(path, std::size(path), 2, 2008, month));
        ASSERT_NE(memoryValue(path, u"cday2DWORD"), nullptr) << month;
    }
    // Taken after the first paint, whose writes are expected, and before the paint that must add
    // none.
    const uint64_t written = memoryWriteCount();
    paint();
    EXPECT_EQ(memoryWriteCount(), written);

    // A tag writes its one mask; the paint after it writes nothing more.
    bool refreshPending = false;
    // Tags 9 April in category 2 while the marks in memory are those of May, the last month
    // painted. The write has to reach April's key at once, as the next line counts it.
    toggleDayMark(item.marks, refreshPending, 2, 2008, 4, 9);
    EXPECT_EQ(memoryWriteCount(), written + 1);
    paint();
    EXPECT_EQ(memoryWriteCount(), written + 1);
    EXPECT_FALSE(dayCarriesMark(item.marks, 2, 9)); // May, painted last, has no mark
    char16_t april[96];
    ASSERT_TRUE(monthMarkKeyPath(april, std::size(april), 2, 2008, 4));
    // Day 9 is bit 8, which is the lowest bit of the second byte.
    EXPECT_EQ(memoryValue(april, u"cday2DWORD")->bytes, (std::vector<uint8_t>{0, 1, 0, 0}));
}

} // namespace

namespace {

// The screens the item is made for, the square one among them; the host gives the item a window
// as wide as the screen.
struct ItemScreen {
    const char* name;
    int width, height;
};
constexpr ItemScreen kItemScreens[] = {
    {"240x320", 240, 320}, {"320x240", 320, 240}, {"480x640", 480, 640},
    {"640x480", 640, 480}, {"240x240", 240, 240},
};
// The two languages that need no file, so the sweep does not depend on any texts from outside.
constexpr int32_t kLanguages[] = {UiLanguageEnglish, UiLanguageJapanese};
constexpr int32_t kPaintedShapes[] = {DayShapeCircle, DayShapeRoundedSquare, DayShapeSquare,
                                      DayShapeBrush};

// One paint of the item: a screen, a font size, a month count, a language, a week start, an
// alignment (a custom one at x 0), a day shape, and whether three months start with the last.
struct PaintCase {
    // Points into the constant table above, so a case can be copied freely and stays valid.
    const ItemScreen* screen;
    int fonts, months;
    int32_t uilang;
    bool smonday;
    int aligntype;
    int32_t shape;
    bool startlastm;
};

// Every combination of the choices above, counted off digit by digit.
std::vector<PaintCase> everyPaintCase() {
    // Treats n as a number whose digits have a different base for each choice. There are 5 x 4 x 3
    // x 2 x 2 x 4 x 4 x 2 = 7680 combinations, of which 5120 remain after the skipped ones.
    std::vector<PaintCase> cases;
    // The factors must match the bases used below, one for one. A choice that gains a value needs
    // both changed, or combinations are missed or repeated.
    const int count = static_cast<int>(std::size(kItemScreens)) * 4 * 3 * 2 * 2 * 4 * 4 * 2;
    for (int n = 0; n < count; ++n) {
        int rest = n;
        // Takes the lowest digit and shifts the rest down, so the order of the calls decides which
        // digit means what. For n = 7 the screen is 7 % 5 = 2, which is 480x640, the rest 1 gives
        // font size 6, and the remaining choices take their first value.
        auto digit = [&rest](int base) {
            const int d = rest % base;
            rest /= base;
            return d;
        };
        PaintCase c{};
        c.screen = &kItemScreens[digit(static_cast<int>(std::size(kItemScreens)))];
        c.fonts = 5 + digit(4);
        c.months = 1 + digit(3);
        c.uilang = kLanguages[digit(2)];
        c.smonday = digit(2) == 1;
        c.aligntype = 1 + digit(4);
        c.shape = kPaintedShapes[digit(4)];
        c.startlastm = digit(2) == 1;
        if (c.startlastm && c.months != 3) {
            continue; // only three months start with the last one
        }
        cases.push_back(c);
    }
    return cases;
}

// Names all the choices of a case, because thousands of cases share one test and a failure would
// otherwise not say which one it came from.
std::string describe(const PaintCase& c) {
    std::ostringstream out;
    out << c.screen->name << ", fonts " << c.fonts << ", " << c.months << " months, uilang "
        << c.uilang << ", smonday " << c.smonday << ", aligntype " << c.aligntype << ", shape "
        << c.shape << ", startlastm " << c.startlastm;
    return out.str();
}

// The pixels a record can cover, its edges included. A shape's pen is centred on its outline, so
// a pen wider than one pixel reaches half its width beyond the points; a day number covers its
// digit width d; an icon and the other texts are taken from their origin.
struct InkBox {
    // Right and bottom are part of the box. A box ends inside the window when its right edge is at
    // most the window's width less 1.
    int left, top, right, bottom;
};

// Reduces a record to the box used for the window checks. For a text it is the width of two
// digits, whatever the text, so it is meant for day numbers and gives the other texts' left and
// top only.
InkBox inkOf(const DrawRecord& r, const ItemLayout& layout) {
    switch (r.kind) {
    case DrawKind::Icon:
        return {r.x, r.y, r.x, r.y};
    case DrawKind::Text:
        return {r.text.x, r.text.y, r.text.x + layout.digitWidth, r.text.y + layout.lineHeight};
    case DrawKind::Shape:
        break;
    }
    const ShapeRecord& s = r.shape;
    InkBox box{s.left, s.top, s.right, s.bottom};
    if (s.figure == ShapeFigure::OpenLine) {
        // An open line is described by its points and not by the four edges, so the box starts at
        // the first point and grows to take in the others.
        box = {s.points[0].x, s.points[0].y, s.points[0].x, s.points[0].y};
        for (const PlanPoint& p : s.points) {
            box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
                   std::max(box.bottom, p.y)};
        }
    }
    // Whole-number division gives 0 for a pen of 1 and 3 for the brush's pen of 6. A brush mark
    // between 99 and 115 therefore covers 96 to 118.
    const int half = s.penWidth / 2;
    return {box.left - half, box.top - half, box.right + half, box.bottom + half};
}

// The 15th of April 2008, every day of March to June 2008 tagged by category 1 in the day
// shape of the case, so that each day draws its mark and today its frame.
class GridInsideTheWindowTest : public PaintPlanTest {
  protected:
    static constexpr LocalDate kToday{2008, 4, 15, 2};

    // The order counts: the font size must be set before the estimate, the settings before the
    // view is reset to today, and the tags stored before the paint reads them.
    void paintCase(const PaintCase& c) {
        memoryRegistryReset();
        settings = Settings{};
        settings.fonts = c.fonts;
        settings.nummondisp = c.months;
        settings.uilang = c.uilang;
        settings.smonday = c.smonday;
        settings.aligntype = c.aligntype;
        // The leftmost custom position in either orientation, where a mark reaching left of its
        // number would be cut off first.
        settings.caledispxv = settings.caledispxh = 0;
        settings.bkground = c.shape;
        settings.categories[0].bkshape = c.shape;
        settings.startlastm = c.startlastm;
        // Depending on startlastm three months begin in March or in April, so these four months
        // cover what can be on display.
        for (const char16_t* month : {u"20083", u"20084", u"20085", u"20086"}) {
            // Bits 0 to 30, one for each day of the longest month.
            storeMask(1, month, 0x7FFFFFFFu);
        }
        item = ItemState{};
        screen(c.screen->width, c.screen->height);
        resetToToday(item.view, settings, kToday);
        inputs.windowWidth = c.screen->width;
        inputs.windowHeight = item.layout.itemHeight;
        inputs.today = kToday;
        // The measured metrics equal the estimate here, so the second paint places the grid from
        // the same width.
        inputs.lineHeight = item.layout.lineHeight;
        inputs.charWidth = item.layout.charWidth;
        paint();
    }

    void expectNothingLeftOfOrAboveTheWindow() const {
        for (const DrawRecord& r : plan.records) {
            const InkBox ink = inkOf(r, item.layout);
            // Only the left and the top are tested for the whole plan, because later months may
            // run off at the right. The pointer difference gives the record's index in the
            // message.
            EXPECT_GE(ink.left, 0) << "record " << (&r - plan.records.data()) << " of kind "
                                   << static_cast<int>(r.kind);
            EXPECT_GE(ink.top, 0) << "record " << (&r - plan.records.data()) << " of kind "
                                  << static_cast<int>(r.kind);
        }
    }

    // Finds which position shows today's month, as startlastm moves it from the first to the
    // second, and then requires each of its days to end inside the right edge.
    void expectTodaysMonthWhole() const {
        int todays = -1;
        for (int m = 0; m < displayedMonthCount(settings.nummondisp); ++m) {
            if (item.monthDates[m].year == kToday.year &&
                item.monthDates[m].month == kToday.month) {
                todays = m;
            }
        }
        ASSERT_GE(todays, 0) << "today's month is on display";
        for (int k = 1; k <= 30; ++k) {
            const DayDrawing day = dayDrawing(todays, k);
            // The case tags each day, so a day without a shape means the mark was lost. Stopping
            // here also keeps the edge check from passing on an empty list.
            ASSERT_FALSE(day.records.empty()) << "day " << k << " carries its mark";
            for (const ShapeRecord& shape : day.records) {
                // The helper works on whole draw records, so the shape is wrapped in one again.
                DrawRecord record;
                record.kind = DrawKind::Shape;
                record.shape = shape;
                EXPECT_LE(inkOf(record, item.layout).right, inputs.windowWidth - 1) << "day " << k;
            }
        }
    }

    // Closes the circle between painting and tapping: the paint records the cells in the item, and
    // a tap at the middle of a number must lead back to that day with its own month and year.
    void expectEachPaintedDayTapsAsItself() const {
        const ItemLayout& layout = item.layout;
        for (int m = 0; m < displayedMonthCount(settings.nummondisp); ++m) {
            for (int i = 0; i < kGridColumns; ++i) {
                for (int r = 0; r < kGridRows; ++r) {
                    const DayCell& painted = cell(m, i, r);
                    const int x = painted.x + layout.digitWidth / 2;
                    const int y = painted.y + layout.lineHeight / 2;
                    // Tested before the tap. An empty cell lies off the window, and a point past
                    // the right edge could not be tapped by a user.
                    if (painted.day == 0 || x >= inputs.windowWidth) {
                        continue; // no day, or one cut off at the right
                    }
                    const TapDecision tap = decideTap(item, settings, x, y);
                    EXPECT_EQ(tap.target, TapTarget::DayNumber) << "at " << x << ", " << y;
                    EXPECT_EQ(tap.day.year, item.monthDates[m].year);
                    EXPECT_EQ(tap.day.month, item.monthDates[m].month);
                    EXPECT_EQ(tap.day.day, painted.day) << "at " << x << ", " << y;
                }
            }
        }
    }
};

// Paints each case twice and checks both results, since the second placement starts from other
// values in the layout than the first. Whether today's month is whole is asked after the first
// paint only.
TEST_F(GridInsideTheWindowTest, NothingLeftOfOrAboveTheWindowTodaysMonthWholeAndTapsOnTheirDay) {
    for (const PaintCase& c : everyPaintCase()) {
        SCOPED_TRACE(describe(c));
        paintCase(c);
        expectNothingLeftOfOrAboveTheWindow();
        expectTodaysMonthWhole();
        expectEachPaintedDayTapsAsItself();
        // A second paint places from the width the first one measured.
        paint();
        expectNothingLeftOfOrAboveTheWindow();
        expectEachPaintedDayTapsAsItself();
        // Without this return one mistake could be reported for thousands of cases. The trace
        // already names the case that failed.
        if (HasFailure()) {
            return; // the first case that fails tells the whole story
        }
    }
}

} // namespace
