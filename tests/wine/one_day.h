// Tests whose expectations come from today's date, which the item also reads for itself: at its
// creation (the months it shows), at each paint (the today shape) and at a tap on the today dot.
#pragma once

#include "item/item_state.h"

#include <windows.h>

#include <functional>

bool sameDate(const SYSTEMTIME& a, const SYSTEMTIME& b);
// The date of a local time, as the item takes today from it.
LocalDate dateOf(const SYSTEMTIME& time);

// Runs steps that read today's date, given the date read just before them, until the date read
// just after them is that date, at most twice: steps during which the day turned saw two dates,
// so their verdict is dropped and they run once more on the new day (a day never turns twice in
// one run). Only the failures of the run that counts are reported. The steps must start from
// what they need themselves.
void onOneDay(const std::function<void(const SYSTEMTIME& today)>& steps);
