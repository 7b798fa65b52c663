/*
 * Replays scripted stylus sequences against the press functions and checks the answer of each
 * step. A PressCase row is a list of PressSteps run in order on one StylusPress, which carries the
 * whole state, so an expected answer depends on the steps before it and reordering a row changes
 * its meaning. A separate test covers negative tolerances by calling the functions directly.
 */
#include "item/press.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum class Step { Press, Move, HoldTime, Abandon, MenuClosed, Lift };

// Rows fill the fields by position, so a step that needs an answer must write x and y as 0 first.
// Steps without an answer leave it false, and nothing compares it.
struct PressStep {
    Step step;
    int32_t x = 0;
    int32_t y = 0;
    bool answer = false; // what Move, HoldTime and Lift answer
    bool onItem = true;  // Lift: where the stylus is lifted; MenuClosed: the stylus still down
};

struct PressCase {
    const char* what;
    std::vector<PressStep> steps;
};

// The drag tolerance is 4 pixels either side (the desktop's default), the press at (100, 50).
const PressCase kPressCases[] = {
    {"a quick tap", {{Step::Press, 100, 50}, {Step::Lift, 0, 0, true}}},
    {"a lift without a press", {{Step::Lift, 0, 0, true}}},
    {"a hold", {{Step::Press, 100, 50}, {Step::HoldTime, 0, 0, true}, {Step::Lift, 0, 0, false}}},
    {"the hold time of a press already lifted",
     {{Step::Press, 100, 50}, {Step::Lift, 0, 0, true}, {Step::HoldTime, 0, 0, false}}},
    {"a tap after a hold whose lift the menu took",
     {{Step::Press, 100, 50},
      {Step::HoldTime, 0, 0, true},
      {Step::Press, 30, 30},
      {Step::Lift, 0, 0, true}}},
    {"moves within the tolerance",
     {{Step::Press, 100, 50},
      {Step::Move, 104, 46, false},
      {Step::Move, 96, 54, false},
      {Step::HoldTime, 0, 0, true},
      {Step::Lift, 0, 0, false}}},
    {"a move beyond it across",
     {{Step::Press, 100, 50},
      {Step::Move, 105, 50, true},
      {Step::Move, 100, 50, false},
      {Step::HoldTime, 0, 0, false},
      {Step::Lift, 0, 0, true}}},
    {"a move beyond it up",
     {{Step::Press, 100, 50}, {Step::Move, 100, 45, true}, {Step::HoldTime, 0, 0, false}}},
    {"a move beyond it to the left of the window",
     {{Step::Press, 2, 50}, {Step::Move, -3, 50, true}, {Step::Lift, 0, 0, true}}},
    {"a move after the hold",
     {{Step::Press, 100, 50},
      {Step::HoldTime, 0, 0, true},
      {Step::Move, 200, 50, false},
      {Step::Lift, 0, 0, false}}},
    {"another window takes the stylus",
     {{Step::Press, 100, 50},
      {Step::Abandon},
      {Step::HoldTime, 0, 0, false},
      {Step::Lift, 0, 0, true}}},
    {"a lift off the item",
     {{Step::Press, 100, 50},
      {Step::Move, 100, 300, true},
      {Step::Lift, 0, 0, false, false},
      {Step::Press, 100, 50},
      {Step::Lift, 0, 0, true}}},
    {"a hold whose menu took its lift, then a lift-only tap",
     {{Step::Press, 100, 50},
      {Step::HoldTime, 0, 0, true},
      {Step::MenuClosed, 0, 0, false, false},
      {Step::Lift, 0, 0, true}}},
    {"a hold whose menu closed with the stylus still down",
     {{Step::Press, 100, 50},
      {Step::HoldTime, 0, 0, true},
      {Step::MenuClosed, 0, 0, false, true},
      {Step::Lift, 0, 0, false},
      {Step::Lift, 0, 0, true}}},
    {"a second hold time of one press",
     {{Step::Press, 100, 50}, {Step::HoldTime, 0, 0, true}, {Step::HoldTime, 0, 0, false}}},
};

TEST(StylusPress, AHoldIsAPressHeldInPlaceForTheHoldTimeAndItsLiftNoTap) {
    for (const PressCase& c : kPressCases) {
        SCOPED_TRACE(c.what);
        // A new press for each row keeps the state of one row out of the next, and lets the row
        // without a press start from the initial state.
        StylusPress press;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            const PressStep& s = c.steps[i];
            switch (s.step) {
            case Step::Press:
                beginPress(press, s.x, s.y);
                EXPECT_EQ(press.x, s.x);
                EXPECT_EQ(press.y, s.y);
                break;
            case Step::Move:
                // The limit itself still counts as in place: from x = 100, 104 is 4 away and
                // answers false, while 105 is 5 away and answers true. The answer is true once per
                // press, so coming back to 100 afterwards answers false and the hold time then
                // finds no press to hold.
                EXPECT_EQ(pressMovedAway(press, s.x, s.y, 4, 4), s.answer);
                break;
            case Step::HoldTime:
                // Asking also changes the state: after a true answer a second call gives false,
                // and the lift that follows is no tap.
                EXPECT_EQ(pressHeld(press), s.answer);
                break;
            case Step::Abandon:
                abandonPress(press);
                break;
            case Step::MenuClosed:
                // Here onItem says whether the stylus is still down. With false the hold is
                // forgotten and the next lift is a tap; with true one more lift is swallowed
                // before a lift counts as a tap again.
                dayMenuClosed(press, s.onItem);
                break;
            case Step::Lift:
                EXPECT_EQ(liftIsTap(press, s.onItem), s.answer);
                break;
            }
        }
    }
}

// Only the size of the tolerance matters, not its sign: with -3, x = 97 and y = 53 are both 3 away
// and stay in place, while x = 96 is 4 away and counts as moved.
TEST(StylusPress, ANegativeToleranceCountsOnBothSides) {
    StylusPress press;
    beginPress(press, 100, 50);
    EXPECT_FALSE(pressMovedAway(press, 97, 53, -3, -3));
    EXPECT_TRUE(pressMovedAway(press, 96, 50, -3, -3));
    // The press point itself is kept for the menu.
    EXPECT_EQ(press.x, 100);
    EXPECT_EQ(press.y, 50);
}

} // namespace
