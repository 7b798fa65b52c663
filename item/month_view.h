// The displayed months: the first of them is held in the MonthView; the ones after it are walked
// to while painting. No operation repaints; the caller asks for that.
#pragma once

#include "calendar/month_walk.h"
#include "item/item_state.h"
#include "settings/settings.h"

// The number of months drawn for nummondisp: at most the three that the tables hold, none for a
// value below 1.
int displayedMonthCount(int32_t nummondisp);

// The month of today (or, whenever three months are drawn and startlastm is on, the month before
// it) becomes the first displayed month. Its weekdays come from today's weekday, not from the date.
void resetToToday(MonthView& view, const Settings& settings, const LocalDate& today);

// One month back: the new month's last day falls on the weekday before the old day 1.
void showPreviousMonth(MonthView& view);

// One month forward: the new day 1 falls on the weekday after the old last day.
void showNextMonth(MonthView& view);

// The cursor that painting walks from: a copy of the first displayed month.
MonthWalk monthViewCursor(const MonthView& view);
