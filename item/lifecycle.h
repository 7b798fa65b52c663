// What the item does between its window's creation and the host's refresh queries.
#pragma once

#include "item/item_state.h"
#include "resources/moonleaf_ids.h"

// Icon resources of the navigation row, by screen class.
struct ItemIconIds {
    int calendar;
    int previousMonth;
    int nextMonth;
    int todayDot;
};
constexpr ItemIconIds kLargeScreenIcons = {IDI_CALENDAR_LARGE, IDI_PREVIOUS_LARGE, IDI_NEXT_LARGE,
                                           IDI_TODAY_LARGE};
constexpr ItemIconIds kSmallScreenIcons = {IDI_CALENDAR_SMALL, IDI_PREVIOUS_SMALL, IDI_NEXT_SMALL,
                                           IDI_TODAY_SMALL};

const ItemIconIds& itemIconIds(int screenWidth);
// Side of the tap square of the calendar icon, by screen class.
int iconTapSize(int screenWidth);
// Icon images are loaded 16 pixels per 96 dots per inch.
int iconLoadSide(int dotsPerInch);

// Creation steps that need no platform: settings in their load order, the provisional icon
// positions and the estimated metrics.
void runItemCreation(ItemState& item, Settings& settings, int screenWidth, int screenHeight,
                     const LocalDate& now);

// Loads again what an earlier load of the settings could not read (the registry refused it), as
// each refresh query and paint does until it is read, so that the user's settings come back
// without the item being created again. When any came back the host is asked to repaint; when the
// main group came back the months start again from today and the user files it chooses are read,
// as at creation. User files that are there but could not be read whole are read again too, and
// groups whose save could not write what the user chose are saved again.
void recoverUnreadSettings(ItemState& item, Settings& settings, const LocalDate& now);
// Whether anything is left for recoverUnreadSettings: a group unread or unsaved, or user files
// unread. While nothing is, a refresh query neither reads the clock nor touches the registry.
bool hasUnrecoveredSettings(const ItemState& item, const Settings& settings);

// The highest item height the item reports.
constexpr int kMaximumItemHeight = 3000;

// The height reported for heighttype 2: heightvalue, kept from the side of the menu's icon square
// (the icon size of the screen) to kMaximumItemHeight, wherever the calendar stands. The stored
// value stays as the user wrote it.
int customItemHeight(const ItemLayout& layout, int32_t heightvalue);

// The host's periodic refresh query. cyp is the host's list-item height, or null when the host
// passed no list item; shellReady is asked only when the answer depends on it, until it has once
// answered yes.
bool answerRefreshQuery(ItemState& item, const Settings& settings, uint32_t* cyp,
                        bool (*shellReady)());
