// The item as a person uses it: the stylus and the keys as real input on the test display
// (real_input.h), on every device screen. The item of the shell library lies in a recording host
// across the top of the screen; the scheduler that a day tap starts is the stand-in recorder.
#include "dialog_driver.h"
#include "dialogs/dialog_table.h"
#include "item/item_win32.h"
#include "item/month_view.h"
#include "item/shell_state.h"
#include "one_day.h"
#include "real_input.h"
#include "real_input_item.h"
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

void deleteCategoryMarks(int category) {
    const std::wstring path = std::wstring(kItemKey) + L"\\customdate" + std::to_wstring(category);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
}

// The item across the top of this screen (real_input_item.h), with Japanese texts.
class ScreenRealInput : public RealInputItem {
  protected:
    void configure() override { g_settings.uilang = UiLanguageJapanese; }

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
    // The drawn day nearest the top left, so that a menu has room to open right of and below a
    // press there.
    static const DayCell* dayNearestTheTopLeft() {
        const DayCell* nearest = nullptr;
        for (int day = 1; day <= 31; ++day) {
            const DayCell* cell = paintedCell(0, day);
            if (cell != nullptr &&
                (nearest == nullptr || cell->x + cell->y < nearest->x + nearest->y)) {
                nearest = cell;
            }
        }
        return nearest;
    }
    // A menu that should not be there is closed, so that a failing case does not hang.
    static void closeStrayMenu() {
        if (visibleMenu() != nullptr) {
            keysUntil("Escape", [] { return visibleMenu() == nullptr; });
        }
    }
};

enum class TapEffect { StartsDay, PreviousMonth, NextMonth, TodaysMonth, TapMenu };

struct TapCase {
    const char* what;
    TapEffect effect;
};

// Quick and slow taps on the day, the arrows, the today dot and the icon square: each is the tap
// it is at its lift, however long the stylus stayed down before.
TEST_F(ScreenRealInput, TapsActAtTheLiftQuickOrHeld) {
    // Today's months, which the today dot brings back, from one date (onOneDay).
    onOneDay([&](const SYSTEMTIME& date) {
        const TapCase cases[] = {
            {"a day", TapEffect::StartsDay},
            {"the previous arrow", TapEffect::PreviousMonth},
            {"the next arrow", TapEffect::NextMonth},
            {"the today dot", TapEffect::TodaysMonth},
            {"the icon square", TapEffect::TapMenu},
        };
        const DayCell* fifth = paintedCell(0, 5);
        ASSERT_NE(fifth, nullptr);
        const ItemLayout layout = g_item.layout;
        const int rowY = layout.iconY + kIconRowHeight / 2;
        MonthView today;
        resetToToday(today, g_settings, dateOf(date));
        for (const bool held : {false, true}) {
            for (const TapCase& c : cases) {
                if (held && c.effect == TapEffect::StartsDay) {
                    continue; // held on a day, a press is a hold
                }
                SCOPED_TRACE(std::string(c.what) +
                             (held ? ", held past the hold time" : ", quick"));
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
    });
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
    // The menu opens right of and below the press point, under a stylus drifted down and right.
    const DayCell* held = dayNearestTheTopLeft();
    ASSERT_NE(held, nullptr);
    const MonthDate month = g_item.monthDates[0];
    const int32_t bit = 1 << (held->day - 1);
    for (const POINT drift : drifts) {
        SCOPED_TRACE("drift (" + std::to_string(drift.x) + ", " + std::to_string(drift.y) + ")");
        deleteCategoryMarks(2);
        deleteCategoryMarks(4);
        const POINT at = inCell(*held);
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
            // The stylus still drifts a little while it is held over the open menu.
            ASSERT_TRUE(xdo("mousemove_relative 1 1 sleep 0.05 mousemove_relative -- -1 -1"));
            ASSERT_TRUE(xdo("mouseup 1"));
            // The second category line (category 4): the first lies under a stylus drifted down
            // and right, and the lift must not have taken it.
            ASSERT_TRUE(xdo(tapAt(entryCentre(menu, 1))));
            EXPECT_TRUE(waitFor([&] { return storedMonthMask(4, month) == bit; }));
            EXPECT_LE(storedMonthMask(2, month), 0) << "the lift chose the entry under it";
            closeStrayMenu();
        });
        EXPECT_EQ(g_item.selected.day, held->day);
        EXPECT_TRUE(starts().empty()) << "the hold's lift tapped the day";
    }
}

// Real input ends by parking the pointer where no menu opens, and Wine must know it is there: a
// pointer last seen over a menu's entry, then moved off the desktop, stays there for Wine, and a
// menu that a later test opens over that point takes it for a hover and selects that entry, so
// that keys choose from it. Here the stylus taps the second line of a day menu and the real input
// ends as a test ends; then the day menu opens at the same day again, held by a press the item
// gets as a message, as the tests without real input hold, and Down and Return choose its first
// line. The first hold drifts within the drag tolerance, so that the item shows too that such a
// hold leaves nothing behind that steers its next menu.
TEST_F(ScreenRealInput, FinishedInputLeavesNoHoverForTheNextMenu) {
    const std::string drift = " mousemove_relative -- " +
                              std::to_string(GetSystemMetrics(SM_CXDRAG) - 1) + " " +
                              std::to_string(GetSystemMetrics(SM_CYDRAG) - 1);
    const DayCell* held = dayNearestTheTopLeft();
    ASSERT_NE(held, nullptr);
    const MonthDate month = g_item.monthDates[0];
    const int32_t bit = 1 << (held->day - 1);
    deleteCategoryMarks(2);
    deleteCategoryMarks(4);
    driveAsUser([&] {
        ASSERT_TRUE(xdo(pointerTo(inCell(*held)) + " mousedown 1" + drift));
        HMENU menu = nullptr;
        ASSERT_TRUE(waitFor([&] {
            return visibleMenu(&menu) != nullptr && menu == seen(g_library.dayMenu);
        })) << "no day menu";
        ASSERT_TRUE(xdo("mouseup 1"));
        ASSERT_TRUE(xdo(tapAt(entryCentre(menu, 1))));
        EXPECT_TRUE(waitFor([&] { return storedMonthMask(4, month) == bit; }));
        closeStrayMenu();
    });
    finishRealInput();
    deleteCategoryMarks(4);
    driveAsUser([&] {
        PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(held->x + 2, held->y + 2));
        ASSERT_TRUE(waitFor([&] { return visibleMenu() != nullptr; })) << "no day menu";
        ASSERT_TRUE(xdo(keys("Down Return")));
        EXPECT_TRUE(waitFor([&] { return storedMonthMask(2, month) == bit; }))
            << "the keys did not choose the first line";
        EXPECT_LE(storedMonthMask(4, month), 0) << "the keys went on from a hover left behind";
        closeStrayMenu();
    });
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

// A visible dialog of this process, or null.
HWND visibleDialog() {
    HWND dialog = nullptr;
    while ((dialog = FindWindowExW(nullptr, dialog, L"#32770", nullptr)) != nullptr) {
        DWORD process = 0;
        GetWindowThreadProcessId(dialog, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(dialog)) {
            return dialog;
        }
    }
    return nullptr;
}

// The screen point a fraction of the way down a control, at its middle across.
POINT inControl(HWND dialog, int id, int quartersDown = 2) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    return {(rect.left + rect.right) / 2, rect.top + (rect.bottom - rect.top) * quartersDown / 4};
}

std::wstring controlText(HWND dialog, int id) {
    wchar_t text[32] = L"";
    GetDlgItemTextW(dialog, id, text, 32);
    return text;
}

// A number from 1000 up as the up-down control writes it.
std::wstring withComma(int number) {
    wchar_t text[16];
    std::swprintf(text, 16, L"%d,%03d", number / 1000, number % 1000);
    return text;
}

// Taps a control of the dialog with the stylus where a person sees it: the point lies on the
// screen and in no other window but the dialog. Fails, saying why, where no person could tap it.
::testing::AssertionResult tapControl(HWND dialog, int id, int quartersDown = 2) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr || !IsWindowVisible(control) || !IsWindowEnabled(control)) {
        return ::testing::AssertionFailure() << "control " << id << " is not there to tap";
    }
    const POINT at = inControl(dialog, id, quartersDown);
    if (at.x < 0 || at.y < 0 || at.x >= GetSystemMetrics(SM_CXSCREEN) ||
        at.y >= GetSystemMetrics(SM_CYSCREEN)) {
        return ::testing::AssertionFailure()
               << "control " << id << " lies off the screen at (" << at.x << ", " << at.y << ")";
    }
    if (GetAncestor(WindowFromPoint(at), GA_ROOT) != dialog) {
        return ::testing::AssertionFailure()
               << "control " << id << " is covered at (" << at.x << ", " << at.y << ")";
    }
    if (!xdo(tapAt(at))) {
        return ::testing::AssertionFailure() << "the tap on control " << id << " was not made";
    }
    return ::testing::AssertionSuccess();
}

// Opens the dialog of the command from the item (the driver thread posts it; the item's thread
// runs the dialog), runs `work` on it, then taps OK and waits until the dialog has gone. Whatever
// ends the drive early, driveAsUser closes the dialog it left open.
void throughDialog(HWND item, WORD command, const OptionsDialog& row,
                   const std::function<void(HWND dialog)>& work) {
    PostMessageW(item, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = visibleDialog()) != nullptr; })) << "no dialog";
    work(dialog);
    ASSERT_TRUE(tapControl(dialog, row.okButton));
    EXPECT_TRUE(waitFor([&] { return !IsWindow(dialog); })) << "OK did not close the dialog";
}

// The user's digit-grouping symbol set to another than the up-down control's comma, for the
// test's run, and put back afterwards.
class ThousandsSeparator {
  public:
    explicit ThousandsSeparator(const wchar_t* separator) {
        DWORD size = sizeof saved_;
        had_ = RegGetValueW(HKEY_CURRENT_USER, kInternational, L"sThousand", RRF_RT_REG_SZ, nullptr,
                            saved_, &size) == ERROR_SUCCESS;
        set(separator);
    }
    ~ThousandsSeparator() {
        if (had_) {
            set(saved_);
        } else {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kInternational, L"sThousand");
        }
    }
    ThousandsSeparator(const ThousandsSeparator&) = delete;
    ThousandsSeparator& operator=(const ThousandsSeparator&) = delete;

  private:
    static void set(const wchar_t* separator) {
        RegSetKeyValueW(HKEY_CURRENT_USER, kInternational, L"sThousand", REG_SZ, separator,
                        static_cast<DWORD>((wcslen(separator) + 1) * sizeof(wchar_t)));
    }
    static constexpr wchar_t kInternational[] = L"Control Panel\\International";
    wchar_t saved_[8] = L"";
    bool had_ = false;
};

// Every number field of every dialog: a number typed into it by keys after a tap, its up arrow
// pressed by the stylus and the Up key pressed, then OK by the stylus; the setting follows the
// up-down control, whatever digit-grouping symbol the user has (the control writes a comma).
// The first field is left alone: a stored 5000 opens as 3000 and is saved so.
TEST_F(ScreenRealInput, NumberFieldsTakeTypingAndTheirArrowsByStylusAndKey) {
    const ThousandsSeparator separator(L" ");
    bool first = true;
    int typed = 1200;
    for (const OptionsDialog& row : kOptionsDialogs) {
        if (row.fields.empty()) {
            continue;
        }
        SCOPED_TRACE(row.commands[0]);
        std::vector<int> expected;
        for (const NumericField& field : row.fields) {
            *field.setting(g_settings, 0) = first ? 5000 : 1500;
            expected.push_back(first ? 3000 : typed + 2);
            first = false;
            typed += 100;
        }
        saveSettingsGroup(g_settings, row.group);
        driveAsUser([&] {
            SCOPED_TRACE(row.commands[0]);
            throughDialog(window, row.commands[0], row, [&](HWND dialog) {
                for (std::size_t i = 0; i < row.fields.size(); ++i) {
                    const NumericField& field = row.fields[i];
                    SCOPED_TRACE(field.edit);
                    const int value = expected[i] - 2;
                    if (expected[i] == 3000) {
                        EXPECT_EQ(controlText(dialog, field.edit), L"3,000");
                        continue;
                    }
                    std::string digits;
                    for (const char digit : std::to_string(value)) {
                        digits += std::string(" ") + digit;
                    }
                    ASSERT_TRUE(tapControl(dialog, field.edit));
                    EXPECT_TRUE(keysUntil(
                        "End BackSpace BackSpace BackSpace BackSpace BackSpace" + digits,
                        [&] { return controlText(dialog, field.edit) == std::to_wstring(value); }));
                    // The upper half of the up-down control is its up arrow.
                    ASSERT_TRUE(tapControl(dialog, field.upDown, 1));
                    const std::wstring once = withComma(value + 1);
                    EXPECT_TRUE(waitFor([&] { return controlText(dialog, field.edit) == once; }));
                    ASSERT_TRUE(tapControl(dialog, field.edit));
                    const std::wstring twice = withComma(value + 2);
                    EXPECT_TRUE(
                        keysUntil("Up", [&] { return controlText(dialog, field.edit) == twice; }));
                }
            });
        });
        for (std::size_t i = 0; i < row.fields.size(); ++i) {
            EXPECT_EQ(*row.fields[i].setting(g_settings, 0), expected[i]) << row.fields[i].edit;
        }
    }
}

// What a check box stores for its state, in the settings given.
void expectCheckStored(const CheckBox& box, Settings& settings, bool checked) {
    SCOPED_TRACE("check box " + std::to_string(box.control));
    switch (box.mapping) {
    case CheckMapping::Switch:
        EXPECT_EQ(*box.flag(settings, 0), checked);
        break;
    case CheckMapping::HeldNumber:
        EXPECT_EQ(*box.number(settings, 0), checked ? 1 : 0);
        EXPECT_EQ(*box.flag(settings, 0), checked);
        break;
    case CheckMapping::TapOpensLink:
        EXPECT_EQ(*box.number(settings, 0), checked ? TapActionOpenScheduler : TapActionNothing);
        break;
    }
}

struct ChoiceCase {
    const char* kind;
    uint16_t command;
};

// One dialog of each kind of choice, by the stylus: each radio group gets another radio than the
// one it opened with, and the others of its group clear; each check box a tap; then OK. The item
// keeps and the item key stores each group's value and each box's setting as chosen.
TEST_F(ScreenRealInput, RadiosAndCheckBoxesFollowTheStylus) {
    const ChoiceCase cases[] = {
        // Two radio groups (months shown, font size) and nothing else.
        {"radios only", CMD_MONTHS_AND_FONT},
        // Switches and the tap's link as check boxes.
        {"check boxes only", CMD_MISCELLANEOUS},
        // Two radio groups, the first of whose identifier range covers the check box.
        {"radios and a check box", CMD_APPOINTMENT_MARKS},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const OptionsDialog* row = findOptionsDialog(c.command);
        ASSERT_NE(row, nullptr);
        std::vector<RadioChoice> chosen;
        std::vector<bool> checked;
        driveAsUser([&] {
            SCOPED_TRACE(c.kind);
            throughDialog(window, c.command, *row, [&](HWND dialog) {
                std::vector<bool> opened;
                for (const CheckBox& box : row->checks) {
                    opened.push_back(controlChecked(dialog, box.control));
                }
                for (const RadioGroup& group : row->radios) {
                    const RadioChoice choice = controlChecked(dialog, group.choices.back().control)
                                                   ? group.choices.front()
                                                   : group.choices.back();
                    ASSERT_TRUE(tapControl(dialog, choice.control));
                    EXPECT_TRUE(waitFor([&] { return controlChecked(dialog, choice.control); }))
                        << "radio " << choice.control;
                    for (const RadioChoice& other : group.choices) {
                        EXPECT_EQ(controlChecked(dialog, other.control),
                                  other.control == choice.control)
                            << "radio " << other.control;
                    }
                    chosen.push_back(choice);
                }
                // The radios' taps left the boxes as they opened; each tap turns one over.
                for (std::size_t i = 0; i < row->checks.size(); ++i) {
                    const int control = row->checks[i].control;
                    EXPECT_EQ(controlChecked(dialog, control), opened[i]) << "box " << control;
                    ASSERT_TRUE(tapControl(dialog, control));
                    EXPECT_TRUE(waitFor([&] {
                        return controlChecked(dialog, control) != opened[i];
                    })) << "box "
                        << control;
                    checked.push_back(!opened[i]);
                }
            });
        });
        ASSERT_EQ(chosen.size(), row->radios.size());
        ASSERT_EQ(checked.size(), row->checks.size());
        Settings stored{};
        loadSettingsGroup(stored, row->group);
        for (Settings* settings : {&g_settings, &stored}) {
            SCOPED_TRACE(settings == &stored ? "stored" : "kept by the item");
            for (std::size_t i = 0; i < chosen.size(); ++i) {
                EXPECT_EQ(*row->radios[i].setting(*settings, 0), chosen[i].value)
                    << "radio " << chosen[i].control;
            }
            for (std::size_t i = 0; i < checked.size(); ++i) {
                expectCheckStored(row->checks[i], *settings, checked[i]);
            }
        }
    }
}

} // namespace
