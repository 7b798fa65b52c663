/*
 * Turns a client point into a decision and carries none of it out. decideTap splits the item at
 * the lower edge of the icon row: below it findTappedDay searches the day cells, otherwise the
 * arrows, the today dot and the icon square are tried in that order. holdOpensDayMenu asks
 * decideTap too, so holds and taps agree on what counts as a control.
 */
#include "item/taps.h"

#include "item/month_view.h"

#include <algorithm>

namespace {

// Strictly between start and start + extent: a tap on the left or top edge misses.
bool strictlyWithin(int64_t value, int64_t start, int64_t extent) {
    return start < value && value < start + extent;
}

bool inIconRow(const ItemLayout& layout, int x, int y, int left, int width) {
    return strictlyWithin(x, left, width) && strictlyWithin(y, layout.iconY, kIconRowHeight);
}

} // namespace

bool findTappedDay(const ItemState& item, const Settings& settings, int x, int y, TappedDay& day) {
    // The leftmost pixel column matches no day, wherever the cells lie.
    if (x == 0) {
        return false;
    }
    // The added pixel makes up for the excluded left edge: with digitWidth 14 and a cell at 20, x
    // from 21 to 34 hits.
    const int64_t width = int64_t{item.layout.digitWidth} + 1;
    const int64_t height = int64_t{item.layout.lineHeight} + 1;
    const int months = displayedMonthCount(settings.nummondisp);
    for (int m = 0; m < months; ++m) {
        for (int i = 0; i < kGridColumns; ++i) {
            for (int r = 0; r < kGridRows; ++r) {
                const DayCell& cell = item.cells[dayCellIndex(m, i, r)];
                if (cell.day == 0) {
                    continue; // an empty cell
                }
                if (strictlyWithin(x, cell.x, width) && strictlyWithin(y, cell.y, height)) {
                    day = {item.monthDates[m].year, item.monthDates[m].month, cell.day};
                    return true;
                }
            }
        }
    }
    return false;
}

bool inAppointmentHeader(const ItemLayout& layout, const Settings& settings, int x, int y) {
    // Equal width and height count as portrait.
    const bool portrait = layout.usableWidth <= layout.screenHeight;
    const int64_t left = portrait ? settings.yoteidispxv : settings.yoteidispxh;
    const int64_t top = portrait ? settings.yoteidispyv : settings.yoteidispyh;
    // Both ends belong to the area: with left 10 and charWidth 6, x from 10 to 100 is inside.
    const int64_t right = left + 15 * int64_t{layout.charWidth};
    const int64_t bottom = top + layout.lineHeight + 2;
    return left <= x && x <= right && top <= y && y <= bottom;
}

TapDecision decideTap(const ItemState& item, const Settings& settings, int x, int y) {
    const ItemLayout& layout = item.layout;
    TapDecision decision;
    // A miss here leaves the target at Nothing; the icon tests are not tried for a point below the
    // row.
    if (y > layout.iconY + kIconRowHeight) {
        // The calendar area below the icon row.
        if (findTappedDay(item, settings, x, y, decision.day)) {
            decision.target = TapTarget::DayNumber;
            decision.startOnTappedDay = settings.link == TapActionOpenScheduler;
        }
    } else if (!settings.jiconoff &&
               inIconRow(layout, x, y, layout.previousArrowX, layout.arrowWidth)) {
        decision.target = TapTarget::PreviousArrow;
    } else if (!settings.jiconoff &&
               inIconRow(layout, x, y, layout.nextArrowX, layout.arrowWidth)) {
        decision.target = TapTarget::NextArrow;
    } else if (!settings.jiconoff && strictlyWithin(x, layout.todayDotX, layout.dotWidth) &&
               strictlyWithin(y, layout.iconY, kDotHeight)) {
        decision.target = TapTarget::TodayDot;
    } else if (x < layout.iconSize && y < layout.iconSize) {
        // The calendar icon's square opens the menu whether or not the icon is drawn.
        decision.target = TapTarget::IconSquare;
    }
    decision.repaint = decision.target == TapTarget::PreviousArrow ||
                       decision.target == TapTarget::NextArrow ||
                       decision.target == TapTarget::TodayDot;
    // Tested apart from the target, so a tap on a day or an icon inside the header area can carry
    // this start as well. It never joins startOnTappedDay, since link holds one value.
    decision.startOnCreationDate =
        settings.link == TapActionAppointments && inAppointmentHeader(layout, settings, x, y);
    return decision;
}

bool holdOpensDayMenu(const ItemState& item, const Settings& settings, int x, int y) {
    switch (decideTap(item, settings, x, y).target) {
    case TapTarget::PreviousArrow:
    case TapTarget::NextArrow:
    case TapTarget::TodayDot:
    case TapTarget::IconSquare:
        return false;
    case TapTarget::Nothing:
    case TapTarget::DayNumber:
        return true;
    }
    return true;
}

void rememberTappedDay(ItemState& item, const TapDecision& decision) {
    // A tap anywhere else keeps the day chosen before.
    if (decision.target != TapTarget::DayNumber) {
        return;
    }
    item.selected.chosen = true;
    item.selected.year = decision.day.year;
    item.selected.month = decision.day.month;
    item.selected.day = decision.day.day;
}
