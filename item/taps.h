// What a tap on the item does, decided from the positions that the last paint recorded.
#pragma once

#include "item/item_state.h"
#include "settings/settings.h"

#include <cstdint>

// The one place of the item that a tap landed on.
enum class TapTarget {
    Nothing,       // calendar area without a day, or the icon row away from every icon
    PreviousArrow, // show the month before
    NextArrow,     // show the month after
    TodayDot,      // back to the current month
    IconSquare,    // open the TapMenu
    DayNumber,     // a drawn day: see TapDecision::day
};

struct TappedDay {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
};

// Everything a tap asks for, in the order the window carries it out: the target's own action
// (navigation, the menu, or starting the scheduler on the tapped day), then the start on the
// creation date for a tap in the appointment header area, then the repaint.
struct TapDecision {
    TapTarget target = TapTarget::Nothing;
    TappedDay day;                    // the tapped day when target is DayNumber
    bool startOnTappedDay = false;    // link 10: the scheduler opens on the tapped day
    bool startOnCreationDate = false; // link 11 and a tap in the appointment header area
    bool repaint = false;             // after navigation only
};

// The first drawn day whose number rectangle strictly contains the point, searched month by
// month (the first nummondisp months), column by column, row by row. Empty cells never match.
bool findTappedDay(const ItemState& item, const Settings& settings, int x, int y, TappedDay& day);

// Whether the point lies in the appointment header area of the orientation in effect; the
// bounds belong to the area.
bool inAppointmentHeader(const ItemLayout& layout, const Settings& settings, int x, int y);

// The tap at client point (x, y), tested against item.layout (icon positions, icon size, d, h,
// c) and item.cells / item.monthDates.
TapDecision decideTap(const ItemState& item, const Settings& settings, int x, int y);

// Whether a press held at client point (x, y) opens the day menu: on day numbers and on the rest
// of the item, but not on the controls (the arrows, the today dot, the icon square), where a
// press held long is still the tap it would have been, at its lift.
bool holdOpensDayMenu(const ItemState& item, const Settings& settings, int x, int y);

// A tap on a day number makes it the day that the category tag commands act on, whatever link
// says about starting the scheduler.
void rememberTappedDay(ItemState& item, const TapDecision& decision);
