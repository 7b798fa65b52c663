// The item's one block of state: what the window procedure, painting and taps share.
#pragma once

#include "calendar/ui_texts.h"
#include "item/layout.h"
#include "item/press.h"
#include "settings/custom_holidays.h"
#include "settings/day_marks.h"
#include "settings/settings.h"

#include <cstdint>

struct LocalDate {
    int year = 0;
    int month = 0;
    int day = 0;
    int weekday = 0; // 0 = Sunday
};

constexpr int kProgramFilesCapacity = 261; // 260 characters and the terminating null

// The first displayed month; the months after it are derived while painting.
struct MonthView {
    int32_t firstYear = 0;
    int32_t firstMonth = 0;
    int32_t firstWeekday = 0;
    int32_t lastWeekday = 0;
    int32_t dayCount = 0;
};

// One drawn day position that taps are tested against: the day number (0 for an empty cell)
// and the origin of its text (-100, -100 for an empty cell).
struct DayCell {
    int32_t day = 0;
    int32_t x = -100;
    int32_t y = -100;
};

constexpr int kMaxMonths = 3;
constexpr int kGridColumns = 7;
constexpr int kGridRows = 7;
constexpr int kDayCellCount = kMaxMonths * kGridColumns * kGridRows; // 147

// Cell of month position m (0-2), column i and row r (0-6).
constexpr int dayCellIndex(int m, int i, int r) {
    return (m * kGridColumns + i) * kGridRows + r;
}

struct MonthDate {
    int32_t year = 0;
    int32_t month = 0;
};

// The day the user last tapped, which the category tag commands act on.
struct SelectedDay {
    bool chosen = false;
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
};

struct ItemState {
    ItemLayout layout;
    MonthView view;
    DayCell cells[kDayCellCount];
    MonthDate monthDates[kMaxMonths];
    SelectedDay selected;
    StylusPress press;           // the stylus on the item window, from press to lift
    int32_t currentCategory = 0; // 1-6: the category whose dialog a command opens
    bool darkText = false;
    uint32_t todayTextColour = 0; // as the host reported it at the last paint
    bool refreshPending = true;   // the next refresh query must ask the host to repaint
    bool heightChanged = true;
    bool shellReady = false; // the shell's ready event has been seen signalled
    LocalDate creationDate;
    char16_t programFilesPath[kProgramFilesCapacity] = {};
    DayMarkStore marks;           // the six masks of the month painted or tagged last
    CustomHolidayStore holidays;  // the custom-holiday mask of the month painted or read last
    UiTexts texts;                // the calendar's texts of the language file
    bool userFilesUnread = false; // a user file that is there could not be read whole
};
