/*
 * Holds back the gtest results of date-dependent steps, then compares the local dates read before
 * and after them to decide whether to replay the failures or drop them and loop.
 */
#include "one_day.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>

bool sameDate(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

LocalDate dateOf(const SYSTEMTIME& time) {
    return {time.wYear, time.wMonth, time.wDay, time.wDayOfWeek};
}

void onOneDay(const std::function<void(const SYSTEMTIME& today)>& steps) {
    for (int run = 1;; ++run) {
        SYSTEMTIME before{};
        GetLocalTime(&before);
        // Made anew for each pass, so failures of a dropped run cannot reach the replay.
        testing::TestPartResultArray results;
        {
            // Every thread's results: the real-input tests expect on their driver thread too.
            testing::ScopedFakeTestPartResultReporter held(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
            steps(before);
        }
        SYSTEMTIME after{};
        GetLocalTime(&after);
        // Steps that start at 23:59:59 and end at 00:00:01 repeat; run 2 counts whatever its
        // dates.
        if (run == 2 || sameDate(before, after)) {
            // The holding reporter is gone by here, so these failures reach the outer one. Fatal
            // failures are replayed as non-fatal.
            for (int i = 0; i < results.size(); ++i) {
                const testing::TestPartResult& result = results.GetTestPartResult(i);
                if (result.failed()) {
                    const char* file = result.file_name() != nullptr ? result.file_name() : "";
                    ADD_FAILURE_AT(file, result.line_number()) << result.message();
                }
            }
            return;
        }
        std::printf("[  AGAIN   ] the date turned during the steps: once more on the new day\n");
    }
}
