// The Wine benchmark of the item's shell (make bench): the item of this program's own library
// state hosted in a window of its own on the 480 x 640 screen at 192 dots per inch. It times a
// whole paint of three months against the same GDI calls replayed from a recorded plan (no
// registry, no plan work), the refresh query through the window message, and the creation with a
// holiday file of 1,000 words, and counts the heap allocations of a paint after the first and the
// registry calls of a paint and of an idle refresh query.
//
// Google Benchmark cannot be built for Windows here, so this is a small timing loop of its own
// with QueryPerformanceCounter: each benchmark runs a growing number of iterations until they
// take at least kMinimumSeconds, and reports its wall and thread times per iteration. It prints
// one tab-separated line per benchmark: name, wall ns, CPU ns, iterations, counters.
#include "allocation_count.h"
#include "bench_files.h"

#include "dialogs/dialog_table.h"
#include "item/item_win32.h"
#include "item/paint_plan.h"
#include "item/painter_win32.h"
#include "settings/custom_holidays.h"
#include "settings/day_marks.h"
#include "settings/registry.h"
#include "resources/moonleaf_ids.h"
#include "settings/settings.h"
#include "tests/wine/wine_support.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace {

constexpr double kMinimumSeconds = 0.5;
constexpr wchar_t kBareClass[] = L"MoonleafBenchBare";
constexpr int kBareTop = 320; // the replaying window, below the item, so neither covers the other

// Wall time from the performance counter, CPU time of this thread (user and kernel).
struct Clock {
    LARGE_INTEGER counter{};
    ULONGLONG cpu = 0; // in 100 ns
};

Clock now() {
    Clock c;
    QueryPerformanceCounter(&c.counter);
    FILETIME created, exited, kernel, user;
    if (GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) {
        auto ticks = [](const FILETIME& t) {
            return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
        };
        c.cpu = ticks(kernel) + ticks(user);
    }
    return c;
}

double wallSeconds(const Clock& from, const Clock& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.counter.QuadPart - from.counter.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

double cpuSeconds(const Clock& from, const Clock& to) {
    return static_cast<double>(to.cpu - from.cpu) * 1e-7;
}

void report(const std::string& name, double wall, double cpu, long long iterations,
            const std::string& counters) {
    std::printf("%s\t%.1f\t%.1f\t%lld\t%s\n", name.c_str(),
                wall * 1e9 / static_cast<double>(iterations),
                cpu * 1e9 / static_cast<double>(iterations), iterations, counters.c_str());
    std::fflush(stdout);
}

// Runs body n times for growing n until the run takes kMinimumSeconds, then reports it.
template <typename Body>
void timeLoop(const std::string& name, Body body, const std::string& counters = "") {
    long long n = 1;
    for (;;) {
        const Clock from = now();
        for (long long i = 0; i < n; ++i) {
            body();
        }
        const Clock to = now();
        const double wall = wallSeconds(from, to);
        if (wall >= kMinimumSeconds || n >= 1'000'000'000) {
            report(name, wall, cpuSeconds(from, to), n, counters);
            return;
        }
        const double grow = wall <= 0 ? 10.0 : kMinimumSeconds * 1.4 / wall;
        n = static_cast<long long>(static_cast<double>(n) * (grow < 2 ? 2 : grow > 10 ? 10 : grow));
    }
}

// The plan of the item's last paint, which the replaying window draws.
PaintPlan g_recorded;

// The painter's GDI calls without its own work: the same font made, selected and measured, the
// host asked for its text colour, the recorded plan drawn, the font deleted.
void paintBare(HWND window) {
    g_painterLedger.lastPaint.clear();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc == nullptr) {
        return;
    }
    RECT client{};
    GetClientRect(window, &client);
    SetBkMode(dc, TRANSPARENT);
    const LOGFONTW description = paintFontDescription(dc, g_settings);
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, static_cast<COLORREF>(
                         SendMessageW(GetParent(window), TODAYM_GETCOLOR, TODAYCOLOR_TEXT, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const PainterIcons icons = {g_library.calendarIcon, g_library.previousIcon, g_library.nextIcon,
                                g_library.todayIcon};
    drawPaintPlan(dc, g_recorded, icons);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    EndPaint(window, &ps);
}

LRESULT CALLBACK bareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paintBare(window);
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND makeWindow(const wchar_t* className, WNDPROC procedure, DWORD style, HWND parent, int y,
                int width, int height) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    return CreateWindowExW(0, className, L"Today", style, 0, y, width, height, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// The plan that the item's paint makes now, built with the painter's own inputs.
void recordPlan(HWND window) {
    HDC dc = GetDC(window);
    const LOGFONTW description = paintFontDescription(dc, g_settings);
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(window, dc);
    RECT client{};
    GetClientRect(window, &client);
    PaintInputs inputs;
    inputs.windowWidth = client.right - client.left;
    inputs.windowHeight = client.bottom - client.top;
    inputs.today = localToday();
    inputs.todayTextColour = RGB(0, 0, 0);
    inputs.lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    inputs.charWidth = metrics.tmAveCharWidth;
    inputs.texts = &g_item.texts;
    planPaint(g_recorded, g_item, g_settings, inputs);
}

void paintNow(HWND window) {
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

// Heap allocations per paint over `count` paints.
template <typename Paint> double allocationsPerPaint(Paint paint, int count) {
    const uint64_t before = heapAllocations();
    for (int i = 0; i < count; ++i) {
        paint();
    }
    return static_cast<double>(heapAllocations() - before) / count;
}

std::string counter(const char* name, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%s=%g", name, value);
    return text;
}

// An options dialog opened by its command and closed with its OK button as soon as it is active:
// a thread hook clicks OK, and a timer ends a dialog that is still open after a few seconds, so
// that the benchmark never hangs.
struct DialogClose {
    HHOOK hook = nullptr;
    uint16_t okButton = 0;
    bool stuck = false;
};
DialogClose g_dialogClose;

bool isDialog(HWND window) {
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    return wcscmp(name, L"#32770") == 0;
}

LRESULT CALLBACK clickOkOnActivate(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        HWND dialog = reinterpret_cast<HWND>(wParam);
        HWND ok = GetDlgItem(dialog, g_dialogClose.okButton);
        if (isDialog(dialog) && ok != nullptr) {
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(g_dialogClose.okButton, BN_CLICKED),
                         reinterpret_cast<LPARAM>(ok));
        }
    }
    return CallNextHookEx(g_dialogClose.hook, code, wParam, lParam);
}

BOOL CALLBACK endStuckDialog(HWND window, LPARAM) {
    if (isDialog(window) && IsWindowVisible(window)) {
        g_dialogClose.stuck = true;
        EndDialog(window, IDCANCEL);
    }
    return TRUE;
}

void CALLBACK onDialogTimeout(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), endStuckDialog, 0);
}

void timeDialog(HWND window, const char* name, uint16_t command) {
    const OptionsDialog* dialog = findOptionsDialog(command);
    if (dialog == nullptr) {
        return;
    }
    g_dialogClose.okButton = dialog->okButton;
    g_dialogClose.stuck = false;
    g_dialogClose.hook =
        SetWindowsHookExW(WH_CBT, clickOkOnActivate, nullptr, GetCurrentThreadId());
    const UINT_PTR timer = SetTimer(nullptr, 0, 5000, onDialogTimeout);
    timeLoop(std::string("options_dialog_ok/") + name,
             [&] { SendMessageW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0); });
    KillTimer(nullptr, timer);
    UnhookWindowsHookEx(g_dialogClose.hook);
    if (g_dialogClose.stuck) {
        std::fprintf(stderr, "wine bench: the dialog of command %u did not close with OK\n",
                     command);
    }
}

// The registry calls of one run of body, counted by kind (not timed): on the device each is a
// call into the system. Printed as a line of its own kind, with no time.
void countRegistry(const std::string& name, const std::function<void()>& body) {
    g_registryOperations = RegistryOperationCounts{};
    body();
    const RegistryOperationCounts n = g_registryOperations;
    const auto number = [](uint64_t value) { return static_cast<double>(value); };
    std::printf(
        "registry_ops/%s\t0\t0\t1\t%s,%s,%s,%s,%s,%s,%s\n", name.c_str(),
        counter("creates", number(n.creates)).c_str(), counter("opens", number(n.opens)).c_str(),
        counter("queries", number(n.queries)).c_str(), counter("sets", number(n.sets)).c_str(),
        counter("deletes", number(n.deletes)).c_str(),
        counter("enumerations", number(n.enumerations)).c_str(),
        counter("closes", number(n.closes)).c_str());
    std::fflush(stdout);
}

// Creation of the item window with hdcountry on a holiday file of `words` words: each time the
// window is made afresh (the creation steps, the holiday store rebuilt), timed alone; destroying
// it is not timed.
void timeCreation(HWND host, int words) {
    CreateDirectoryW(itemFolder().c_str(), nullptr);
    std::ofstream((itemFolder() + L"\\fete1.txt").c_str(), std::ios::binary)
        << holidayFileOfWords(words);
    writeItemText(L"hdcountry", L"4");
    double wall = 0;
    double cpu = 0;
    long long n = 0;
    while (wall < kMinimumSeconds * 2 || n < 5) {
        TODAYLISTITEM listItem{};
        const Clock from = now();
        HWND window = InitializeCustomItem(&listItem, host);
        const Clock to = now();
        wall += wallSeconds(from, to);
        cpu += cpuSeconds(from, to);
        ++n;
        if (window != nullptr) {
            DestroyWindow(window);
        }
        pumpMessages();
    }
    report("creation/holiday_file_words:" + std::to_string(words), wall, cpu, n,
           counter("holidays_of_first_month", g_item.holidays.mask != 0 ? 1 : 0));
    DeleteFileW((itemFolder() + L"\\fete1.txt").c_str());
}

} // namespace

int main() {
    if (!onScreen(480, 640, 192)) {
        std::fprintf(stderr, "wine bench: the prefix's screen is not 480x640 at 192 dpi\n");
        return 2;
    }
    deleteItemKey();
    writeItemText(L"nummondisp", L"3");
    writeItemText(L"hdcountry", L"2");
    libraryAttach(GetModuleHandleW(nullptr));
    HANDLE ready = CreateEventW(nullptr, TRUE, TRUE, TODAY_SHELL_READY_EVENT);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    RecordingHost recording; // answers the text colour: black
    openRecordingHost(recording);
    HWND host = recording.window;
    TODAYLISTITEM listItem{};
    HWND window = InitializeCustomItem(&listItem, host);
    if (host == nullptr || window == nullptr || ready == nullptr) {
        std::fprintf(stderr, "wine bench: the item could not be hosted\n");
        return 1;
    }
    SendMessageW(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&listItem), 0);
    const int height = static_cast<int>(listItem.cyp);
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOZORDER);
    HWND bare =
        makeWindow(kBareClass, bareProc, WS_CHILD | WS_VISIBLE, host, kBareTop, width, height);
    pumpMessages();

    // The first paints make what a paint keeps; the ones after them are the item's steady state.
    for (int i = 0; i < 3; ++i) {
        paintNow(window);
    }
    recordPlan(window);
    for (int i = 0; i < 3; ++i) {
        paintNow(bare);
    }
    const std::string size = "/months:3/jp/" + std::to_string(width) + "x" +
                             std::to_string(GetSystemMetrics(SM_CYSCREEN));
    const std::string records = counter("records", static_cast<double>(g_recorded.records.size()));
    const double itemAllocations = allocationsPerPaint([&] { paintNow(window); }, 100);
    // What one paint and one idle refresh query ask of the registry, nothing having changed.
    countRegistry("paint_unchanged/months:3", [&] { paintNow(window); });
    countRegistry("refresh_query_idle/queries:1", [&] {
        SendMessageW(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&listItem),
                     0);
    });
    const double bareAllocations = allocationsPerPaint([&] { paintNow(bare); }, 100);
    // Side by side, twice each in turn, so that a drift of the machine shows in both.
    for (int round = 0; round < 2; ++round) {
        timeLoop(
            "paint_whole" + size, [&] { paintNow(window); },
            records + "," + counter("allocs/paint", itemAllocations));
        timeLoop(
            "paint_bare_gdi_replayed" + size, [&] { paintNow(bare); },
            records + "," + counter("allocs/paint", bareAllocations));
    }
    timeLoop("refresh_query_message/queries:1", [&] {
        SendMessageW(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&listItem),
                     0);
    });

    // Where the query's time goes: the message route alone, the screen facts that every message
    // of the item reads first, and the decision itself.
    timeLoop("send_message_floor/messages:1", [&] { SendMessageW(bare, WM_NULL, 0, 0); });
    timeLoop("screen_metrics_read/calls:2", [] {
        volatile int metrics = GetSystemMetrics(SM_CXSCREEN) + GetSystemMetrics(SM_CYSCREEN);
        (void)metrics;
    });
    timeLoop("refresh_query_decision/queries:1", [&] {
        volatile bool answer = answerRefreshQuery(
            g_item, g_settings, reinterpret_cast<uint32_t*>(&listItem.cyp), [] { return true; });
        (void)answer;
    });
    // Where a paint's own time goes: the registry work that every paint does (the six masks of
    // each displayed month read, and the main group's save, which writes nothing when unchanged).
    timeLoop("paint_mark_reads/months:3_keys:18", [] {
        for (const MonthDate& m : g_item.monthDates) {
            loadMonthMarks(g_item.marks, m.year, m.month);
        }
    });
    timeLoop("paint_theme_save_unchanged/values:45",
             [] { applyThemeColours(g_settings, g_item.todayTextColour); });
    timeLoop("holiday_store_clear_empty/month_keys:0", [] { clearCustomHolidays(); });

    // An options dialog as the user opens and closes it with OK: made from its template, filled,
    // collected, its group saved.
    timeDialog(window, "months_and_font", CMD_MONTHS_AND_FONT);
    timeDialog(window, "category_1", CMD_CATEGORY1);
    timeDialog(window, "display_height", CMD_DISPLAY_HEIGHT);

    DestroyWindow(bare);
    DestroyWindow(window);
    pumpMessages();
    timeCreation(host, 1000);

    closeRecordingHost(recording);
    libraryDetach();
    CloseHandle(ready);
    deleteItemKey();
    return 0;
}
