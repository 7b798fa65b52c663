// The stylus from press to lift: a press held without moving for the hold time is a hold, which
// opens the day menu; a press lifted before that is a tap. The shell reports the press, the
// moves, the end of the hold time and the lift; these functions decide.
#pragma once

#include <cstdint>

struct StylusPress {
    bool pending = false; // pressed, neither lifted nor moved away nor held yet
    bool held = false;    // the press became a hold: its lift is no tap
    int32_t x = 0;        // the press point in client coordinates
    int32_t y = 0;
};

// WM_LBUTTONDOWN at (x, y): a new press, whatever became of the one before.
void beginPress(StylusPress& press, int32_t x, int32_t y);

// A move with the stylus down: true when it takes a pending press further than the drag
// tolerance (more than toleranceX or toleranceY pixels on either side of the press point), which
// ends its chance of becoming a hold. The lift is still a tap.
bool pressMovedAway(StylusPress& press, int32_t x, int32_t y, int32_t toleranceX,
                    int32_t toleranceY);

// The hold time has passed (or the shell recognised the gesture): true when the press is still
// pending, which makes it a hold.
bool pressHeld(StylusPress& press);

// The press no longer belongs to the item (another window took the stylus): no hold any more.
void abandonPress(StylusPress& press);

// The day menu of a hold has closed, however it closed (an entry chosen, a tap beside it, a key,
// the host). liftToCome: the stylus is still down, so the hold's own lift is on its way and is no
// tap. Otherwise the hold is over: its lift went to the menu or never came (a host may forward
// only lifts), and the next lift is a tap again.
void dayMenuClosed(StylusPress& press, bool liftToCome);

// WM_LBUTTONUP: true when the lift is a tap, that is when no hold came of the press and the
// lift is on the item (onItem false: the item kept the stylus while it left the item window and
// was lifted elsewhere). A lift without a press before it is a tap too, as the host may forward
// only lifts.
bool liftIsTap(StylusPress& press, bool onItem);
