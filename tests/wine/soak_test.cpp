// A long run of the hosted item: paints, navigation taps, day taps, tag commands, and now and
// then an options dialog and the TapMenu. Afterwards every GDI object made is deleted, the
// process holds no more handles or private memory than it settled at, and the registry holds
// exactly the marks the tag commands left. make test runs 1,000 cycles; MOONLEAF_SOAK_CYCLES sets
// another count (make soak runs 10,000).
#include "dialog_driver.h"
#include "dialogs/dialog_table.h"
#include "item/painter_win32.h"
#include "item/shell_state.h"
#include "item/taps.h"
#include "settings/day_marks.h"
#include "wine_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

namespace {

int soakCycles() {
    const char* text = std::getenv("MOONLEAF_SOAK_CYCLES");
    const int cycles = text != nullptr ? std::atoi(text) : 0;
    return cycles > 0 ? cycles : 1000;
}

struct ProcessUse {
    DWORD handles = 0;
    SIZE_T privateBytes = 0;
};

// What the process holds, counted in ways that answer under Wine, whose handle count and private
// usage counters read 0: every handle value that names an open handle (Wine numbers them from 4
// up in steps of 4, lowest free first), and every committed private region of the address space.
ProcessUse processUse() {
    ProcessUse use;
    for (ULONG_PTR value = 4; value < 0x40000; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
            ++use.handles;
        }
    }
    MEMORY_BASIC_INFORMATION region{};
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) {
            use.privateBytes += region.RegionSize;
        }
    }
    return use;
}

// Ends the TapMenu as soon as it is tracked, from a second thread (giving up only after the
// tests' patience, so that a slow machine never leaves the menu open and the soak hanging).
DWORD WINAPI dismissMenu(void* parameter) {
    auto* dismissed = static_cast<volatile LONG*>(parameter);
    for (DWORD waited = 0; waited < kPatienceMs; waited += 5) {
        HWND popup = FindWindowW(L"#32768", nullptr);
        if (popup != nullptr && IsWindowVisible(popup)) {
            EndMenu();
            PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
            InterlockedExchange(dismissed, 1);
            return 0;
        }
        Sleep(5);
    }
    return 0;
}

// A day cell of the first painted month whose number a tap hits.
bool someDayCell(int index, DayCell& found, int& column) {
    int seen = 0;
    for (int i = 0; i < kGridColumns; ++i) {
        for (int r = 0; r < kGridRows; ++r) {
            const DayCell& cell = g_item.cells[dayCellIndex(0, i, r)];
            if (cell.day != 0 && seen++ == index % 28) {
                found = cell;
                column = i;
                return true;
            }
        }
    }
    return false;
}

using MarkKey = std::tuple<int, int, int>; // year, month, category

TEST(Soak, TheHostedItemRunsOnWithoutLeaking) {
    DialogItem item;
    ASSERT_TRUE(openDialogItem(item));
    // One month in the first-install font; a day tap selects the day and starts nothing. The
    // dialogs reload their groups from these values.
    const struct {
        const wchar_t* name;
        const wchar_t* text;
    } options[] = {{L"nummondisp", L"1"}, {L"fonts", L"5"},      {L"hdcountry", L"2"},
                   {L"aligntype", L"2"},  {L"aligntypey", L"1"}, {L"link", L"12"}};
    for (const auto& option : options) {
        storeItemText(option.name, option.text);
    }
    loadAllSettingsAtCreation(g_settings);
    SetWindowPos(item.window, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), 240, SWP_NOZORDER);
    queryItemRefresh(item);

    const int cycles = soakCycles();
    const long createdBefore = g_painterLedger.created;
    const long deletedBefore = g_painterLedger.deleted;
    std::map<MarkKey, uint32_t> expected;
    ProcessUse settled;
    int menus = 0;
    int dialogs = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        InvalidateRect(item.window, nullptr, TRUE);
        UpdateWindow(item.window);

        // Forward on even cycles, back on odd ones: the months stay within two.
        const ItemLayout& layout = g_item.layout;
        const int arrowX = cycle % 2 == 0 ? layout.nextArrowX + layout.arrowWidth / 2
                                          : layout.previousArrowX + layout.arrowWidth / 2;
        SendMessageW(item.window, WM_LBUTTONUP, 0, MAKELPARAM(arrowX, layout.iconY + 8));
        UpdateWindow(item.window);

        DayCell cell;
        int column = 0;
        ASSERT_TRUE(someDayCell(cycle, cell, column));
        const int x = cell.x + layout.digitWidth / 2;
        const int y = cell.y + layout.lineHeight / 2;
        ASSERT_EQ(decideTap(g_item, g_settings, x, y).target, TapTarget::DayNumber);
        SendMessageW(item.window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        const SelectedDay day = g_item.selected;
        ASSERT_TRUE(day.chosen);
        const int category = 1 + cycle % kCategoryCount;
        SendMessageW(item.window, WM_COMMAND, 40070 + category - 1, 0);
        expected[{day.year, day.month, category}] ^= 1u << (day.day - 1);

        if (cycle % 100 == 99) {
            const OptionsDialog& dialog =
                kOptionsDialogs[(cycle / 100) % std::size(kOptionsDialogs)];
            EXPECT_TRUE(driveDialog(item.window, dialog.commands[0], pressOk)) << cycle;
            ++dialogs;
            volatile LONG dismissed = 0;
            HANDLE watcher =
                CreateThread(nullptr, 0, dismissMenu, const_cast<LONG*>(&dismissed), 0, nullptr);
            SendMessageW(item.window, WM_LBUTTONUP, 0,
                         MAKELPARAM(layout.iconSize / 2, layout.iconY + layout.iconSize / 2));
            WaitForSingleObject(watcher, INFINITE);
            CloseHandle(watcher);
            menus += dismissed != 0 ? 1 : 0;
            pumpMessages();
        }
        if (cycle == 99) {
            settled = processUse();
        }
    }
    pumpMessages();
    const ProcessUse after = processUse();
    // The figures the checks below judge, for make soak to show.
    int leftOver = 0;
    for (HGDIOBJ object : g_painterLedger.lastPaint) {
        leftOver += GetObjectType(object) != 0 ? 1 : 0;
    }
    std::printf(
        "soak: %d cycles, %d dialogs, %d menus\n"
        "soak: handles %lu after 100 cycles, %lu at the end (limit %lu)\n"
        "soak: private memory %zu KiB after 100 cycles, %zu KiB at the end (limit %zu KiB)\n"
        "soak: GDI objects made %ld, deleted %ld; of the last paint's %zu, %d left\n",
        cycles, dialogs, menus, static_cast<unsigned long>(settled.handles),
        static_cast<unsigned long>(after.handles), static_cast<unsigned long>(settled.handles + 8),
        static_cast<std::size_t>(settled.privateBytes / 1024),
        static_cast<std::size_t>(after.privateBytes / 1024),
        static_cast<std::size_t>(settled.privateBytes / 1024 + 2048),
        g_painterLedger.created - createdBefore, g_painterLedger.deleted - deletedBefore,
        g_painterLedger.lastPaint.size(), leftOver);
    std::fflush(stdout);

    EXPECT_EQ(dialogs, cycles / 100);
    EXPECT_EQ(menus, cycles / 100) << "a TapMenu was not tracked";
    EXPECT_GE(g_painterLedger.created - createdBefore, static_cast<long>(cycles));
    EXPECT_EQ(g_painterLedger.created - createdBefore, g_painterLedger.deleted - deletedBefore);
    for (HGDIOBJ object : g_painterLedger.lastPaint) {
        EXPECT_EQ(GetObjectType(object), 0u);
    }
    if (cycles >= 200) {
        EXPECT_LE(after.handles, settled.handles + 8);
        EXPECT_LE(after.privateBytes, settled.privateBytes + 2 * 1024 * 1024);
    }

    // The registry holds exactly the masks the tags left.
    for (const auto& [where, mask] : expected) {
        const auto [year, month, category] = where;
        char16_t path[96];
        char16_t name[16];
        ASSERT_TRUE(monthMarkKeyPath(path, std::size(path), category, year, month));
        ASSERT_TRUE(monthMarkValueName(name, std::size(name), category));
        HKEY key = nullptr;
        DWORD stored = 0xFFFFFFFF;
        DWORD size = sizeof stored;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, reinterpret_cast<const wchar_t*>(path), 0, KEY_READ,
                          &key) == ERROR_SUCCESS) {
            RegQueryValueExW(key, reinterpret_cast<const wchar_t*>(name), nullptr, nullptr,
                             reinterpret_cast<BYTE*>(&stored), &size);
            RegCloseKey(key);
        }
        EXPECT_EQ(stored, mask) << year << "-" << month << " category " << category;
    }
    closeDialogItem(item);
}

} // namespace
