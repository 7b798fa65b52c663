// The GDI painter: carries out the paint plan in the item window's paint context.
#pragma once

#include "item/item_state.h"
#include "item/paint_plan.h"
#include "settings/settings.h"

#include <windows.h>

#include <vector>

// The icons of the navigation row, drawn at the size they were loaded with.
struct PainterIcons {
    HICON calendar = nullptr;
    HICON previousMonth = nullptr;
    HICON nextMonth = nullptr;
    HICON todayDot = nullptr;
};

// Every pen, brush and font the painter makes is counted here when it is made and when it is
// deleted; the handles made during the last paint are kept to show that each one is gone.
struct PainterLedger {
    long created = 0;
    long deleted = 0;
    std::vector<HGDIOBJ> lastPaint;
};
extern PainterLedger g_painterLedger;

// WM_PAINT of the item window: begins painting, makes and measures the font, asks the host for
// its text colour, builds the plan and draws it, deletes the font and ends painting.
void paintItemWindow(HWND window, ItemState& item, Settings& settings, const PainterIcons& icons);

// The paint's font: the stock system font's description at the paint's size for the context's
// dots per inch.
LOGFONTW paintFontDescription(HDC dc, const Settings& settings);

// The plan that the last paint drew.
const PaintPlan& lastPaintPlan();

// Draws a plan into a device context with its font already selected; a text wider than its fit
// width is drawn in a narrowed copy of that font, made and deleted around it.
void drawPaintPlan(HDC dc, const PaintPlan& plan, const PainterIcons& icons);
