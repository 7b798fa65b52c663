// todayhost: a stand-in for the device's Today screen. It finds the custom items registered under
// HKLM\Software\Microsoft\Today\Items the way the device does, loads each library, asks it for its
// window by ordinal 240, stacks the windows by their reported heights, polls them for a refresh,
// answers their colour queries from its theme and paints the Today background under them.
//
// Options:
//   --poll MS          refresh-query interval (default 2000)
//   --ready-delay MS   delay before the shell-ready event is set (default 500)
//   --text dark|light  the theme's text colour (default dark: black text on a light background)
//   --report FILE      append one line per event (loads, queries, backgrounds) to FILE
//   --quit-after MS    close the host after MS milliseconds
//   --command ID       once the shell is ready, send each item the menu command ID (an options
//                      dialog opens as if chosen from the item's menu)
//   --clock YYYY-MM-DDTHH:MM
//                      a clock that stands still at that local time: the top bar shows it and
//                      each item reads it as the time of day, so that pictures of the screen are
//                      the same whenever they are made
//
// The report's line "painted" says that the screen has been drawn once the shell was ready (with
// --command, once the window the command opened has been drawn too): a picture taken after it
// shows the whole screen.
//   -h, --help         print the options and exit
//
// The options and any error in them are printed where the host was started from (a message box
// shows them only when it has no output to write to); a bad option ends it with exit code 2.
#include "platform/today.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdarg>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kItemsKey[] = L"Software\\Microsoft\\Today\\Items";
constexpr wchar_t kHostClass[] = L"MoonleafTodayHost";
constexpr int kTopBarHeight96 = 26; // at 96 dots per inch
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT_PTR kReadyTimer = 2;
constexpr UINT_PTR kQuitTimer = 3;
constexpr UINT_PTR kClockTimer = 4;
constexpr UINT_PTR kPaintedTimer = 5;
constexpr UINT kPaintedCheckMs = 100;

// The options, one to a line, so that a message box of them fits a small screen.
constexpr char kUsage[] = "usage: todayhost [--poll MS] [--ready-delay MS]\n"
                          "                 [--text dark|light] [--report FILE]\n"
                          "                 [--quit-after MS] [--command ID]\n"
                          "                 [--clock YYYY-MM-DDTHH:MM]\n"
                          "  --poll MS          refresh query every MS ms (2000)\n"
                          "  --ready-delay MS   shell ready after MS ms (500)\n"
                          "  --text dark|light  the theme's text colour (dark)\n"
                          "  --report FILE      append each event to FILE\n"
                          "  --quit-after MS    close after MS ms\n"
                          "  --command ID       send each item command ID once ready\n"
                          "  --clock TIME       a clock standing at local TIME\n"
                          "  -h, --help         print this and exit\n";

struct HostedItem {
    std::wstring name;
    DWORD order = 0;
    HMODULE library = nullptr;
    TODAYLISTITEM listItem{};
};

struct Theme {
    COLORREF text;
    COLORREF top;    // background colour at the top of the screen
    COLORREF bottom; // and at the bottom
    COLORREF bar;
};

constexpr Theme kDarkText = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(196, 216, 240), RGB(16, 40, 96)};
constexpr Theme kLightText = {RGB(255, 255, 255), RGB(40, 64, 120), RGB(8, 16, 40), RGB(0, 0, 0)};

struct Host {
    HWND window = nullptr;
    Theme theme = kDarkText;
    UINT pollMs = 2000;
    UINT readyDelayMs = 500;
    UINT quitAfterMs = 0;
    UINT command = 0;
    std::wstring reportPath;
    bool fixedClock = false;
    SYSTEMTIME clock{}; // the time of a fixed clock, its day of the week included
    bool paintedReported = false;
    HANDLE shellReady = nullptr;
    std::vector<HostedItem> items;
};

Host g_host;

void report(const char* format, ...) {
    if (g_host.reportPath.empty()) {
        return;
    }
    FILE* file = _wfopen(g_host.reportPath.c_str(), L"a");
    if (file == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fclose(file);
}

std::string narrow(const std::wstring& text) {
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(bytes > 0 ? static_cast<size_t>(bytes - 1) : 0, '\0');
    if (bytes > 1) {
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), bytes, nullptr, nullptr);
    }
    return out;
}

bool readDword(HKEY key, const wchar_t* name, DWORD& value) {
    DWORD type = 0;
    DWORD size = sizeof(value);
    DWORD read = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&read), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(read)) {
        return false;
    }
    value = read;
    return true;
}

bool readText(HKEY key, const wchar_t* name, wchar_t* buffer, DWORD capacity) {
    DWORD type = 0;
    DWORD size = (capacity - 1) * sizeof(wchar_t);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return false;
    }
    buffer[size / sizeof(wchar_t)] = L'\0';
    return true;
}

// The local time: the fixed clock's when there is one.
void WINAPI hostLocalTime(SYSTEMTIME* now) {
    if (now == nullptr) {
        return;
    }
    if (g_host.fixedClock) {
        *now = g_host.clock;
    } else {
        GetLocalTime(now);
    }
}

// A library's import slot of a function of kernel32, or nullptr when it imports none such.
void** importSlot(HMODULE library, const char* function) {
    auto* base = reinterpret_cast<BYTE*>(library);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) {
        return nullptr;
    }
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        return nullptr;
    }
    for (auto* module =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         module->Name != 0; ++module) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + module->Name), "kernel32.dll") != 0 ||
            module->OriginalFirstThunk == 0) {
            continue;
        }
        auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
        const auto* name =
            reinterpret_cast<const IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
        for (; name->u1.AddressOfData != 0; ++name, ++slot) {
            if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) {
                continue;
            }
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) {
                return reinterpret_cast<void**>(&slot->u1.Function);
            }
        }
    }
    return nullptr;
}

// With a fixed clock, an item's import of GetLocalTime (how it learns today's date) is pointed at
// the host's clock before the item starts. The report names the date that the item's own import
// then answers, or that the item could not be given the clock.
void giveItemTheClock(HMODULE library, const std::string& name) {
    if (!g_host.fixedClock) {
        return;
    }
    void** slot = importSlot(library, "GetLocalTime");
    DWORD access = 0;
    if (slot == nullptr || !VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &access)) {
        report("clock-fixed %s failed", name.c_str());
        return;
    }
    *slot = reinterpret_cast<void*>(&hostLocalTime);
    VirtualProtect(slot, sizeof *slot, access, &access);
    SYSTEMTIME seen{};
    reinterpret_cast<decltype(&GetLocalTime)> (*slot)(&seen);
    report("clock-fixed %s %04u-%02u-%02u %u", name.c_str(), seen.wYear, seen.wMonth, seen.wDay,
           seen.wDayOfWeek);
}

// Custom items (Type 4) that are enabled, in their Order.
void findItems() {
    HKEY items = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kItemsKey, 0, KEY_READ, &items) != ERROR_SUCCESS) {
        report("items none");
        return;
    }
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD length = static_cast<DWORD>(std::size(name));
        if (RegEnumKeyExW(items, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        HKEY itemKey = nullptr;
        if (RegOpenKeyExW(items, name, 0, KEY_READ, &itemKey) != ERROR_SUCCESS) {
            continue;
        }
        DWORD type = 0;
        DWORD enabled = 1;
        DWORD order = 0;
        HostedItem item;
        bool custom = readDword(itemKey, L"Type", type) && type == tlitCustom;
        readDword(itemKey, L"Enabled", enabled);
        readDword(itemKey, L"Order", order);
        bool hasLibrary = readText(itemKey, L"DLL", item.listItem.szDLLPath, MAX_PATH);
        RegCloseKey(itemKey);
        if (!custom || enabled == 0 || !hasLibrary) {
            continue;
        }
        item.name = name;
        item.order = order;
        lstrcpynW(item.listItem.szName, name, MAX_ITEMNAME);
        item.listItem.tlit = tlitCustom;
        item.listItem.dwOrder = order;
        item.listItem.fEnabled = TRUE;
        g_host.items.push_back(item);
    }
    RegCloseKey(items);
    std::stable_sort(g_host.items.begin(), g_host.items.end(),
                     [](const HostedItem& a, const HostedItem& b) { return a.order < b.order; });
}

void loadItems() {
    for (HostedItem& item : g_host.items) {
        std::string name = narrow(item.name);
        item.library = LoadLibraryW(item.listItem.szDLLPath);
        if (item.library == nullptr) {
            report("load %s failed %lu", name.c_str(), GetLastError());
            continue;
        }
        auto initialize = reinterpret_cast<PFNCUSTOMINITIALIZEITEM>(reinterpret_cast<void*>(
            GetProcAddress(item.library, MAKEINTRESOURCEA(TODAY_INITIALIZE_ORDINAL))));
        if (initialize == nullptr) {
            report("load %s no-entry", name.c_str());
            continue;
        }
        giveItemTheClock(item.library, name);
        item.listItem.hinstDLL = item.library;
        item.listItem.hwndCustom = initialize(&item.listItem, g_host.window);
        report("load %s %s", name.c_str(), item.listItem.hwndCustom ? "window" : "no-window");
    }
}

int screenDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    return dpi;
}

int topBarHeight() {
    return MulDiv(kTopBarHeight96, screenDpi(), 96);
}

void layoutItems() {
    RECT client;
    GetClientRect(g_host.window, &client);
    int y = topBarHeight();
    for (HostedItem& item : g_host.items) {
        if (item.listItem.hwndCustom == nullptr) {
            continue;
        }
        int height = static_cast<int>(item.listItem.cyp);
        SetWindowPos(item.listItem.hwndCustom, nullptr, 0, y, client.right, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        y += height;
    }
}

void pollItems() {
    bool changed = false;
    for (HostedItem& item : g_host.items) {
        if (item.listItem.hwndCustom == nullptr) {
            continue;
        }
        LRESULT answer = SendMessageW(item.listItem.hwndCustom, WM_TODAYCUSTOM_QUERYREFRESHCACHE,
                                      reinterpret_cast<WPARAM>(&item.listItem), 0);
        report("query %s %s cyp=%lu", narrow(item.name).c_str(), answer ? "TRUE" : "FALSE",
               item.listItem.cyp);
        if (answer) {
            changed = true;
            InvalidateRect(item.listItem.hwndCustom, nullptr, TRUE);
        }
    }
    if (changed) {
        layoutItems();
    }
}

COLORREF blend(COLORREF a, COLORREF b, int numerator, int denominator) {
    auto mix = [&](int x, int y) { return x + (y - x) * numerator / denominator; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
               mix(GetBValue(a), GetBValue(b)));
}

// The Today background: a vertical gradient over the whole host window. rect is in dc's
// coordinates, which start hostY pixels below the top of the host window.
void paintBackground(HDC dc, const RECT& rect, int hostY) {
    RECT client;
    GetClientRect(g_host.window, &client);
    int height = std::max<int>(1, client.bottom);
    for (int y = rect.top; y < rect.bottom; ++y) {
        int position = std::clamp(y + hostY, 0, height);
        HBRUSH brush =
            CreateSolidBrush(blend(g_host.theme.top, g_host.theme.bottom, position, height));
        RECT line = {rect.left, y, rect.right, y + 1};
        FillRect(dc, &line, brush);
        DeleteObject(brush);
    }
}

void paintTopBar(HDC dc) {
    RECT client;
    GetClientRect(g_host.window, &client);
    int height = topBarHeight();
    RECT bar = {0, 0, client.right, height};
    HBRUSH brush = CreateSolidBrush(g_host.theme.bar);
    FillRect(dc, &bar, brush);
    DeleteObject(brush);
    // The device's title bar in its Japanese face: the start menu's caption and the clock.
    HFONT font = CreateFontW(-MulDiv(9, screenDpi(), 72), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH, L"MS UI Gothic");
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT text = {6, 0, client.right - 6, height};
    DrawTextW(dc, L"スタート", -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SYSTEMTIME now;
    hostLocalTime(&now);
    wchar_t clock[32];
    swprintf(clock, std::size(clock), L"%u月%u日 %02u:%02u", now.wMonth, now.wDay, now.wHour,
             now.wMinute);
    DrawTextW(dc, clock, -1, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, previous);
    DeleteObject(font);
    // The report hears of the clock when it shows another minute, not at every repaint.
    static int reportedMinute = -1;
    if (now.wHour * 60 + now.wMinute != reportedMinute) {
        reportedMinute = now.wHour * 60 + now.wMinute;
        report("clock %02u:%02u", now.wHour, now.wMinute);
    }
}

// The clock's next turn: the top bar is drawn again just after the minute changes (a fixed clock
// never turns).
void armClock() {
    if (g_host.fixedClock) {
        return;
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    const UINT intoMinute = now.wSecond * 1000u + now.wMilliseconds;
    SetTimer(g_host.window, kClockTimer, 60000u - std::min(intoMinute, 59999u) + 50u, nullptr);
}

void redrawClock() {
    RECT client;
    GetClientRect(g_host.window, &client);
    RECT bar = {0, 0, client.right, topBarHeight()};
    InvalidateRect(g_host.window, &bar, TRUE);
    armClock();
}

// The visible top-level windows of the host's thread: the host's own and any dialog an item opened.
BOOL CALLBACK collectThreadWindow(HWND window, LPARAM windows) {
    if (IsWindowVisible(window)) {
        reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    }
    return TRUE;
}

// Once the screen is complete, its windows are drawn at once and the report says so: with
// --command only when the command has opened a window of its own.
void reportPainted(HWND window) {
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), collectThreadWindow,
                      reinterpret_cast<LPARAM>(&windows));
    const bool opened = std::any_of(windows.begin(), windows.end(),
                                    [](HWND shown) { return shown != g_host.window; });
    if (g_host.command != 0 && !opened) {
        return; // the command's window has not shown yet: asked again at the next check
    }
    for (HWND shown : windows) {
        RedrawWindow(shown, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    GdiFlush();
    KillTimer(window, kPaintedTimer);
    if (!g_host.paintedReported) {
        g_host.paintedReported = true;
        if (opened) {
            report("painted %u windows", static_cast<unsigned>(windows.size()));
        } else {
            report("painted");
        }
    }
}

LRESULT drawWatermark(const TODAYDRAWWATERMARKINFO* info) {
    if (info == nullptr || info->hdc == nullptr) {
        return FALSE;
    }
    POINT origin = {0, 0};
    if (info->hwnd != nullptr) {
        MapWindowPoints(info->hwnd, g_host.window, &origin, 1);
    }
    paintBackground(info->hdc, info->rc, origin.y);
    report("watermark %ld %ld %ld %ld y=%ld", info->rc.left, info->rc.top, info->rc.right,
           info->rc.bottom, origin.y);
    return TRUE;
}

LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_host.window == nullptr) {
        g_host.window = window; // messages of the creation itself come before it returns
    }
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        paintBackground(reinterpret_cast<HDC>(wParam), client, 0);
        return TRUE;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        paintTopBar(dc);
        EndPaint(window, &ps);
        return 0;
    }
    case TODAYM_GETCOLOR:
        return g_host.theme.text; // text, and the highlight colours alike
    case TODAYM_DRAWWATERMARK:
        return drawWatermark(reinterpret_cast<const TODAYDRAWWATERMARKINFO*>(lParam));
    case WM_TIMER:
        if (wParam == kPollTimer) {
            pollItems();
        } else if (wParam == kReadyTimer) {
            KillTimer(window, kReadyTimer);
            SetEvent(g_host.shellReady);
            report("ready");
            pollItems();
            if (g_host.command != 0) {
                for (const HostedItem& item : g_host.items) {
                    if (item.listItem.hwndCustom != nullptr) {
                        PostMessageW(item.listItem.hwndCustom, WM_COMMAND, g_host.command, 0);
                    }
                }
            }
            SetTimer(window, kPaintedTimer, kPaintedCheckMs, nullptr);
        } else if (wParam == kPaintedTimer) {
            reportPainted(window);
        } else if (wParam == kClockTimer) {
            redrawClock();
        } else if (wParam == kQuitTimer) {
            KillTimer(window, kQuitTimer);
            PostMessageW(window, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// YYYY-MM-DDTHH:MM, a real day and time of day; the day of the week is worked out from it.
bool parseClock(const wchar_t* text, SYSTEMTIME& clock) {
    constexpr wchar_t kShape[] = L"dddd-dd-ddTdd:dd";
    if (std::wcslen(text) != std::size(kShape) - 1) {
        return false;
    }
    for (size_t i = 0; kShape[i] != L'\0'; ++i) {
        const bool digit = text[i] >= L'0' && text[i] <= L'9';
        if (kShape[i] == L'd' ? !digit : text[i] != kShape[i]) {
            return false;
        }
    }
    auto number = [text](size_t at, size_t digits) {
        WORD value = 0;
        for (size_t i = at; i < at + digits; ++i) {
            value = static_cast<WORD>(value * 10 + (text[i] - L'0'));
        }
        return value;
    };
    SYSTEMTIME parsed{};
    parsed.wYear = number(0, 4);
    parsed.wMonth = number(5, 2);
    parsed.wDay = number(8, 2);
    parsed.wHour = number(11, 2);
    parsed.wMinute = number(14, 2);
    // The system's own calendar refuses a day the month does not have and a time past 23:59.
    FILETIME asFileTime;
    SYSTEMTIME read{};
    if (parsed.wYear < 1601 || !SystemTimeToFileTime(&parsed, &asFileTime) ||
        !FileTimeToSystemTime(&asFileTime, &read) || read.wYear != parsed.wYear ||
        read.wMonth != parsed.wMonth || read.wDay != parsed.wDay || read.wHour != parsed.wHour ||
        read.wMinute != parsed.wMinute) {
        return false;
    }
    clock = read;
    return true;
}

bool parseNumber(const wchar_t* text, UINT& value) {
    wchar_t* end = nullptr;
    unsigned long parsed = std::wcstoul(text, &end, 10);
    if (end == text || *end != L'\0' || parsed > 86400000UL) {
        return false;
    }
    value = static_cast<UINT>(parsed);
    return true;
}

enum class Options { Run, Help, Bad };

// The command line read into g_host; for a bad one, what is wrong with it in `problem`.
Options parseOptions(int argc, wchar_t** argv, std::string& problem) {
    for (int i = 1; i < argc; ++i) {
        const std::wstring option = argv[i];
        if (option == L"--help" || option == L"-h") {
            return Options::Help;
        }
        const bool known = option == L"--poll" || option == L"--ready-delay" ||
                           option == L"--quit-after" || option == L"--command" ||
                           option == L"--text" || option == L"--report" || option == L"--clock";
        if (!known) {
            problem = "unknown option '" + narrow(option) + "'";
            return Options::Bad;
        }
        if (i + 1 >= argc) {
            problem = "option '" + narrow(option) + "' needs a value";
            return Options::Bad;
        }
        const wchar_t* value = argv[++i];
        bool good = true;
        if (option == L"--poll") {
            good = parseNumber(value, g_host.pollMs) && g_host.pollMs > 0;
        } else if (option == L"--ready-delay") {
            good = parseNumber(value, g_host.readyDelayMs);
        } else if (option == L"--quit-after") {
            good = parseNumber(value, g_host.quitAfterMs);
        } else if (option == L"--command") {
            good = parseNumber(value, g_host.command) && g_host.command <= 0xFFFF;
        } else if (option == L"--text") {
            good = std::wcscmp(value, L"dark") == 0 || std::wcscmp(value, L"light") == 0;
            g_host.theme = std::wcscmp(value, L"light") == 0 ? kLightText : kDarkText;
        } else if (option == L"--clock") {
            good = parseClock(value, g_host.clock);
            g_host.fixedClock = good;
        } else {
            g_host.reportPath = value;
        }
        if (!good) {
            problem = "bad value '" + narrow(value) + "' for option '" + narrow(option) + "'";
            return Options::Bad;
        }
    }
    return Options::Run;
}

// Writes the text to the standard output or error the host was started with; false when it has
// none (started from the desktop), so that the caller can show it in a message box instead.
bool printTo(DWORD which, const std::string& text) {
    HANDLE out = GetStdHandle(which);
    if (out == nullptr || out == INVALID_HANDLE_VALUE || GetFileType(out) == FILE_TYPE_UNKNOWN) {
        return false;
    }
    DWORD written = 0;
    return WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

void tellUser(DWORD which, const std::string& text, UINT icon) {
    if (printTo(which, text)) {
        return;
    }
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(length, 1)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), length);
    MessageBoxW(nullptr, wide.c_str(), L"todayhost", MB_OK | icon);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::string problem = "cannot read the command line";
    const Options options = argv != nullptr ? parseOptions(argc, argv, problem) : Options::Bad;
    if (argv != nullptr) {
        LocalFree(argv);
    }
    if (options == Options::Help) {
        tellUser(STD_OUTPUT_HANDLE, kUsage, MB_ICONINFORMATION);
        return 0;
    }
    if (options == Options::Bad) {
        tellUser(STD_ERROR_HANDLE, "todayhost: " + problem + "\n" + kUsage, MB_ICONERROR);
        return 2;
    }

    // The shell's readiness signal, not yet set: items must not lay out before it is.
    g_host.shellReady = CreateEventW(nullptr, TRUE, FALSE, TODAY_SHELL_READY_EVENT);

    WNDCLASSW wc{};
    wc.lpfnWndProc = hostWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kHostClass;
    RegisterClassW(&wc);
    g_host.window =
        CreateWindowExW(0, kHostClass, L"Today", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                        GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                        nullptr, instance, nullptr);
    if (g_host.window == nullptr) {
        return 1;
    }
    report("screen %d %d", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    findItems();
    loadItems();
    layoutItems();

    SetTimer(g_host.window, kPollTimer, g_host.pollMs, nullptr);
    SetTimer(g_host.window, kReadyTimer, g_host.readyDelayMs, nullptr);
    if (g_host.quitAfterMs > 0) {
        SetTimer(g_host.window, kQuitTimer, g_host.quitAfterMs, nullptr);
    }
    armClock();
    pollItems();

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    for (HostedItem& item : g_host.items) {
        if (item.library != nullptr) {
            FreeLibrary(item.library);
        }
    }
    CloseHandle(g_host.shellReady);
    report("exit");
    return 0;
}
