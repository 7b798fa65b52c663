// The item as a person uses it: the stylus and the keys as real input on the test display
// (real_input.h), on every device screen. The item of the shell library lies in a recording host
// across the top of the screen; the scheduler that a day tap starts is the stand-in recorder.
#include "dialogs/dialog_table.h"
#include "item/item_win32.h"
#include "item/month_view.h"
#include "item/shell_state.h"
#include "real_input.h"
#include "resources/moonleaf_ids.h"
#include "wine_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A value the item's thread writes, read on the driver thread while that thread runs.
template <typename T> T seen(const T& value) {
    return std::atomic_ref<const T>(value).load();
}

constexpr wchar_t kItemKey[] = L"Software\\Microsoft\\Today\\Items\\Moonleaf";

// The stored mask of a category for a month, or -1 when it is absent.
int64_t storedMonthMask(int category, const MonthDate& month) {
    const std::wstring path = std::wstring(kItemKey) + L"\\customdate" + std::to_wstring(category) +
                              L"\\" + std::to_wstring(month.year) + std::to_wstring(month.month);
    const std::wstring value = L"cday" + std::to_wstring(category) + L"DWORD";
    DWORD mask = 0;
    DWORD size = sizeof mask;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, path.c_str(), value.c_str(), RRF_RT_REG_DWORD, nullptr,
                     &mask, &size) != ERROR_SUCCESS) {
        return -1;
    }
    return mask;
}

void deleteCategoryMarks(int category) {
    const std::wstring path = std::wstring(kItemKey) + L"\\customdate" + std::to_wstring(category);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
}

// The item across the top of this screen, painted as the host shows it: two months on a narrow
// screen, three on the others; link 10 (a day tap starts the device calendar on it); categories
// 2 and 4 listed in the day menu, in that order.
class ScreenRealInput : public ::testing::Test {
  protected:
    void SetUp() override {
        log = besideTests((L"started-" + std::to_wstring(GetCurrentProcessId()) + L".txt").c_str());
        DeleteFileW(log.c_str());
        SetEnvironmentVariableW(L"MOONLEAF_STANDIN_LOG", log.c_str());
        deleteItemKey();
        ready = CreateEventW(nullptr, TRUE, TRUE, TODAY_SHELL_READY_EVENT);
        ASSERT_NE(ready, nullptr);
        openRecordingHost(host);
        ASSERT_NE(host.window, nullptr);
        g_item = ItemState{};
        g_settings = Settings{};
        libraryAttach(GetModuleHandleW(nullptr));
        window = InitializeCustomItem(&listItem, host.window);
        ASSERT_NE(window, nullptr);
        const int width = GetSystemMetrics(SM_CXSCREEN);
        g_settings.nummondisp = width < 320 ? 2 : 3;
        g_settings.uilang = UiLanguageJapanese;
        g_settings.link = TapActionOpenScheduler;
        g_settings.yoteihyotype = LinkedSchedulerCalendar;
        for (int category : {2, 4}) {
            g_settings.categories[category - 1].showinmenu = 1;
            g_settings.categories[category - 1].showinmenuOn = true;
        }
        SendMessageW(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&listItem),
                     0);
        SetWindowPos(window, nullptr, 0, 0, width, static_cast<int>(listItem.cyp), SWP_NOZORDER);
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        ASSERT_TRUE(prepareRealInput()) << "no desktop window to give input to";
    }
    void TearDown() override {
        if (window != nullptr) {
            DestroyWindow(window);
        }
        libraryDetach();
        closeRecordingHost(host);
        deleteItemKey();
        if (ready != nullptr) {
            CloseHandle(ready);
        }
        SetEnvironmentVariableW(L"MOONLEAF_STANDIN_LOG", nullptr);
        DeleteFileW(log.c_str());
    }

    // Where the last paint drew the day of month position m.
    const DayCell* paintedCell(int m, int day) const {
        for (int i = 0; i < kGridColumns; ++i) {
            for (int r = 0; r < kGridRows; ++r) {
                const DayCell& cell = g_item.cells[dayCellIndex(m, i, r)];
                if (cell.day == day) {
                    return &cell;
                }
            }
        }
        return nullptr;
    }
    POINT inCell(const DayCell& cell) const { return onScreen(window, cell.x + 2, cell.y + 2); }
    // The command lines the stand-in scheduler recorded.
    std::vector<std::string> starts() const {
        std::vector<std::string> lines;
        for (const std::string& line : splitLines(readTextFile(log))) {
            const std::size_t bar = line.find('|');
            if (bar != std::string::npos) {
                lines.push_back(line.substr(bar + 1));
            }
        }
        return lines;
    }
    std::string dayStart(int m, int day) const {
        char line[40];
        std::snprintf(line, sizeof line, "calendar -vd -d%04d%02d%02d", g_item.monthDates[m].year,
                      g_item.monthDates[m].month, day);
        return line;
    }
    // Held long: the stylus stays down for twice the hold time after the item saw the press
    // at the screen point (each lift before has cleared the press).
    void outlastTheHoldTime(POINT pressed) const {
        POINT client = pressed;
        ScreenToClient(window, &client);
        EXPECT_TRUE(waitFor([&] {
            return seen(g_item.press.x) == client.x && seen(g_item.press.y) == client.y;
        })) << "the item did not see the press";
        Sleep(2 * holdTime());
    }
    // A menu that should not be there is closed, so that a failing case does not hang.
    static void closeStrayMenu() {
        if (visibleMenu() != nullptr) {
            xdo(keys("Escape"));
            waitFor([] { return visibleMenu() == nullptr; });
        }
    }

    RecordingHost host;
    TODAYLISTITEM listItem{};
    HWND window = nullptr;
    HANDLE ready = nullptr;
    std::wstring log;
};

enum class TapEffect { StartsDay, PreviousMonth, NextMonth, TodaysMonth, TapMenu };

struct TapCase {
    const char* what;
    TapEffect effect;
};

// Quick and slow taps on the day, the arrows, the today dot and the icon square: each is the tap
// it is at its lift, however long the stylus stayed down before.
TEST_F(ScreenRealInput, TapsActAtTheLiftQuickOrHeld) {
    const TapCase cases[] = {
        {"a day", TapEffect::StartsDay},          {"the previous arrow", TapEffect::PreviousMonth},
        {"the next arrow", TapEffect::NextMonth}, {"the today dot", TapEffect::TodaysMonth},
        {"the icon square", TapEffect::TapMenu},
    };
    const DayCell* fifth = paintedCell(0, 5);
    ASSERT_NE(fifth, nullptr);
    const ItemLayout layout = g_item.layout;
    const int rowY = layout.iconY + kIconRowHeight / 2;
    MonthView today;
    resetToToday(today, g_settings, localToday());
    for (const bool held : {false, true}) {
        for (const TapCase& c : cases) {
            if (held && c.effect == TapEffect::StartsDay) {
                continue; // held on a day, a press is a hold
            }
            SCOPED_TRACE(std::string(c.what) + (held ? ", held past the hold time" : ", quick"));
            DeleteFileW(log.c_str());
            g_item.view = today;
            if (c.effect == TapEffect::TodaysMonth) {
                showNextMonth(g_item.view);
            }
            const MonthView before = g_item.view;
            POINT at{};
            switch (c.effect) {
            case TapEffect::StartsDay:
                at = inCell(*fifth);
                break;
            case TapEffect::PreviousMonth:
                at = onScreen(window, layout.previousArrowX + layout.arrowWidth / 2, rowY);
                break;
            case TapEffect::NextMonth:
                at = onScreen(window, layout.nextArrowX + layout.arrowWidth / 2, rowY);
                break;
            case TapEffect::TodaysMonth:
                at = onScreen(window, layout.todayDotX + layout.dotWidth / 2, layout.iconY + 3);
                break;
            case TapEffect::TapMenu:
                at = onScreen(window, layout.iconSize / 2, layout.iconSize / 2);
                break;
            }
            driveAsUser([&] {
                SCOPED_TRACE(std::string(c.what) + (held ? ", held" : ", quick"));
                if (held) {
                    ASSERT_TRUE(xdo(pointerTo(at) + " mousedown 1"));
                    outlastTheHoldTime(at);
                    EXPECT_EQ(visibleMenu(), nullptr) << "a menu opened before the lift";
                    closeStrayMenu();
                    ASSERT_TRUE(xdo("mouseup 1"));
                } else {
                    ASSERT_TRUE(xdo(tapAt(at)));
                }
                switch (c.effect) {
                case TapEffect::StartsDay:
                    EXPECT_TRUE(waitFor([&] { return !starts().empty(); }));
                    EXPECT_EQ(starts(), std::vector<std::string>{dayStart(0, 5)});
                    EXPECT_EQ(seen(g_item.selected.day), 5);
                    break;
                case TapEffect::PreviousMonth:
                case TapEffect::NextMonth:
                case TapEffect::TodaysMonth: {
                    MonthView expected = before;
                    if (c.effect == TapEffect::PreviousMonth) {
                        showPreviousMonth(expected);
                    } else if (c.effect == TapEffect::NextMonth) {
                        showNextMonth(expected);
                    } else {
                        expected = today;
                    }
                    EXPECT_TRUE(waitFor([&] {
                        return seen(g_item.view.firstMonth) == expected.firstMonth &&
                               seen(g_item.view.firstYear) == expected.firstYear;
                    }));
                    break;
                }
                case TapEffect::TapMenu: {
                    HMENU menu = nullptr;
                    EXPECT_TRUE(waitFor([&] {
                        return visibleMenu(&menu) != nullptr && menu == seen(g_library.tapMenu);
                    })) << "no TapMenu";
                    closeStrayMenu();
                    break;
                }
                }
            });
            if (c.effect != TapEffect::StartsDay) {
                EXPECT_TRUE(starts().empty());
            }
        }
    }
}

// Holds on a day whose stylus drifts within the drag tolerance before the hold time ends, in
// every direction: the day menu opens at the press point, and neither the drift nor the lift
// chooses an entry, even where the stylus rests on one. A new tap on an entry then tags the day.
TEST_F(ScreenRealInput, AHoldThatDriftsChoosesNothingUntilAnEntryIsTapped) {
    const int dragX = GetSystemMetrics(SM_CXDRAG);
    const int dragY = GetSystemMetrics(SM_CYDRAG);
    const POINT drifts[] = {{0, 0},      {dragX - 1, dragY - 1}, {dragX, 0},  {dragX, dragY},
                            {0, dragY},  {-dragX, dragY},        {-dragX, 0}, {-dragX, -dragY},
                            {0, -dragY}, {dragX, -dragY}};
    const DayCell* fifth = paintedCell(0, 5);
    ASSERT_NE(fifth, nullptr);
    const MonthDate month = g_item.monthDates[0];
    for (const POINT drift : drifts) {
        SCOPED_TRACE("drift (" + std::to_string(drift.x) + ", " + std::to_string(drift.y) + ")");
        deleteCategoryMarks(2);
        deleteCategoryMarks(4);
        const POINT at = inCell(*fifth);
        driveAsUser([&] {
            std::string press = pointerTo(at) + " mousedown 1";
            if (drift.x != 0 || drift.y != 0) {
                press += " mousemove_relative -- " + std::to_string(drift.x) + " " +
                         std::to_string(drift.y);
            }
            ASSERT_TRUE(xdo(press));
            HMENU menu = nullptr;
            ASSERT_TRUE(waitFor([&] {
                return visibleMenu(&menu) != nullptr && menu == seen(g_library.dayMenu);
            })) << "no day menu";
            ASSERT_TRUE(xdo("mouseup 1"));
            // The second category line (category 4): the first lies under a stylus drifted down
            // and right, and the lift must not have taken it.
            ASSERT_TRUE(xdo(tapAt(entryCentre(menu, 1))));
            EXPECT_TRUE(waitFor([&] { return storedMonthMask(4, month) == 1 << 4; }));
            EXPECT_LE(storedMonthMask(2, month), 0) << "the lift chose the entry under it";
            closeStrayMenu();
        });
        EXPECT_EQ(g_item.selected.day, 5);
        EXPECT_TRUE(starts().empty()) << "the hold's lift tapped the day";
    }
}

struct MoveCase {
    const char* what;
    bool liftOnDayTwelve; // else below the item
    const char* started;  // the scheduler's day, or none
};

// A press that moves past the drag tolerance is no hold: no menu opens, however long it stays
// down, and its lift is the tap where it lifts; lifted outside the item it taps nothing there.
TEST_F(ScreenRealInput, APressMovedAwayIsATapWhereItLifts) {
    const MoveCase cases[] = {
        {"lifted on another day", true, "12"},
        {"lifted below the item", false, nullptr},
    };
    const DayCell* fifth = paintedCell(0, 5);
    const DayCell* twelfth = paintedCell(0, 12);
    ASSERT_NE(fifth, nullptr);
    ASSERT_NE(twelfth, nullptr);
    RECT item{};
    GetWindowRect(window, &item);
    ASSERT_LT(item.bottom + 4, GetSystemMetrics(SM_CYSCREEN)) << "no room below the item";
    const int dragX = GetSystemMetrics(SM_CXDRAG);
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileW(log.c_str());
        g_item.selected = {};
        const POINT at = inCell(*fifth);
        const POINT lift = c.liftOnDayTwelve ? inCell(*twelfth) : POINT{at.x, item.bottom + 2};
        driveAsUser([&] {
            ASSERT_TRUE(xdo(pointerTo(at) + " mousedown 1 mousemove_relative -- " +
                            std::to_string(dragX + 1) + " 0"));
            ASSERT_TRUE(xdo(pointerTo(lift)));
            outlastTheHoldTime(at);
            EXPECT_EQ(visibleMenu(), nullptr) << "a press moved away opened a menu";
            closeStrayMenu();
            ASSERT_TRUE(xdo("mouseup 1"));
            if (c.started != nullptr) {
                EXPECT_TRUE(waitFor([&] { return !starts().empty(); }));
            } else {
                // A tap after it, which is seen, tells that the lift has been dealt with.
                const MonthView before{seen(g_item.view.firstYear), seen(g_item.view.firstMonth)};
                const ItemLayout& layout = g_item.layout;
                ASSERT_TRUE(xdo(tapAt(onScreen(window, layout.nextArrowX + layout.arrowWidth / 2,
                                               layout.iconY + kIconRowHeight / 2))));
                EXPECT_TRUE(
                    waitFor([&] { return seen(g_item.view.firstMonth) != before.firstMonth; }));
            }
        });
        if (c.started != nullptr) {
            EXPECT_EQ(starts(), std::vector<std::string>{dayStart(0, 12)});
            EXPECT_EQ(g_item.selected.day, 12);
        } else {
            EXPECT_TRUE(starts().empty());
            EXPECT_FALSE(g_item.selected.chosen);
        }
    }
}

} // namespace
