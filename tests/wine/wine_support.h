// Helpers of the Wine tests: paths beside the test program, the item key, child processes and a
// parent window that records what the item sends to its host.
#pragma once

#include "item/item_state.h"
#include "platform/today.h"

#include <windows.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

// How long a test waits at most for what must happen (a window that shows, a program that ends,
// a menu that opens): a bound against a hang, never a margin that a test relies on. Waits end as
// soon as the awaited thing is there, so a busy machine only makes them longer.
constexpr DWORD kPatienceMs = 60000;

// The seconds since a moment of the steady clock, for the figures a test prints.
inline double secondsSince(std::chrono::steady_clock::time_point started) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// Waits up to timeoutMs for a condition, checking every 20 ms.
template <typename Condition> bool waitFor(Condition condition, DWORD timeoutMs) {
    for (DWORD waited = 0;; waited += 20) {
        if (condition()) {
            return true;
        }
        if (waited >= timeoutMs) {
            return false;
        }
        Sleep(20);
    }
}

// labelsmith's main window when the process of that number shows it, or null.
HWND labelsmithWindowOf(DWORD processId);

std::wstring besideTests(const wchar_t* fileName);
// A file beside the tests that no other test program running now names: process numbers are a
// Wine server's, and the tests of other screens run in other prefixes, under other servers, at
// the same time, so the name carries the prefix's screen (MOONLEAF_SCREEN) and the process.
std::wstring ownFileBesideTests(const std::wstring& what);
std::string readTextFile(const std::wstring& path);
std::vector<std::string> splitLines(const std::string& text);

// Removes the item key and everything below it.
void deleteItemKey();

// The item key's values and those of every key below it, by path and name.
struct KeyValue {
    DWORD type = 0;
    std::vector<BYTE> bytes;
    friend bool operator==(const KeyValue&, const KeyValue&) = default;
};
using StoredKey = std::map<std::wstring, KeyValue>;

StoredKey storedItemKey();
// The same of any key below HKEY_LOCAL_MACHINE: its values and those of every key below it.
StoredKey storedKeyAt(const std::wstring& path);
// Writes a text value of the item key as the item writes its texts, through its registry layer:
// REG_SZ without a terminating null. False when the key cannot be made.
bool writeItemText(const wchar_t* name, const wchar_t* text);
// The item's folder under Program Files, where its holiday and language files lie.
std::wstring itemFolder();
void writeTodayItem(const wchar_t* name, const std::wstring& dll, DWORD type, DWORD enabled,
                    DWORD order);
void deleteTodayItem(const wchar_t* name);

// Where a control stands in its dialog, in the dialog's client pixels; and where a rectangle of
// dialog units falls there.
RECT controlInDialog(HWND dialog, HWND control);
RECT dialogUnitsInPixels(HWND dialog, RECT units);

// Runs a program and waits for it; the exit code, or -1 when it could not be started or did not
// end within the time-out.
int runProgram(const std::wstring& commandLine, DWORD timeoutMs);

// A top-level window standing in for the Today host in-process: it answers TODAYM_GETCOLOR with
// textColour and records each TODAYM_DRAWWATERMARK it receives, filling its rectangle with a plain
// background (kRecordingBackground), so that a paint of the item never shows what an earlier
// paint left.
constexpr COLORREF kRecordingBackground = RGB(0xFF, 0xFF, 0xFF);
struct RecordingHost {
    HWND window = nullptr;
    COLORREF textColour = RGB(0, 0, 0);
    std::vector<TODAYDRAWWATERMARKINFO> watermarks;
};
void openRecordingHost(RecordingHost& host);
void closeRecordingHost(RecordingHost& host);

// The item library loaded from beside the tests, with its entry.
struct LoadedItem {
    HMODULE library = nullptr;
    PFNCUSTOMINITIALIZEITEM initialize = nullptr;
};
LoadedItem loadItemLibrary();

// The item library loaded and its window created under a recording host, with the shell's
// ready event made in the given state.
struct HostedItem {
    RecordingHost host;
    LoadedItem item;
    HANDLE ready = nullptr;
    HWND window = nullptr;
    TODAYLISTITEM listItem{};
};
bool openHostedItem(HostedItem& hosted, bool shellReady);
void closeHostedItem(HostedItem& hosted);
// Sends the refresh query with the hosted list entry.
LRESULT queryRefresh(HostedItem& hosted);

// Destroys an item window and its host window where they are there, and lets their last
// messages go by; both handles become null.
void destroyItemAndHost(HWND& window, HWND& host);
// Stores the month mask of custom-day category N for a month, as the tag command stores it.
// False when the month key cannot be made.
bool storeMonthMask(int category, int year, int month, DWORD mask);

// Whether the screen this prefix emulates is width x height at dpi dots per inch.
bool onScreen(int width, int height, int dpi);

// The row of a per-screen table (rows with width, height and dpi) for this prefix's screen, or
// null when it is none of them.
template <typename Row, size_t N> const Row* rowForThisScreen(const Row (&rows)[N]) {
    for (const Row& row : rows) {
        if (onScreen(row.width, row.height, row.dpi)) {
            return &row;
        }
    }
    return nullptr;
}

// A 32-bit bitmap of width x height for dc, top row first, its pixels (blue, green, red from the
// low byte up) at *bits.
HBITMAP createTopDownBitmap(HDC dc, int width, int height, void** bits);
// The pixels of a rectangle of the window, row by row, without their top byte.
std::vector<COLORREF> windowPixels(HWND window, int left, int top, int right, int bottom);
// The item's paint font at fonts 5 in the window's context: its metrics and the extent of text
// (when given) drawn in it.
struct PaintFontMeasure {
    TEXTMETRICW metrics{};
    SIZE extent{};
};
PaintFontMeasure measureInPaintFont(HWND window, const wchar_t* text = nullptr);

// How many of the pixels have the colour.
int countOf(const std::vector<COLORREF>& pixels, COLORREF colour);

// A stand-in Today host across the screen that draws a plain grey background (kWatermark) under
// its items and answers TODAYM_GETCOLOR with textColour.
constexpr COLORREF kWatermark = RGB(0x80, 0x80, 0x80);
HWND openGreyHost(COLORREF textColour);

// The item window of this process's shell library in a recording host, the item key removed and
// the library's state fresh first; null when the window could not be made.
HWND openShellItem(RecordingHost& host, TODAYLISTITEM& listItem);

// Where the last paint of the item (g_item) drew the day of month position m, or null.
const DayCell* paintedCell(int m, int day);
// The stored mask of a category for a month, or -1 when it is absent.
int64_t storedMonthMask(int category, const MonthDate& month);

// Dispatches the thread's pending messages.
void pumpMessages();
