// What a paint of the item draws, worked out without a device context: an ordered list of plain
// draw records (icons, day shapes, texts) that the GDI painter carries out as they come. A paint
// is two steps: the writes that painting does to the item's state and the registry, which the
// taps and the dialogs read afterwards, and the plan, built only from what the writes left.
#pragma once

#include "calendar/month_walk.h"
#include "calendar/ui_texts.h"
#include "item/item_state.h"
#include "settings/settings.h"

#include <cstdint>
#include <vector>

enum class PlanIcon { Calendar, PreviousMonth, NextMonth, TodayDot };

// What a background shape stands for: a day kind, or the custom-day category that tags the day.
enum class DayKind { Sunday, Saturday, Holiday, Today, Category };

enum class ShapeFigure {
    Ellipse,          // in the rectangle
    RoundedRectangle, // the rectangle with corner ellipses of cornerWidth x cornerHeight
    Rectangle,
    OpenLine, // through the four points
};

struct PlanPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct ShapeRecord {
    DayKind kind = DayKind::Sunday;
    int32_t category = 0; // 1-6 when kind is Category
    ShapeFigure figure = ShapeFigure::Ellipse;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t cornerWidth = 0, cornerHeight = 0;
    PlanPoint points[4];
    uint32_t colour = 0;  // of the pen and, unless nullBrush, of a solid brush
    int32_t penWidth = 1; // a solid pen
    bool nullBrush = false;
};

constexpr int kPlanTextCapacity = 64; // 63 characters and a null

// A text left-aligned at (x, y) in the rectangle from there to (right, bottom), the window's
// width and height. A text with a fit width wider than that many pixels in the paint's font is
// drawn condensed to it, so that it keeps clear of the next column.
struct TextRecord {
    char16_t text[kPlanTextCapacity] = {};
    int32_t x = 0, y = 0;
    int32_t right = 0, bottom = 0;
    uint32_t colour = 0;
    int32_t fitWidth = 0; // 0: as wide as the font makes it
};

// Pixels kept free between a weekday label and the next column.
constexpr int kLabelClearance = 2;

enum class DrawKind { Icon, Shape, Text };

struct DrawRecord {
    DrawKind kind = DrawKind::Icon;
    PlanIcon icon = PlanIcon::Calendar; // an icon at its own size with its upper left at (x, y)
    int32_t x = 0, y = 0;
    ShapeRecord shape;
    TextRecord text;
};

struct PaintPlan {
    std::vector<DrawRecord> records;
};

// What the painter knows when it asks for the plan.
struct PaintInputs {
    int32_t windowWidth = 0; // the item window's width and height: the edges of every text
    int32_t windowHeight = 0;
    LocalDate today; // the clock at this paint
    uint32_t todayTextColour = 0;
    int32_t lineHeight = 0;         // of the paint's font: its height plus its external leading
    int32_t charWidth = 0;          // of the paint's font: its average character width
    const UiTexts* texts = nullptr; // null: the built-in English texts
};

// Height of the paint's font for dpiY pixels per logical inch and font size s:
// -floor(dpiY x s / 72 + 0.5).
int32_t paintFontHeight(int32_t dpiY, int32_t fontSize);

// A stored position (caledispxv .. caledispyh) as placement uses it: kept within a million pixels
// either way, so that no position derived from it overflows; a calendar placed beyond the right or
// bottom edge, or above the top, is still drawn there (the grid's left is then kept at the side
// margin, as every placement keeps it).
constexpr int32_t kPlacementLimit = 1 << 20;
int32_t placedPosition(int32_t stored);

// darkText: red, green and blue of the Today text colour each below 125.
bool isDarkText(uint32_t todayTextColour);

// Distance from a month's grid left to its header text.
int headerOffset(const Settings& settings, bool smallScreen);

// Appends the background shape of one day whose number is drawn at (x, y), in the colour of the
// kind in the variant that dark selects. Nothing for a bkground that is not a shape, or for the
// Category kind, whose shape is the category's own.
void drawDayShape(PaintPlan& plan, int32_t x, int32_t y, bool dark, DayKind kind,
                  const Settings& settings, const ItemLayout& layout);

// Appends the background of custom-day category N (1-6) behind the number at (x, y): the
// category's own shape (cdayNbkshape) in its one colour (cdayNbkclr), whatever the theme, at the
// size of the day shapes. Nothing when the category's background is off or its shape is none of
// the four.
void drawCategoryShape(PaintPlan& plan, int32_t x, int32_t y, int category,
                       const Settings& settings, const ItemLayout& layout);

// Whether a stored shape code is one of the four DayShapes.
bool isDayShape(int32_t shapeCode);

// Appends the frame that keeps today in sight on a day that custom-day category N marks: the
// outline of the category's shape (of the square for a brush stroke), one pixel wide on a small
// screen and two on a large one, in today's background colour, or in today's text colour while
// today's background is off.
void drawTodayFrame(PaintPlan& plan, int32_t x, int32_t y, bool dark, int category,
                    const Settings& settings, const ItemLayout& layout);

// The contrast of two colours as 1 to 21 (relative luminance of the sRGB channels, the lighter
// plus 0.05 over the darker plus 0.05); a number reads from kReadableContrast on.
constexpr double kReadableContrast = 4.5;
double relativeLuminance(uint32_t colour);
double contrastRatio(uint32_t a, uint32_t b);

// The category whose background a day shows: the lowest-numbered one of the six masks' bits for
// day k (1-31) whose background is not off and whose shape is one of the four; 0 for none, so a
// category that would draw nothing leaves the day to the next.
int backgroundCategory(const uint32_t (&marks)[kCategoryCount], int day, const Settings& settings);

// What the paint's writes leave for the plan of one displayed month: its facts, its grid left,
// its six category masks and its file-holiday mask.
struct PaintedMonth {
    MonthFacts facts;
    int32_t gridLeft = 0;
    uint32_t marks[kCategoryCount] = {};
    uint32_t fileHolidays = 0;
};

struct PaintFacts {
    int months = 0;
    bool dark = false; // darkText of this paint
    PaintedMonth month[kMaxMonths];
};

// Everything a paint does to the item's state and the registry, in the paint's order: the icon
// and grid placement from the character width in effect, the Today text colour and the theme
// colours (saved with the main group when a flag is on), the measured line height and
// character width, the header offset, darkText, and per displayed month its date, its six day
// masks read and written back, its file-holiday mask read, and its DayCell records.
void applyPaintWrites(PaintFacts& facts, ItemState& item, Settings& settings,
                      const PaintInputs& inputs);

// The draw records of a paint from what applyPaintWrites left; reads only. The plan is cleared
// first.
void buildPaintPlan(PaintPlan& plan, const PaintFacts& facts, const ItemState& item,
                    const Settings& settings, const PaintInputs& inputs);

// The whole paint: the writes, then the plan.
void planPaint(PaintPlan& plan, ItemState& item, Settings& settings, const PaintInputs& inputs);
