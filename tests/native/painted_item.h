// The item as the last paint on a large portrait screen left it, with c = 6: the dot at 222, the
// arrows 10 pixels either side of it, the icons at y = 5, a 32-pixel icon square, December 2008
// to February 2009 on display and no day drawn yet. Tests place the drawn days they need.
#pragma once

#include "item/item_state.h"

inline ItemState paintedLargeItem() {
    ItemState item;
    refreshScreenFacts(item.layout, 480, 640);
    item.layout.charWidth = 6;
    item.layout.digitWidth = 12;
    item.layout.lineHeight = 16;
    item.layout.iconSize = 32;
    item.layout.iconY = 5;
    item.layout.todayDotX = 222;
    item.layout.previousArrowX = 186;
    item.layout.nextArrowX = 250;
    item.monthDates[0] = {2008, 12};
    item.monthDates[1] = {2009, 1};
    item.monthDates[2] = {2009, 2};
    return item;
}
