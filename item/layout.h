// The layout numbers of the item: the screen facts refreshed at every window message and the
// metrics estimated before the item has a device context.
#pragma once

#include "settings/settings.h"

constexpr int kTopMargin = 5;
constexpr int kSideMargin = 5;
constexpr int kRowGap = 2;
constexpr int kCellSpacing = 6;
constexpr int kIconRowHeight = 16;
constexpr int kDotHeight = 16;

struct ItemLayout {
    int screenWidth = 0;
    int screenHeight = 0;
    bool smallScreen = false;
    int rightMargin = 18;
    int usableWidth = 0;
    int arrowWidth = 26;
    int dotWidth = 18;
    int monthGap = 15;
    int iconSize = 32;
    int lineHeight = 0; // h
    int charWidth = 0;  // c
    int digitWidth = 0; // d = 2c, set only by estimateMetrics
    int gridTop = 0;    // y0
    int gridLeft = 0;   // x0
    int todayDotX = 0;
    int previousArrowX = 0;
    int nextArrowX = 0;
    int iconY = 0;
    int headerOffset = 0;
    int itemHeight = 300;
};

// Screen width below this is a QVGA-class (small) screen.
constexpr int kSmallScreenLimit = 325;

// The screen facts taken at the start of every window message. A large screen keeps the arrow
// width, dot width and month gap it had.
void refreshScreenFacts(ItemLayout& layout, int screenWidth, int screenHeight);

// The font size in effect for layout: fonts, plus 3 with realvga on.
int effectiveFontSize(const Settings& settings);

struct MetricsEstimate {
    int lineHeight;
    int charWidth;
};

// The line height and character width of the font-size table for size s.
MetricsEstimate estimatedFontMetrics(int fontSize, bool smallScreen, bool realvga);

// Sets h, c, d, the item height and the default grid top from the settings and screen facts.
void estimateMetrics(ItemLayout& layout, const Settings& settings);
