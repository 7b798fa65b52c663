/*
 * Keeps the item's measurements in step with the screen and the font settings. refreshScreenFacts
 * sorts the screen into small or large, and estimateMetrics uses that class to look up a line
 * height and character width for the configured font. From these it derives the item height and
 * grid top, so the screen facts must be fresh before an estimate. Painting later replaces the
 * estimated text sizes with measured ones.
 */
#include "item/layout.h"

#include <cstddef>

void refreshScreenFacts(ItemLayout& layout, int screenWidth, int screenHeight) {
    layout.screenWidth = screenWidth;
    layout.screenHeight = screenHeight;
    layout.smallScreen = screenWidth < kSmallScreenLimit;
    layout.rightMargin = layout.smallScreen ? 16 : 18;
    layout.usableWidth = screenWidth - layout.rightMargin;
    if (layout.smallScreen) {
        layout.arrowWidth = 16;
        layout.dotWidth = 16;
        layout.monthGap = 10;
    }
}

int effectiveFontSize(const Settings& settings) {
    return settings.realvga ? settings.fonts + 3 : settings.fonts;
}

namespace {

struct FontRow {
    int size;
    int lineHeight;
    int charWidth;
};

constexpr FontRow kSmallScreenRows[] = {{5, 8, 3}, {6, 10, 4}, {7, 12, 4}, {8, 13, 5}};
constexpr FontRow kLargeScreenRows[] = {{5, 16, 6}, {6, 19, 7}, {7, 23, 8}, {8, 25, 9}};
constexpr FontRow kRealVgaRows[] = {{8, 13, 5}, {9, 14, 5}, {10, 16, 6}, {11, 18, 7}};

constexpr MetricsEstimate kSmallScreenOther = {1, 1};
constexpr MetricsEstimate kLargeScreenOther = {3, 3};
constexpr MetricsEstimate kRealVgaOther = {3, 3};

// A size without a row gets the tiny fallback: size 9 on a large screen without realvga gives 3
// and 3.
template <std::size_t N>
MetricsEstimate lookup(const FontRow (&rows)[N], int size, MetricsEstimate other) {
    for (const FontRow& row : rows) {
        if (row.size == size) {
            return {row.lineHeight, row.charWidth};
        }
    }
    return other;
}

} // namespace

// realvga is tested first, so its table applies on small screens too.
MetricsEstimate estimatedFontMetrics(int fontSize, bool smallScreen, bool realvga) {
    if (realvga) {
        return lookup(kRealVgaRows, fontSize, kRealVgaOther);
    }
    if (smallScreen) {
        return lookup(kSmallScreenRows, fontSize, kSmallScreenOther);
    }
    return lookup(kLargeScreenRows, fontSize, kLargeScreenOther);
}

void estimateMetrics(ItemLayout& layout, const Settings& settings) {
    MetricsEstimate m =
        estimatedFontMetrics(effectiveFontSize(settings), layout.smallScreen, settings.realvga);
    layout.lineHeight = m.lineHeight;
    layout.charWidth = m.charWidth;
    layout.digitWidth = 2 * m.charWidth;
    if (settings.jiconoff && settings.ciconoff) {
        // No icon row: eight text rows between the two top margins.
        layout.itemHeight = 8 * m.lineHeight + 2 * kTopMargin + 7 * kRowGap;
        layout.gridTop = kTopMargin;
    } else {
        // On a large screen with size 6, h is 19: 16 + 2 * (5 + 4 * 21) = 194. Without the icon
        // row the same font gives 152 + 10 + 14 = 176.
        layout.itemHeight = kIconRowHeight + 2 * (kTopMargin + 4 * (kRowGap + m.lineHeight));
        layout.gridTop = kIconRowHeight + kTopMargin + kRowGap;
    }
}
