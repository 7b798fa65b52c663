/*
 * Drives the calendar item inside a recording host window and checks where its contents land.
 * Opening attaches the library, creates the host and then the item in it; painting refreshes the
 * state in g_item, which the bounds check then reads, so a month should be chosen and painted
 * before checking.
 */
#include "linked_item.h"

#include "calendar/month_walk.h"
#include "item/item_win32.h"
#include "item/month_view.h"
#include "item/paint_plan.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr int kItemHeight = 240;

} // namespace

bool openLinkedItem(LinkedItem& linked) {
    libraryAttach(GetModuleHandleW(nullptr));
    openRecordingHost(linked.host);
    if (linked.host.window == nullptr) {
        return false;
    }
    linked.window = InitializeCustomItem(&linked.listItem, linked.host.window);
    if (linked.window == nullptr) {
        return false;
    }
    SetWindowPos(linked.window, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), kItemHeight,
                 SWP_NOZORDER);
    pumpMessages();
    return true;
}

void showFirstMonth(int year, int month) {
    resetToToday(g_item.view, g_settings,
                 LocalDate{year, month, 1, walkToMonth(year, month).facts.firstWeekday});
}

void paintLinkedItem(LinkedItem& linked) {
    SendMessageW(linked.window, WM_TODAYCUSTOM_QUERYREFRESHCACHE,
                 reinterpret_cast<WPARAM>(&linked.listItem), 0);
    // UpdateWindow sends WM_PAINT only when the update region is not empty, so the whole client
    // area is invalidated first.
    InvalidateRect(linked.window, nullptr, TRUE);
    UpdateWindow(linked.window);
}

void closeLinkedItem(LinkedItem& linked) {
    // The null test lets this run after an open that failed to create the item window.
    if (linked.window != nullptr) {
        DestroyWindow(linked.window);
        linked.window = nullptr;
    }
    closeRecordingHost(linked.host);
    libraryDetach();
}

// Returns one text entry per problem, so an empty string means everything checked fits. It reads
// layout and cells from g_item and draws nothing itself.
std::string paintedOutsideScreen(int screenWidth) {
    const ItemLayout& layout = g_item.layout;
    std::ostringstream outside;
    auto check = [&](const std::string& what, int left, int right) {
        // The right edge is exclusive: with a width of 480, a span of 470 to 480 passes, while 470
        // to 481 is reported as 470..480.
        if (left < 0 || right > screenWidth) {
            outside << what << " at " << left << ".." << right - 1 << "; ";
        }
    };
    check("calendar icon", 2, 2 + layout.iconSize);
    check("today dot", layout.todayDotX, layout.todayDotX + layout.dotWidth);
    check("previous arrow", layout.previousArrowX, layout.previousArrowX + layout.arrowWidth);
    check("next arrow", layout.nextArrowX, layout.nextArrowX + layout.arrowWidth);
    // A day's number is two digits wide; the widest background reaches 2 pixels left of it and
    // 5 right of the digit width.
    const int number = std::max(layout.digitWidth, 2 * layout.charWidth);
    for (int m = 0; m < displayedMonthCount(g_settings.nummondisp); ++m) {
        int drawn = 0;
        for (int i = 0; i < kGridColumns; ++i) {
            for (int r = 0; r < kGridRows; ++r) {
                const DayCell& cell = g_item.cells[dayCellIndex(m, i, r)];
                if (cell.day != 0) {
                    ++drawn;
                    check("day " + std::to_string(cell.day) + " of month " + std::to_string(m + 1),
                          cell.x - 2, cell.x + number + 5);
                }
            }
        }
        // No month has fewer than 28 days, so a lower count means cells were left empty.
        if (drawn < 28) {
            outside << "month " << m + 1 << " drew " << drawn << " days; ";
        }
    }
    return outside.str();
}
