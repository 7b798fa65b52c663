// Where labelsmith's main window puts its six rows and their change buttons, and which button a
// tap hits. Coordinates are physical pixels of the client area (the program is high-resolution
// aware, so it picks the wide layout on screens of VGA width itself).
#pragma once

#include <cstdint>

constexpr int kLabelsmithRows = 6; // one row per custom-day category, top to bottom 1 to 6

// One layout: the numbers of one screen class (narrow or wide) in one orientation.
struct LayoutMetrics {
    int32_t topMargin;    // top of row 1
    int32_t nameLeft;     // left edge of the name text
    int32_t buttonLeft;   // left edge of the button
    int32_t buttonWidth;  // width of the button as drawn, and of its tap range (inclusive)
    int32_t rowHeight;    // tap range below the row top (inclusive); the drawn button is 2 taller
    int32_t rowAdvance;   // from one row top to the next
    int32_t captionRight; // the button caption's offset from the button's top-left corner
    int32_t captionDown;
};

enum class ScreenClass { Narrow, Wide };
enum class Orientation { Portrait, Landscape };

// A screen is wide from this width on.
constexpr int32_t kWideScreenWidth = 325;

ScreenClass screenClassOf(int32_t width);
// Landscape when wider than high; a square screen is portrait.
Orientation orientationOf(int32_t width, int32_t height);

// The layout for a screen of width x height pixels.
const LayoutMetrics& layoutFor(int32_t width, int32_t height);

// The top edge of row k (1 to 6).
int32_t rowTop(const LayoutMetrics& layout, int k);

// The rectangle of one row's button as drawn, right and bottom edges excluded, and where its
// caption starts.
struct ButtonPlacement {
    int32_t left, top, right, bottom;
    int32_t captionLeft, captionTop;
};
ButtonPlacement buttonOf(const LayoutMetrics& layout, int32_t top);

// The row tops that the last paint recorded (0 before the first paint).
struct RecordedRows {
    int32_t top[kLabelsmithRows] = {};
};

// The first row (1 to 6) whose button holds the tap: x from the button's left edge to that edge
// plus the button width, y from the recorded row top to that top plus the row height, both
// inclusive. 0 when no button holds it.
int hitRow(const LayoutMetrics& layout, const RecordedRows& rows, int32_t x, int32_t y);
