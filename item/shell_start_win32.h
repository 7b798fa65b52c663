// Starting the linked scheduler and labelsmith through the shell. Neither waits for the program
// nor reports a failure.
#pragma once

#include <cstdint>

// Opens the scheduler of yoteihyotype on the date, when it is installed.
void startScheduler(int32_t year, int32_t month, int32_t day);

// Starts labelsmith from the item's folder under Program Files with the launch code.
void startLabelsmith();
