/*
 * Follows one press through its StylusPress: pending falls once the press moves away, is abandoned
 * or becomes a hold, and held later tells liftIsTap to refuse the lift.
 */
#include "item/press.h"

namespace {

bool beyond(int64_t value, int64_t origin, int64_t tolerance) {
    const int64_t distance = value > origin ? value - origin : origin - value;
    // The distance must exceed the tolerance: with a press at 100 and tolerance 4, 104 is still in
    // place and 105 is beyond.
    return distance > (tolerance < 0 ? -tolerance : tolerance);
}

} // namespace

void beginPress(StylusPress& press, int32_t x, int32_t y) {
    press = {true, false, x, y};
}

bool pressMovedAway(StylusPress& press, int32_t x, int32_t y, int32_t toleranceX,
                    int32_t toleranceY) {
    if (!press.pending || (!beyond(x, press.x, toleranceX) && !beyond(y, press.y, toleranceY))) {
        return false;
    }
    press.pending = false;
    return true;
}

bool pressHeld(StylusPress& press) {
    if (!press.pending) {
        return false;
    }
    press.pending = false;
    press.held = true;
    return true;
}

void abandonPress(StylusPress& press) {
    press.pending = false;
}

void dayMenuClosed(StylusPress& press, bool liftToCome) {
    // While the lift is due, held stays set for liftIsTap, which clears it.
    if (!liftToCome) {
        press = {};
    }
}

bool liftIsTap(StylusPress& press, bool onItem) {
    const bool tap = !press.held && onItem;
    press = {};
    return tap;
}
