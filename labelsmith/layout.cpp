/*
 * Picks one of four fixed sets of metrics from a width and height, and derives row tops, button
 * rectangles and tap hits from it. The functions keep no state: the caller passes the metrics back
 * in each time. hitRow compares a tap with recorded row tops instead of computing them, so
 * recording has to come before hit testing, with the same metrics used for both.
 */
#include "labelsmith/layout.h"

namespace {

// Rows in the order of the index that layoutFor computes: narrow portrait, narrow landscape,
// wide portrait, wide landscape.
// clang-format off
constexpr LayoutMetrics kLayouts[] = {
    {.topMargin = 30, .nameLeft = 10, .buttonLeft = 185, .buttonWidth = 50, .rowHeight = 18, .rowAdvance = 38, .captionRight = 7, .captionDown = 3},
    {.topMargin = 15, .nameLeft = 10, .buttonLeft = 185, .buttonWidth = 50, .rowHeight = 18, .rowAdvance = 31, .captionRight = 7, .captionDown = 3},
    {.topMargin = 60, .nameLeft = 10, .buttonLeft = 360, .buttonWidth = 100, .rowHeight = 36, .rowAdvance = 73, .captionRight = 7, .captionDown = 3},
    {.topMargin = 30, .nameLeft = 10, .buttonLeft = 360, .buttonWidth = 100, .rowHeight = 36, .rowAdvance = 49, .captionRight = 7, .captionDown = 3},
};
// clang-format on

constexpr int layoutIndex(ScreenClass screen, Orientation orientation) {
    // The screen class weighs 2 and the orientation 1, so wide landscape gives 2 + 1 = 3, the last
    // row; the table order must follow these weights.
    return (screen == ScreenClass::Wide ? 2 : 0) + (orientation == Orientation::Landscape ? 1 : 0);
}

static_assert(sizeof kLayouts / sizeof kLayouts[0] == 4, "two screen classes, two orientations");
// Ties the index to the table order: with the two weights swapped, narrow landscape would pick the
// row with margin 60 and the build would stop.
static_assert(kLayouts[layoutIndex(ScreenClass::Narrow, Orientation::Portrait)].topMargin == 30);
static_assert(kLayouts[layoutIndex(ScreenClass::Narrow, Orientation::Landscape)].topMargin == 15);
static_assert(kLayouts[layoutIndex(ScreenClass::Wide, Orientation::Portrait)].topMargin == 60);
static_assert(kLayouts[layoutIndex(ScreenClass::Wide, Orientation::Landscape)].topMargin == 30);
// Every row's buttons stay clear of the next row.
constexpr bool rowsApart() {
    for (const LayoutMetrics& layout : kLayouts) {
        // The 2 is the extra height that buttonOf draws. The tightest layouts are the landscape
        // ones, 20 against 31 and 38 against 49, which leave 11 pixels between buttons.
        if (layout.rowHeight + 2 >= layout.rowAdvance) {
            return false;
        }
    }
    return true;
}
static_assert(rowsApart());

} // namespace

ScreenClass screenClassOf(int32_t width) {
    return width >= kWideScreenWidth ? ScreenClass::Wide : ScreenClass::Narrow;
}

Orientation orientationOf(int32_t width, int32_t height) {
    return width > height ? Orientation::Landscape : Orientation::Portrait;
}

const LayoutMetrics& layoutFor(int32_t width, int32_t height) {
    return kLayouts[layoutIndex(screenClassOf(width), orientationOf(width, height))];
}

int32_t rowTop(const LayoutMetrics& layout, int k) {
    // k counts from 1, so row 1 sits at the margin itself; row 3 in narrow portrait is at 30 + 2 *
    // 38 = 106.
    return layout.topMargin + (k - 1) * layout.rowAdvance;
}

// In narrow portrait a top of 30 gives a button from (185, 30) to (235, 50), with its caption at
// (192, 33).
ButtonPlacement buttonOf(const LayoutMetrics& layout, int32_t top) {
    return {layout.buttonLeft,
            top,
            layout.buttonLeft + layout.buttonWidth,
            top + layout.rowHeight + 2,
            layout.buttonLeft + layout.captionRight,
            top + layout.captionDown};
}

int hitRow(const LayoutMetrics& layout, const RecordedRows& rows, int32_t x, int32_t y) {
    if (x < layout.buttonLeft || x > layout.buttonLeft + layout.buttonWidth) {
        return 0;
    }
    for (int k = 1; k <= kLabelsmithRows; ++k) {
        const int32_t top = rows.top[k - 1];
        // A narrow row recorded at 30 takes y from 30 to 48. Tops painted with one layout are
        // rowAdvance apart, more than rowHeight, so at most one row matches.
        if (y >= top && y <= top + layout.rowHeight) {
            return k;
        }
    }
    return 0;
}
