// The item of the shell library linked into a test program, created in a recording host and
// painted as the host paints it, and where that paint put the calendar.
#pragma once

#include "wine_support.h"

#include <string>

struct LinkedItem {
    RecordingHost host;
    HWND window = nullptr;
    TODAYLISTITEM listItem{};
};

// Attaches the library state of the test program, creates the item from the options in the
// registry and makes it as wide as the screen. False when the window cannot be made.
bool openLinkedItem(LinkedItem& linked);
// The first displayed month becomes the given one, as if today were its first day.
void showFirstMonth(int year, int month);
// A refresh query, then a paint of the whole window.
void paintLinkedItem(LinkedItem& linked);
void closeLinkedItem(LinkedItem& linked);

// What of the last paint lies outside the screen's columns 0 .. screenWidth - 1: the calendar
// icon, the visible parts of the today dot and the arrows, and every drawn day of the displayed
// months with the widest day background around its number; also a displayed month with fewer
// than 28 days drawn. Empty when everything lies inside.
std::string paintedOutsideScreen(int screenWidth);
