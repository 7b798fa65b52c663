#include "item/paint_plan.h"

#include "calendar/bounded_text.h"
#include "calendar/month_walk.h"
#include "item/month_view.h"
#include "settings/custom_holidays.h"
#include "settings/day_marks.h"
#include "settings/holiday_choice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace {

// Sunday to Saturday.
constexpr const char16_t* kJapaneseWeekdays[7] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
constexpr const char16_t* kEnglishWeekdays[7] = {u"Su", u"Mo", u"Tu", u"We", u"Th", u"Fr", u"Sa"};

// The English header adjustment A(M) = factor x c + pixels, January to December.
struct Adjustment {
    int factor;
    int pixels;
};
// With c = 8, February moves the header by 1 * 8 + 10 = 18 pixels and May by 5 * 8 = 40.
constexpr Adjustment kLargeScreenAdjustment[12] = {{3, 0}, {1, 10}, {4, 0}, {4, 0}, {5, 0}, {5, 0},
                                                   {5, 0}, {3, 0},  {1, 0}, {2, 0}, {1, 5}, {1, 5}};
constexpr Adjustment kSmallScreenAdjustment[12] = {{3, 0}, {1, 0}, {4, 0}, {4, 0}, {5, 0}, {5, 0},
                                                   {5, 0}, {3, 0}, {1, 0}, {2, 0}, {1, 0}, {1, 0}};

// The small-screen English base offset B(M, s), January to December, for s = 5, 6, 7, 8; any
// other s takes the first column.
constexpr int kSmallScreenBase[12][4] = {
    {-8, -8, -8, -12}, {-4, -4, -4, -6},  {-6, -8, -6, -12}, {-6, -6, -6, -11},
    {-7, -9, -8, -13}, {-8, -9, -9, -16}, {-7, -8, -8, -15}, {-4, -6, -5, -9},
    {-7, -6, -6, -11}, {-5, -4, -4, -9},  {-5, -4, -4, -9},  {-5, -4, -4, -9},
};

// Pixels between the left edge of the English header text and the header x, before A(M).
constexpr int kEnglishHeaderShift = 20;
constexpr int kLanguageFileHeaderShift = 20;

constexpr int kCalendarIconX = 2;
constexpr int kCalendarIconY = 0;
constexpr int kArrowSpacing = 10; // between an arrow and the today dot
constexpr int kMinimumIconY = 4;  // a custom y never puts the icon row higher
constexpr int kRoundedCorner = 8; // corner ellipse of the rounded square
constexpr int kBrushPenWidth = 6; // the brush stroke

// The colour pairs of a day kind: dark variant, other variant.
struct ColourPair {
    // Pointers to members, so one table entry names a setting and colourOf reads its current value
    // at each paint.
    uint32_t Settings::*dark;
    uint32_t Settings::*notDark;
};
// drawDayShape indexes this table with the numeric value of DayKind, so the rows must stay in the
// order of that enumeration.
constexpr ColourPair kBackgroundColours[] = {
    {&Settings::subkclrd, &Settings::subkclrnd}, // Sunday
    {&Settings::stbkclrd, &Settings::stbkclrnd}, // Saturday
    {&Settings::hlbkclrd, &Settings::hlbkclrnd}, // Holiday
    {&Settings::tdbkclrd, &Settings::tdbkclrnd}, // Today
};
constexpr ColourPair kHeaderColour = {&Settings::hdclrd, &Settings::hdclrnd};
constexpr ColourPair kWeekdayColour = {&Settings::wdclrd, &Settings::wdclrnd};
constexpr ColourPair kSaturdayColour = {&Settings::stclrd, &Settings::stclrnd};
constexpr ColourPair kSundayColour = {&Settings::suclrd, &Settings::suclrnd};
constexpr ColourPair kHolidayColour = {&Settings::hlclrd, &Settings::hlclrnd};
constexpr ColourPair kTodayColour = {&Settings::tdclrd, &Settings::tdclrnd};

uint32_t colourOf(const Settings& settings, const ColourPair& pair, bool dark) {
    return dark ? settings.*pair.dark : settings.*pair.notDark;
}

// The text box runs from the given origin to the window's right and bottom edges, not just to the
// cell's. The result refers to the record inside the plan; callers fill in its text before they
// add another record.
DrawRecord& addText(PaintPlan& plan, int32_t x, int32_t y, uint32_t colour,
                    const PaintInputs& inputs) {
    DrawRecord& record = plan.records.emplace_back();
    record.kind = DrawKind::Text;
    record.text.x = x;
    record.text.y = y;
    record.text.right = inputs.windowWidth;
    record.text.bottom = inputs.windowHeight;
    record.text.colour = colour;
    return record;
}

void addIcon(PaintPlan& plan, PlanIcon icon, int32_t x, int32_t y) {
    DrawRecord& record = plan.records.emplace_back();
    record.kind = DrawKind::Icon;
    record.icon = icon;
    record.x = x;
    record.y = y;
}

// The first variant belongs to stored font size 5, which is s = 8 with realvga on. The squares
// pass rounded as true, the plain one included, and with realvga also use it for s = 10 and 11.
bool usesFirstShapeVariant(const Settings& settings, bool rounded) {
    int s = effectiveFontSize(settings);
    if (!settings.realvga) {
        return s == 5;
    }
    return s == 8 || (rounded && (s == 10 || s == 11));
}

// The figure of a DayShape code behind the number at (x, y), with d the estimated digit width
// and h the measured line height, appended in the colour the record already holds. A code that
// is none of the four shapes appends nothing.
void appendShape(PaintPlan& plan, ShapeRecord shape, int32_t shapeCode, int32_t x, int32_t y,
                 const Settings& settings, const ItemLayout& layout) {
    const int d = layout.digitWidth;
    const int h = layout.lineHeight;
    switch (shapeCode) {
    case DayShapeCircle:
        shape.figure = ShapeFigure::Ellipse;
        shape.left = x - 2;
        shape.top = y;
        if (usesFirstShapeVariant(settings, false)) {
            shape.right = x + d + 4;
            shape.bottom = y + h + 1;
        } else {
            shape.right = x + d + 5;
            shape.bottom = y + h;
        }
        break;
    case DayShapeRoundedSquare:
    case DayShapeSquare:
        if (shapeCode == DayShapeRoundedSquare) {
            shape.figure = ShapeFigure::RoundedRectangle;
            shape.cornerWidth = kRoundedCorner;
            shape.cornerHeight = kRoundedCorner;
        } else {
            shape.figure = ShapeFigure::Rectangle;
        }
        shape.left = x - 1;
        shape.bottom = y + h;
        if (usesFirstShapeVariant(settings, true)) {
            shape.top = y + 1;
            shape.right = x + d + 3;
        } else {
            shape.top = y;
            shape.right = x + d + 5;
        }
        break;
    case DayShapeBrush:
        shape.figure = ShapeFigure::OpenLine;
        shape.points[0] = {x + d + 3, y + 1};
        shape.points[1] = {x - 1, y + h / 2 - 1};
        shape.points[2] = {x + d + 3, y + h / 2 + 1};
        shape.points[3] = {x - 1, y + h};
        shape.penWidth = kBrushPenWidth;
        shape.nullBrush = true;
        break;
    default:
        return;
    }
    DrawRecord& record = plan.records.emplace_back();
    record.kind = DrawKind::Shape;
    record.shape = shape;
}

// The grid never starts left of the side margin, where left alignment starts it: the Sunday
// column's shapes reach a few pixels left of their numbers, and months wider than the usable
// width (three on the small screens, or at sizes 7 and 8 on the large ones) run off at the
// right, as the months dialog warns they may, rather than cutting off the first month's first
// columns.
int keptInsideOnTheLeft(int gridLeft) {
    return std::max(gridLeft, kSideMargin);
}

// Horizontal placement: grid left x0 and the today dot x from the character width in effect
// before the paint measures its font. A case the table does not have keeps the position.
void placeHorizontally(ItemLayout& layout, const Settings& settings, int months, bool landscape) {
    const int cell = kCellSpacing + 2 * layout.charWidth;
    const int monthWidth = 7 * cell;
    const int w = layout.usableWidth;
    const int n = months;

    // Dot x for left-aligned months starting at x0, before centring.
    auto dotFromLeft = [&](int x0, int& dot) {
        switch (n) {
        case 1:
            dot = x0 + monthWidth / 2;
            return true;
        case 2:
            dot = x0 + monthWidth + 10;
            return true;
        case 3:
            dot = x0 + (3 * monthWidth) / 2 + 10;
            return true;
        default:
            return false;
        }
    };

    switch (settings.aligntype) {
    case 1:
    case 4: {
        if (settings.aligntype == 1) {
            layout.gridLeft = kSideMargin;
        } else {
            layout.gridLeft = keptInsideOnTheLeft(
                placedPosition(landscape ? settings.caledispxh : settings.caledispxv));
        }
        int dot = 0;
        if (dotFromLeft(layout.gridLeft, dot)) {
            layout.todayDotX = dot - layout.dotWidth / 2;
        }
        break;
    }
    case 2: {
        layout.todayDotX = w / 2 - layout.dotWidth / 2;
        const int dot = layout.todayDotX;
        bool placed = true;
        switch (n) {
        case 1:
            layout.gridLeft = dot - monthWidth / 2;
            break;
        case 2:
            layout.gridLeft = dot - monthWidth - 5;
            break;
        case 3:
            layout.gridLeft = dot - monthWidth / 2 - monthWidth - 10;
            break;
        default:
            placed = false;
            break;
        }
        if (placed) {
            layout.gridLeft = keptInsideOnTheLeft(layout.gridLeft + cell / 2);
        }
        break;
    }
    case 3: {
        bool placed = true;
        switch (n) {
        case 1:
            layout.gridLeft = w - kSideMargin - monthWidth;
            layout.todayDotX = w - monthWidth / 2 - 5 - layout.dotWidth / 2;
            break;
        case 2:
            layout.gridLeft = w - 2 * (monthWidth + 5) - 5;
            layout.todayDotX = w - 5 - monthWidth - 5 - layout.dotWidth / 2;
            break;
        case 3:
            layout.gridLeft = w - 5 - 3 * monthWidth - 20;
            layout.todayDotX = w - (3 * monthWidth) / 2 - 5 - 10 - layout.dotWidth / 2;
            break;
        default:
            placed = false;
            break;
        }
        if (placed) {
            layout.gridLeft = keptInsideOnTheLeft(layout.gridLeft);
        }
        break;
    }
    default:
        break;
    }
    layout.previousArrowX = layout.todayDotX - layout.arrowWidth - kArrowSpacing;
    layout.nextArrowX = layout.todayDotX + layout.dotWidth + kArrowSpacing;
}

void placeVertically(ItemLayout& layout, const Settings& settings, bool landscape) {
    if (settings.aligntypey == 1) {
        // Gives the same 5 or 23 as estimateMetrics, so the grid fits the estimated item height.
        // The icon row's space is given up only when both icon settings are off.
        layout.gridTop = settings.jiconoff && settings.ciconoff
                             ? kTopMargin
                             : kRowGap + kTopMargin + kIconRowHeight;
        layout.iconY = kTopMargin;
        return;
    }
    layout.gridTop = placedPosition(landscape ? settings.caledispyh : settings.caledispyv);
    // The icons sit above a custom grid. With gridTop = 10 on a large screen, 10 - 20 = -10 is
    // raised to 4; the grid itself does not move.
    layout.iconY = layout.gridTop - (layout.smallScreen ? 16 : 20);
    if (layout.iconY < kMinimumIconY) {
        layout.iconY = kMinimumIconY;
    }
}

// The month header at y0, x from the grid left, by uilang; none for another uilang.
void addHeader(PaintPlan& plan, const ItemLayout& layout, const Settings& settings,
               const UiTexts& texts, const MonthFacts& month, int32_t x0, uint32_t colour,
               const PaintInputs& inputs) {
    const int headerX = x0 + layout.headerOffset;
    const int c = layout.charWidth;
    const int s = effectiveFontSize(settings);
    // The English and language-file headers index 12-entry tables and draw nothing for a month
    // outside 1-12. The Japanese header prints the bare number and needs no table, so index 0 is
    // never used for an unknown month.
    const bool knownMonth = month.month >= 1 && month.month <= 12;
    const int index = knownMonth ? month.month - 1 : 0;
    switch (settings.uilang) {
    case UiLanguageJapanese: {
        TextRecord& text = addText(plan, headerX, layout.gridTop, colour, inputs).text;
        formatText(text.text, kPlanTextCapacity, u"%d 年 %d 月", {}, {month.year, month.month});
        break;
    }
    case UiLanguageEnglish: {
        if (!knownMonth) {
            return;
        }
        int x = 0;
        if (!layout.smallScreen) {
            const Adjustment& a = kLargeScreenAdjustment[index];
            // For January with headerX = 121 and c = 8, the text starts at 121 - 20 + 24 = 125.
            // Sizes 6 and 9 start one character width further left.
            x = headerX - kEnglishHeaderShift + a.factor * c + a.pixels;
            if (s == 6 || s == 9) {
                x -= c;
            }
        } else {
            const Adjustment& a = kSmallScreenAdjustment[index];
            // Sizes 6, 7 and 8 take columns 1, 2 and 3; size 5 and any other take column 0. For
            // December with s = 7 and c = 4, x is headerX - 4 - 4 + 4, so headerX - 4.
            const int column = s >= 6 && s <= 8 ? s - 5 : 0;
            x = headerX - c + kSmallScreenBase[index][column] + a.factor * c + a.pixels;
        }
        TextRecord& text = addText(plan, x, layout.gridTop, colour, inputs).text;
        formatText(text.text, kPlanTextCapacity, u"%s, %d", {builtInUiTexts().monthNames[index]},
                   {month.year});
        break;
    }
    case UiLanguageFile: {
        if (!knownMonth) {
            return;
        }
        TextRecord& text =
            addText(plan, headerX - kLanguageFileHeaderShift, layout.gridTop, colour, inputs).text;
        // Names and numbers are passed in separate lists, so the same arguments serve both orders.
        // Order 1 puts the month first, any other value the year.
        formatText(text.text, kPlanTextCapacity, texts.monthYearOrder == 1 ? u"%s %d" : u"%d %s",
                   {texts.monthNames[index]}, {month.year});
        break;
    }
    default:
        break;
    }
}

// The month grid of the cursor's month: day k at column (lead + k - 1) mod 7, row
// (lead + k - 1) div 7, Sunday or Monday first. Row 6 stays empty.
void fillMonthGrid(int (&grid)[kGridColumns][kGridRows], const MonthFacts& month, bool smonday) {
    // The double remainder also brings a negative weekday into 0-6: -1 becomes 6.
    const int firstWeekday = ((month.firstWeekday % 7) + 7) % 7;
    // With at most 31 days and a lead of at most 6, the highest position is 6 + 30 = 36, which is
    // column 1 of row 5. A larger count could run past the grid.
    const int dayCount = month.dayCount < 0 ? 0 : month.dayCount > 31 ? 31 : month.dayCount;
    // With Monday first, a month starting on Sunday (0) gets a lead of 6 and one starting on
    // Monday (1) gets 0.
    const int lead = smonday ? (firstWeekday + 6) % 7 : firstWeekday;
    for (int i = 0; i < kGridColumns; ++i) {
        for (int r = 0; r < kGridRows; ++r) {
            grid[i][r] = 0;
        }
    }
    for (int k = 1; k <= dayCount; ++k) {
        // With a lead of 3, day 10 is at position 12: column 5 of row 1.
        grid[(lead + k - 1) % 7][(lead + k - 1) / 7] = k;
    }
}

int sundayColumn(const Settings& settings) {
    return settings.smonday ? 6 : 0;
}

int saturdayColumn(const Settings& settings) {
    return settings.smonday ? 5 : 6;
}

// The six category masks of the month read and written back, and its file-holiday mask read
// while hdcountry takes the holidays from a file.
void readMonthMarks(PaintedMonth& painted, ItemState& item, const Settings& settings) {
    const MonthFacts& month = painted.facts;
    loadMonthMarks(item.marks, month.year, month.month);
    for (int category = 1; category <= kCategoryCount; ++category) {
        storeMonthMark(item.marks, category, month.year, month.month);
        // item.marks holds one month at a time, and the next displayed month overwrites it. The
        // copy keeps this month's masks for planDays, which runs after all months have been
        // loaded.
        painted.marks[category - 1] = item.marks.masks[category - 1];
    }
    // A zero mask means no file holidays, so nothing from an earlier month shows when hdcountry
    // uses no file.
    painted.fileHolidays = 0;
    if (usesHolidayFile(settings.hdcountry)) {
        loadHolidayMonth(item.holidays, month.year, month.month);
        painted.fileHolidays = item.holidays.mask;
    }
}

// The DayCell records of month position m: every day's text origin from the paint's own h and
// c, every empty cell at (-100, -100).
void recordDayCells(ItemState& item, const Settings& settings, const MonthFacts& month, int m,
                    int32_t x0) {
    const ItemLayout& layout = item.layout;
    const int h = layout.lineHeight;
    const int cell = kCellSpacing + 2 * layout.charWidth;
    int grid[kGridColumns][kGridRows];
    fillMonthGrid(grid, month, settings.smonday);
    for (int r = 0; r < kGridRows; ++r) {
        // Two lines are skipped for the header and the weekday row. With gridTop = 23 and h = 23
        // the first week is at 23 + 2 * 25 = 73.
        const int y = layout.gridTop + (r + 2) * (h + kRowGap);
        for (int i = 0; i < kGridColumns; ++i) {
            const int k = grid[i][r];
            // A default DayCell is the empty cell, so each paint also clears positions that held a
            // day in the month shown before.
            item.cells[dayCellIndex(m, i, r)] = k == 0 ? DayCell{} : DayCell{k, x0 + i * cell, y};
        }
    }
}

// The weekday row at y0 + h + 2, one label per column in the colour of its day kind, each within
// its column.
void planWeekdayRow(PaintPlan& plan, const ItemState& item, const Settings& settings,
                    const UiTexts& texts, const PaintInputs& inputs, bool dark, int32_t x0) {
    const ItemLayout& layout = item.layout;
    const int cell = kCellSpacing + 2 * layout.charWidth;
    for (int i = 0; i < kGridColumns; ++i) {
        const int weekday = settings.smonday ? (i + 1) % 7 : i;
        const char16_t* label = nullptr;
        if (settings.uilang == UiLanguageJapanese) {
            label = kJapaneseWeekdays[weekday];
        } else if (settings.uilang == UiLanguageEnglish) {
            label = kEnglishWeekdays[weekday];
        } else {
            label = texts.shortWeekdayNames[weekday];
        }
        const ColourPair& pair = i == sundayColumn(settings)     ? kSundayColour
                                 : i == saturdayColumn(settings) ? kSaturdayColour
                                                                 : kWeekdayColour;
        TextRecord& text =
            addText(plan, x0 + i * cell, layout.gridTop + layout.lineHeight + kRowGap,
                    colourOf(settings, pair, dark), inputs)
                .text;
        formatText(text.text, kPlanTextCapacity, u"%s", {label}, {});
        // Two letters such as "We" run wider than two average characters, and the cell is
        // measured in those: a label never reaches into the next column.
        text.fitWidth = std::max(1, cell - kLabelClearance);
    }
}

// The colour that a day's number is drawn on: the last filled shape drawn for the day since
// firstRecord, or else the Today background, taken as white under a dark Today text and black
// under a light one.
uint32_t colourUnderNumber(const PaintPlan& plan, size_t firstRecord, bool dark) {
    uint32_t under = dark ? 0xFFFFFFu : 0x000000u;
    for (size_t r = firstRecord; r < plan.records.size(); ++r) {
        const ShapeRecord& shape = plan.records[r].shape;
        if (plan.records[r].kind == DrawKind::Shape && !shape.nullBrush) {
            under = shape.colour;
        }
    }
    return under;
}

// The colour of a marked day's number: the one the day kinds and the categories give it, where it
// reads on what lies under it; otherwise the first that does of the marking category's text
// colour (made for its background) and the day kind's own colour; otherwise black or white,
// whichever reads better.
uint32_t readableMarkedColour(uint32_t colour, uint32_t own, int marked, uint32_t under,
                              const Settings& settings) {
    const uint32_t candidates[3] = {colour,
                                    marked != 0 ? settings.categories[marked - 1].txclr : own, own};
    for (uint32_t candidate : candidates) {
        if (contrastRatio(candidate, under) >= kReadableContrast) {
            return candidate;
        }
    }
    return contrastRatio(0x000000u, under) >= contrastRatio(0xFFFFFFu, under) ? 0x000000u
                                                                              : 0xFFFFFFu;
}

// The day numbers of month position m at the cells recorded for it, each after its background
// shapes: Sunday or Saturday, national holiday, today, file holiday, and last the background of
// the custom-day category that tags it.
void planDays(PaintPlan& plan, const ItemState& item, const Settings& settings,
              const PaintInputs& inputs, bool dark, const PaintedMonth& painted, int m) {
    const ItemLayout& layout = item.layout;
    const MonthFacts& month = painted.facts;
    for (int r = 0; r < kGridRows; ++r) {
        for (int i = 0; i < kGridColumns; ++i) {
            const DayCell& cell = item.cells[dayCellIndex(m, i, r)];
            const int k = cell.day;
            if (k == 0) {
                continue;
            }
            const int x = cell.x;
            const int y = cell.y;
            const size_t firstRecord = plan.records.size();
            const bool sunday = i == sundayColumn(settings);
            const bool saturday = i == saturdayColumn(settings);
            if (sunday && !settings.bkoffwe) {
                drawDayShape(plan, x, y, dark, DayKind::Sunday, settings, layout);
            } else if (saturday && !settings.bkoffwe) {
                drawDayShape(plan, x, y, dark, DayKind::Saturday, settings, layout);
            }
            bool holiday = isRuleHoliday(settings.hdcountry, month, k);
            if (holiday && !settings.bkoffho) {
                drawDayShape(plan, x, y, dark, DayKind::Holiday, settings, layout);
            }
            const bool today = k == inputs.today.day && month.year == inputs.today.year &&
                               month.month == inputs.today.month;
            if (today && !settings.bkoffto) {
                drawDayShape(plan, x, y, dark, DayKind::Today, settings, layout);
            }
            if (usesHolidayFile(settings.hdcountry) &&
                (painted.fileHolidays >> (k - 1) & 1u) != 0) {
                holiday = true;
                if (!settings.bkoffho) {
                    drawDayShape(plan, x, y, dark, DayKind::Holiday, settings, layout);
                }
            }
            // The mark the user set goes over the shapes of the day's kinds, as its text colour
            // goes over theirs; on today a frame in today's colour keeps today in sight.
            const int marked = backgroundCategory(painted.marks, k, settings);
            drawCategoryShape(plan, x, y, marked, settings, layout);
            if (today && marked != 0) {
                drawTodayFrame(plan, x, y, dark, marked, settings, layout);
            }

            const ColourPair& pair = today      ? kTodayColour
                                     : holiday  ? kHolidayColour
                                     : sunday   ? kSundayColour
                                     : saturday ? kSaturdayColour
                                                : kWeekdayColour;
            const uint32_t own = colourOf(settings, pair, dark);
            uint32_t colour = own;
            int coloured = 0; // the category whose text colour the number takes
            for (int category = kCategoryCount; category >= 1; --category) {
                const CustomDayCategory& c = settings.categories[category - 1];
                if ((painted.marks[category - 1] >> (k - 1) & 1u) != 0 && !c.dontchangecolorOn) {
                    colour = c.txclr;
                    coloured = category;
                }
            }
            if (marked != 0 || coloured != 0) {
                colour = readableMarkedColour(colour, own, marked,
                                              colourUnderNumber(plan, firstRecord, dark), settings);
            }
            TextRecord& text = addText(plan, x, y, colour, inputs).text;
            formatText(text.text, kPlanTextCapacity, k < 10 ? u" %d" : u"%d", {}, {k});
        }
    }
}

} // namespace

// The range is symmetric, so a stored position may also lie left of or above the window's origin,
// up to the limit.
int32_t placedPosition(int32_t stored) {
    return std::clamp(stored, -kPlacementLimit, kPlacementLimit);
}

// Converts points to pixels, rounding to the nearest: size 7 at 96 dots per inch is 9.33, so 9,
// and the result is -9. In a Windows font request, a negative height means the character height
// without internal leading.
int32_t paintFontHeight(int32_t dpiY, int32_t fontSize) {
    return -static_cast<int32_t>(
        std::floor(static_cast<double>(dpiY) * static_cast<double>(fontSize) / 72.0 + 0.5));
}

// The colour has red in its low byte, then green, then blue. One component of 125 or more is
// enough to make it not dark, so pure red, 0x0000FF, is not dark.
bool isDarkText(uint32_t todayTextColour) {
    const uint32_t red = todayTextColour & 0xFF;
    const uint32_t green = (todayTextColour >> 8) & 0xFF;
    const uint32_t blue = (todayTextColour >> 16) & 0xFF;
    return red < 125 && green < 125 && blue < 125;
}

// With realvga on the screen class plays no part: a stored size of 7 becomes s = 10 and gives 25.
// Otherwise size 7 gives 21 on a large screen and 20 on a small one.
int headerOffset(const Settings& settings, bool smallScreen) {
    const int s = effectiveFontSize(settings);
    if (settings.realvga) {
        return s == 10 || s == 11 ? 25 : 27;
    }
    if (!smallScreen) {
        return s == 7 ? 21 : s == 8 ? 20 : 27;
    }
    return s == 5 || s == 7 ? 20 : 27;
}

void drawDayShape(PaintPlan& plan, int32_t x, int32_t y, bool dark, DayKind kind,
                  const Settings& settings, const ItemLayout& layout) {
    const auto index = static_cast<std::size_t>(kind);
    if (index >= std::size(kBackgroundColours)) {
        return;
    }
    ShapeRecord shape;
    shape.kind = kind;
    shape.colour = colourOf(settings, kBackgroundColours[index], dark);
    appendShape(plan, shape, settings.bkground, x, y, settings, layout);
}

void drawCategoryShape(PaintPlan& plan, int32_t x, int32_t y, int category,
                       const Settings& settings, const ItemLayout& layout) {
    if (category < 1 || category > kCategoryCount) {
        return;
    }
    const CustomDayCategory& c = settings.categories[category - 1];
    if (c.offbkcolorOn) {
        return;
    }
    ShapeRecord shape;
    shape.kind = DayKind::Category;
    shape.category = category;
    shape.colour = c.bkclr;
    appendShape(plan, shape, c.bkshape, x, y, settings, layout);
}

bool isDayShape(int32_t shapeCode) {
    return shapeCode >= DayShapeCircle && shapeCode <= DayShapeBrush;
}

void drawTodayFrame(PaintPlan& plan, int32_t x, int32_t y, bool dark, int category,
                    const Settings& settings, const ItemLayout& layout) {
    if (category < 1 || category > kCategoryCount) {
        return;
    }
    // The frame follows the mark's outline; a brush stroke has none, so it takes the square.
    const int32_t code = settings.categories[category - 1].bkshape;
    const int32_t outline = code == DayShapeBrush ? DayShapeSquare : code;
    constexpr auto todayRow = static_cast<std::size_t>(DayKind::Today);
    ShapeRecord shape;
    shape.kind = DayKind::Today;
    shape.colour = settings.bkoffto ? colourOf(settings, kTodayColour, dark)
                                    : colourOf(settings, kBackgroundColours[todayRow], dark);
    shape.nullBrush = true;
    const int rings = layout.smallScreen ? 1 : 2;
    for (int ring = 0; ring < rings; ++ring) {
        const size_t before = plan.records.size();
        appendShape(plan, shape, outline, x, y, settings, layout);
        if (plan.records.size() == before) {
            return;
        }
        ShapeRecord& drawn = plan.records.back().shape;
        drawn.left += ring;
        drawn.top += ring;
        drawn.right -= ring;
        drawn.bottom -= ring;
    }
}

double relativeLuminance(uint32_t colour) {
    auto channel = [](uint32_t value) {
        const double c = static_cast<double>(value & 0xFFu) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour) + 0.7152 * channel(colour >> 8) +
           0.0722 * channel(colour >> 16);
}

double contrastRatio(uint32_t a, uint32_t b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int backgroundCategory(const uint32_t (&marks)[kCategoryCount], int day, const Settings& settings) {
    if (day < 1 || day > 31) {
        return 0;
    }
    for (int category = 1; category <= kCategoryCount; ++category) {
        const CustomDayCategory& c = settings.categories[category - 1];
        if ((marks[category - 1] >> (day - 1) & 1u) != 0 && !c.offbkcolorOn &&
            isDayShape(c.bkshape)) {
            return category;
        }
    }
    return 0;
}

// Holds the writes of a paint to the item and the settings, in an order that later steps rely on:
// placement, then colours and measured sizes, then the months.
void applyPaintWrites(PaintFacts& facts, ItemState& item, Settings& settings,
                      const PaintInputs& inputs) {
    ItemLayout& layout = item.layout;
    facts.months = displayedMonthCount(settings.nummondisp);

    // Placement from the character width in effect now, before the paint's font is measured;
    // the month width stays that of this width for the whole paint.
    const bool landscape = layout.screenHeight < layout.usableWidth;
    const int monthWidth = 7 * (kCellSpacing + 2 * layout.charWidth);
    // Landscape is judged against the usable width, not the full one: a 480 by 480 screen has 462
    // usable and counts as portrait, while 640 by 480 counts as landscape.
    placeHorizontally(layout, settings, facts.months, landscape);
    placeVertically(layout, settings, landscape);

    item.todayTextColour = inputs.todayTextColour;
    // Runs before buildPaintPlan, which takes its colours from these settings.
    applyThemeColours(settings, inputs.todayTextColour);

    // Must follow the placement, which needs the earlier width. From here on columns use the
    // measured width: if c goes from 8 to 7, cells are 20 pixels apart while months keep the 154
    // taken above.
    layout.lineHeight = inputs.lineHeight;
    layout.charWidth = inputs.charWidth;
    layout.headerOffset = headerOffset(settings, layout.smallScreen);
    facts.dark = isDarkText(inputs.todayTextColour);
    item.darkText = facts.dark;

    MonthWalk cursor = monthViewCursor(item.view);
    int32_t x0 = layout.gridLeft;
    for (int m = 0; m < facts.months; ++m) {
        PaintedMonth& painted = facts.month[m];
        painted.facts = cursor.facts;
        painted.gridLeft = x0;
        item.monthDates[m] = {cursor.facts.year, cursor.facts.month};
        readMonthMarks(painted, item, settings);
        recordDayCells(item, settings, cursor.facts, m, x0);
        // The step comes last, so the facts, marks and cells of position m all describe the same
        // month. With a gap of 15, a month at x0 = 5 is followed by one at 5 + 154 + 15 = 174.
        walkMonthForward(cursor);
        x0 += monthWidth + layout.monthGap;
    }
    // Months not drawn keep no positions that a tap could hit.
    for (int m = facts.months; m < kMaxMonths; ++m) {
        for (int i = 0; i < kGridColumns; ++i) {
            for (int r = 0; r < kGridRows; ++r) {
                item.cells[dayCellIndex(m, i, r)] = DayCell{};
            }
        }
    }
}

// Takes the item and settings as const and changes only the plan. Clearing it first lets a caller
// reuse one plan for repeated paints.
void buildPaintPlan(PaintPlan& plan, const PaintFacts& facts, const ItemState& item,
                    const Settings& settings, const PaintInputs& inputs) {
    plan.records.clear();
    const ItemLayout& layout = item.layout;
    // Without language texts from the caller, the built-in ones serve, so texts always refers to a
    // valid object.
    const UiTexts& texts = inputs.texts != nullptr ? *inputs.texts : builtInUiTexts();
    if (!settings.ciconoff) {
        addIcon(plan, PlanIcon::Calendar, kCalendarIconX, kCalendarIconY);
    }
    if (!settings.jiconoff) {
        addIcon(plan, PlanIcon::TodayDot, layout.todayDotX, layout.iconY);
        addIcon(plan, PlanIcon::PreviousMonth, layout.previousArrowX, layout.iconY);
        addIcon(plan, PlanIcon::NextMonth, layout.nextArrowX, layout.iconY);
    }
    for (int m = 0; m < facts.months; ++m) {
        const PaintedMonth& painted = facts.month[m];
        addHeader(plan, layout, settings, texts, painted.facts, painted.gridLeft,
                  colourOf(settings, kHeaderColour, facts.dark), inputs);
        planWeekdayRow(plan, item, settings, texts, inputs, facts.dark, painted.gridLeft);
        planDays(plan, item, settings, inputs, facts.dark, painted, m);
    }
}

// The facts live only for this call and link the two passes. The inputs must already hold the line
// height and character width measured for this paint's font.
void planPaint(PaintPlan& plan, ItemState& item, Settings& settings, const PaintInputs& inputs) {
    PaintFacts facts;
    applyPaintWrites(facts, item, settings, inputs);
    buildPaintPlan(plan, facts, item, settings, inputs);
}
