// The item's two menus by the stylus as real input on the test display (real_input.h), on every
// device screen, in both languages, with short and with 255-character category names: an entry
// with a submenu opens it and chooses nothing, however it lies under the stylus; a new tap on an
// entry of the submenu opens that entry's dialog; the menus, their check marks and their submenu
// arrows stay within the screen.
#include "dialogs/dialog_table.h"
#include "item/item_win32.h"
#include "item/shell_state.h"
#include "real_input.h"
#include "real_input_item.h"
#include "resources/moonleaf_ids.h"
#include "wine_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

template <typename T> T seen(const T& value) {
    return std::atomic_ref<const T>(value).load();
}

constexpr wchar_t kItemKey[] = L"Software\\Microsoft\\Today\\Items\\Moonleaf";

std::wstring categoryKey(int category) {
    return std::wstring(kItemKey) + L"\\customdate" + std::to_wstring(category);
}

std::wstring nameValue(int category) {
    return L"cday" + std::to_wstring(category) + L"name";
}

void storeCategoryName(int category, const std::wstring& name) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, categoryKey(category).c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, nameValue(category).c_str(), 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(name.c_str()),
                   static_cast<DWORD>(name.size() * sizeof(wchar_t)));
    RegCloseKey(key);
}

std::wstring storedCategoryName(int category) {
    wchar_t name[300] = L"";
    DWORD size = sizeof name - sizeof(wchar_t);
    RegGetValueW(HKEY_LOCAL_MACHINE, categoryKey(category).c_str(), nameValue(category).c_str(),
                 RRF_RT_REG_SZ, nullptr, name, &size);
    return name;
}

// The marks of a category, all months: removed, with its name kept.
void deleteCategoryMarks(int category) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, categoryKey(category).c_str(), 0, KEY_ALL_ACCESS, &key) !=
        ERROR_SUCCESS) {
        return;
    }
    wchar_t sub[64];
    DWORD length = 64;
    while (RegEnumKeyExW(key, 0, sub, &length, nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS) {
        RegDeleteTreeW(key, sub);
        length = 64;
    }
    RegCloseKey(key);
}

// A name of 255 characters, one of its own for each category: words that a menu could break
// anywhere, so that a cut shows wherever it falls.
std::wstring longName(int category, bool japanese) {
    const std::wstring word = japanese ? L"家族の誕生日と記念日 " : L"Family birthdays and days ";
    std::wstring name = std::to_wstring(category) + L" ";
    while (name.size() < 255) {
        name += word;
    }
    return name.substr(0, 255);
}

std::wstring shortName(int category, bool japanese) {
    const wchar_t* const english[] = {L"Birthdays", L"Paydays", L"Dentist",
                                      L"Football",  L"Trips",   L"Work & play"};
    const wchar_t* const japaneseNames[] = {L"誕生日",   L"給料日", L"歯医者",
                                            L"サッカー", L"旅行",   L"仕事と遊び"};
    return (japanese ? japaneseNames : english)[category - 1];
}

// Every visible popup menu of this process, with its menu.
struct ShownMenu {
    HWND window;
    HMENU menu;
};

std::vector<ShownMenu> shownMenus() {
    std::vector<ShownMenu> shown;
    HWND popup = nullptr;
    while ((popup = FindWindowExW(nullptr, popup, L"#32768", nullptr)) != nullptr) {
        DWORD process = 0;
        GetWindowThreadProcessId(popup, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(popup)) {
            shown.push_back(
                {popup, reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0))});
        }
    }
    return shown;
}

bool menuShown(HMENU menu) {
    for (const ShownMenu& shown : shownMenus()) {
        if (shown.menu == menu) {
            return true;
        }
    }
    return false;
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

// The dialog has every radio, check box and swatch of the row: it is the row's dialog.
bool dialogIsOf(HWND dialog, const OptionsDialog& row) {
    std::vector<int> controls = {row.okButton};
    for (const RadioGroup& group : row.radios) {
        for (const RadioChoice& choice : group.choices) {
            controls.push_back(choice.control);
        }
    }
    for (const CheckBox& box : row.checks) {
        controls.push_back(box.control);
    }
    for (const SwatchControl& swatch : row.swatches) {
        controls.push_back(swatch.control);
    }
    for (int control : controls) {
        if (GetDlgItem(dialog, control) == nullptr) {
            return false;
        }
    }
    return true;
}

RECT entryRect(HMENU menu, int position) {
    RECT entry{};
    GetMenuItemRect(nullptr, menu, static_cast<UINT>(position), &entry);
    return entry;
}

int submenuPosition(HMENU menu) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (GetSubMenu(menu, i) != nullptr) {
            return i;
        }
    }
    return -1;
}

// The pixels of a rectangle of the screen, as shown.
std::vector<COLORREF> screenPixels(const RECT& area) {
    return windowPixels(nullptr, area.left, area.top, area.right, area.bottom);
}

// The menus shown lie within the screen's width, each entry within its menu.
void expectMenusWithinTheScreen() {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    for (const ShownMenu& shown : shownMenus()) {
        RECT frame{};
        GetWindowRect(shown.window, &frame);
        EXPECT_GE(frame.left, 0) << "a menu starts left of the screen";
        EXPECT_LE(frame.right, width) << "a menu ends right of the screen";
        for (int i = 0; i < GetMenuItemCount(shown.menu); ++i) {
            const RECT entry = entryRect(shown.menu, i);
            EXPECT_GE(entry.left, frame.left) << "entry " << i;
            EXPECT_LE(entry.right, frame.right) << "entry " << i;
        }
    }
}

// The submenu arrow of the menu's entry shows (before its submenu opens, which may cover it):
// the right end of the entry, as wide as a check mark, has pixels of another colour than the
// entry's background.
void expectSubmenuArrowShows(HMENU menu, int submenuEntry) {
    const RECT entry = entryRect(menu, submenuEntry);
    const int arrow = GetSystemMetrics(SM_CXMENUCHECK);
    const RECT arrowColumn = {entry.right - arrow - 2, entry.top + 1, entry.right - 1,
                              entry.bottom - 1};
    const std::vector<COLORREF> pixels = screenPixels(arrowColumn);
    ASSERT_FALSE(pixels.empty());
    EXPECT_LT(countOf(pixels, pixels.front()), static_cast<int>(pixels.size()))
        << "no submenu arrow at the right of the entry";
}

enum class Where { Left, Middle, Right };

constexpr Where kPlaces[] = {Where::Left, Where::Middle, Where::Right};

const char* nameOf(Where where) {
    switch (where) {
    case Where::Left:
        return "left";
    case Where::Middle:
        return "middle";
    case Where::Right:
        return "right";
    }
    return "";
}

POINT placeIn(const RECT& entry, Where where) {
    const int y = (entry.top + entry.bottom) / 2;
    switch (where) {
    case Where::Left:
        return {entry.left + 2, y};
    case Where::Middle:
        return {(entry.left + entry.right) / 2, y};
    case Where::Right:
        return {entry.right - 3, y};
    }
    return {entry.left, y};
}

struct MenuCase {
    const char* what;
    int32_t uilang;
    bool longNames;
};

constexpr MenuCase kCases[] = {
    {"Japanese, short names", UiLanguageJapanese, false},
    {"Japanese, 255-character names", UiLanguageJapanese, true},
    {"English, short names", UiLanguageEnglish, false},
    {"English, 255-character names", UiLanguageEnglish, true},
};

// The item across the top of the screen, with a day held for the day menu (the drawn day nearest
// the top left, so that the menu opens right of and below it) and the icon square for the
// TapMenu; a day tap would start the stand-in scheduler, which records it.
class ScreenRealInputMenus : public RealInputItem {
  protected:
    void SetUp() override {
        RealInputItem::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        for (int day = 1; day <= 31; ++day) {
            const DayCell* cell = paintedCell(0, day);
            if (cell != nullptr && (held == nullptr || cell->x + cell->y < held->x + held->y)) {
                held = cell;
            }
        }
        ASSERT_NE(held, nullptr);
    }

    void nameCategories(const MenuCase& c) {
        g_settings.uilang = c.uilang;
        const bool japanese = c.uilang == UiLanguageJapanese;
        for (int category = 1; category <= 6; ++category) {
            names[category - 1] =
                c.longNames ? longName(category, japanese) : shortName(category, japanese);
            storeCategoryName(category, names[category - 1]);
        }
    }

    // Opens the day menu by a hold on the held day, lifted over the menu; its menu.
    HMENU holdForDayMenu() const {
        POINT at = onScreen(window, held->x + 2, held->y + 2);
        HMENU menu = nullptr;
        EXPECT_TRUE(xdo(pointerTo(at) + " mousedown 1"));
        EXPECT_TRUE(waitFor([&] {
            return visibleMenu(&menu) != nullptr && menu == seen(g_library.dayMenu);
        })) << "no day menu";
        EXPECT_TRUE(xdo("mouseup 1"));
        return menu;
    }

    // Opens the TapMenu by a tap on the icon square; its menu.
    HMENU tapForTapMenu() const {
        const int side = g_item.layout.iconSize;
        HMENU menu = nullptr;
        EXPECT_TRUE(xdo(tapAt(onScreen(window, side / 2, side / 2))));
        EXPECT_TRUE(waitFor([&] {
            return visibleMenu(&menu) != nullptr && menu == seen(g_library.tapMenu);
        })) << "no TapMenu";
        return menu;
    }

    bool started() const { return !readTextFile(log).empty(); }

    const DayCell* held = nullptr;
    std::wstring names[6];
};

// The two menus with their submenus: the submenu entry then tapped (or the next one, where that
// one lies under the tap that opened the submenu), with the commands of the submenu's entries.
struct SubmenuTap {
    const char* menu;
    bool dayMenu; // else the TapMenu
    int submenuChoice;
    std::vector<uint16_t> commands;
};

const SubmenuTap kSubmenuTaps[] = {
    {"the day menu",
     true,
     2,
     {CMD_CATEGORY1, CMD_CATEGORY2, CMD_CATEGORY3, CMD_CATEGORY4, CMD_CATEGORY5, CMD_CATEGORY6}},
    {"the TapMenu", false, 0, {CMD_DAY_COLOURS, CMD_DAY_BACKGROUND}},
};

// A tap at the left, the middle and the right of the entry with a submenu ("Custom days" in the
// day menu, "Day kinds" in the TapMenu) opens the submenu and nothing else: no dialog, no mark,
// no start, the menus open; wherever the submenu opens over the menu, the tap's lift chooses
// nothing in it. A new tap on an entry of the submenu then opens that entry's dialog.
TEST_F(ScreenRealInputMenus, AnEntryWithASubmenuOpensItAndChoosesNothing) {
    const MonthDate month = g_item.monthDates[0];
    for (const MenuCase& c : kCases) {
        SCOPED_TRACE(c.what);
        nameCategories(c);
        for (const SubmenuTap& t : kSubmenuTaps) {
            for (const Where where : kPlaces) {
                SCOPED_TRACE(std::string(t.menu) + ", tapped at the " + nameOf(where));
                for (int category : kDayMenuCategories) {
                    deleteCategoryMarks(category);
                }
                g_item.currentCategory = 0;
                driveAsUser([&] {
                    HMENU menu = t.dayMenu ? holdForDayMenu() : tapForTapMenu();
                    ASSERT_NE(menu, nullptr);
                    const int position = submenuPosition(menu);
                    ASSERT_GE(position, 0);
                    HMENU submenu = GetSubMenu(menu, position);
                    expectMenusWithinTheScreen();
                    expectSubmenuArrowShows(menu, position);
                    const POINT at = placeIn(entryRect(menu, position), where);
                    ASSERT_TRUE(xdo(tapAt(at)));
                    ASSERT_TRUE(waitFor([&] { return menuShown(submenu); })) << "no submenu";
                    // The stylus then rests on another entry of the submenu than the one under
                    // the tap; once that entry shows as pointed at, the tap's lift has been
                    // dealt with.
                    const RECT underTap = entryRect(submenu, t.submenuChoice);
                    const int pointed =
                        PtInRect(&underTap, at) ? t.submenuChoice + 1 : t.submenuChoice;
                    const RECT choice = entryRect(submenu, pointed);
                    ASSERT_TRUE(xdo(pointerTo(placeIn(choice, Where::Middle))));
                    EXPECT_TRUE(waitFor([&] {
                        return (GetMenuState(submenu, static_cast<UINT>(pointed), MF_BYPOSITION) &
                                MF_HILITE) != 0;
                    })) << "the entry under the stylus shows no pointing";
                    EXPECT_EQ(visibleDialog(), nullptr) << "the tap that opened the submenu "
                                                           "chose in it";
                    EXPECT_TRUE(menuShown(menu) && menuShown(submenu));
                    expectMenusWithinTheScreen();
                    // A tap of its own on the submenu's entry, where the stylus rests, chooses it.
                    ASSERT_EQ(GetMenuItemCount(submenu), static_cast<int>(t.commands.size()));
                    const uint16_t command = t.commands[static_cast<std::size_t>(pointed)];
                    EXPECT_EQ(GetMenuItemID(submenu, pointed), command);
                    const OptionsDialog* row = findOptionsDialog(command);
                    ASSERT_NE(row, nullptr);
                    ASSERT_TRUE(xdo("click 1"));
                    HWND dialog = nullptr;
                    ASSERT_TRUE(waitFor([&] { return (dialog = visibleDialog()) != nullptr; }))
                        << "a tap on the submenu's entry opened no dialog";
                    EXPECT_TRUE(dialogIsOf(dialog, *row)) << "another dialog opened";
                    EXPECT_EQ(seen(g_item.currentCategory), t.dayMenu ? pointed + 1 : 0);
                    RECT ok{};
                    GetWindowRect(GetDlgItem(dialog, row->okButton), &ok);
                    ASSERT_TRUE(xdo(tapAt({(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2})));
                    EXPECT_TRUE(waitFor([&] { return !IsWindow(dialog); }))
                        << "OK did not close the dialog";
                });
                for (int category : kDayMenuCategories) {
                    EXPECT_LE(storedMonthMask(category, month), 0)
                        << "category " << category << " marked";
                }
                EXPECT_FALSE(started()) << "a lift tapped the day under the menu";
            }
        }
    }
}

// With names of any length the day menu stays within the screen with its check marks and the
// submenu arrow: a name that does not fit shows its start and "…", the whole name stays stored,
// and its line still tags the held day with its category, checked when the menu opens again,
// where it takes the tag off again.
TEST_F(ScreenRealInputMenus, NamesFitTheScreenAndStillChooseTheirCategory) {
    const MonthDate month = g_item.monthDates[0];
    const int32_t bit = 1 << (held->day - 1);
    for (const MenuCase& c : kCases) {
        SCOPED_TRACE(c.what);
        nameCategories(c);
        deleteCategoryMarks(4);
        driveAsUser([&] {
            HMENU menu = holdForDayMenu();
            ASSERT_NE(menu, nullptr);
            const int position = submenuPosition(menu);
            ASSERT_GE(position, 0);
            expectMenusWithinTheScreen();
            expectSubmenuArrowShows(menu, position);
            for (int line = 0; line < 2; ++line) {
                wchar_t caption[600] = L"";
                GetMenuStringW(menu, static_cast<UINT>(line), caption, 600, MF_BYPOSITION);
                const std::wstring shown = caption;
                const std::wstring& name = names[kDayMenuCategories[line] - 1];
                if (c.longNames) {
                    ASSERT_FALSE(shown.empty());
                    EXPECT_EQ(shown.back(), L'\u2026') << "the long name is not cut";
                    EXPECT_EQ(name.compare(0, shown.size() - 1, shown, 0, shown.size() - 1), 0)
                        << "the cut name is not the name's start";
                } else {
                    std::wstring doubled;
                    for (wchar_t ch : name) {
                        doubled += ch == L'&' ? L"&&" : std::wstring(1, ch);
                    }
                    EXPECT_EQ(shown, doubled) << "a short name is not shown whole";
                }
            }
            // The second line, category 4, tags the day.
            const RECT entry = entryRect(menu, 1);
            ASSERT_TRUE(xdo(tapAt(placeIn(entry, Where::Middle))));
            EXPECT_TRUE(waitFor([&] { return storedMonthMask(4, month) == bit; }))
                << "the line did not tag the day with its category";
            EXPECT_LE(storedMonthMask(2, month), 0);
            menu = holdForDayMenu();
            ASSERT_NE(menu, nullptr);
            EXPECT_NE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_CHECKED, 0u);
            EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION) & MF_CHECKED, 0u);
            // Chosen again, the line takes the tag off.
            ASSERT_TRUE(xdo(tapAt(placeIn(entryRect(menu, 1), Where::Middle))));
            EXPECT_TRUE(waitFor([&] { return storedMonthMask(4, month) <= 0; }))
                << "the line did not take the tag off again";
        });
        for (int category = 1; category <= 6; ++category) {
            EXPECT_EQ(storedCategoryName(category), names[category - 1]) << category;
        }
        EXPECT_FALSE(started());
    }
}

} // namespace
