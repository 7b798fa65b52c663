// Every failable platform call of the item's everyday life failing in turn. moonleaf.dll is loaded
// as the Today host loads it and its import table patched (fault_injection.h); the path runs
// once with nothing failing to count its calls, then once per call with that call failing, then
// once more with nothing failing. The path: creation with the user's holiday file, a refresh
// query, the first paint, an unchanged paint, a refresh query, a tap on a day, a hold on a day
// with the day menu's tag chosen, a tap on the calendar icon with its menu dismissed.
//
// Every run must show: no crash, no message box, no dialog; every registry key and file opened
// closed again; every font, pen and brush deleted once the window is gone, every menu and icon
// once the library is; the process's kernel handles back to their count before the run; every
// stored value as before the run or as the clean run's choices set it; and, with the calls
// answered again, a refresh query and a paint show pixel for pixel what an item created afresh
// over the same key shows.
#include "dialog_driver.h"
#include "dialogs/dialog_table.h"
#include "fault_injection.h"
#include "item/item_win32.h"
#include "item/press_win32.h"
#include "one_day.h"
#include "resources/moonleaf_ids.h"
#include "settings/value_table.h"
#include "wine_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <chrono>
#include <cwchar>
#include <winternl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int kTaggedDay = 10;
constexpr int kTappedDay = 12;

std::string narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// A stored value as a failure shows it: its type and bytes in hexadecimal, or "absent".
std::string shown(const StoredKey& key, const std::wstring& name) {
    const auto found = key.find(name);
    if (found == key.end()) {
        return "absent";
    }
    std::string text = "type " + std::to_string(found->second.type) + ":";
    for (BYTE b : found->second.bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, " %02x", b);
        text += digits;
    }
    return text;
}

// The user's key: one month, the second holiday file, font size 7, English, bricks of the
// rounded square, weeks from Monday, the header colour picked, a tap on a day doing nothing (or,
// where it starts the scheduler, starting the second one), the second category named, listed in
// the day menu, with its background on and a mark on the 3rd of this month.
void storeUsersKey(const SYSTEMTIME& today, bool tapStartsScheduler = false) {
    deleteItemKey();
    const std::pair<const wchar_t*, const wchar_t*> texts[] = {
        {L"nummondisp", L"1"}, {L"hdcountry", L"5"},
        {L"fonts", L"7"},      {L"uilang", L"1"},
        {L"bkground", L"2"},   {L"smonday", L"10"},
        {L"usdfclrhd", L"11"}, {L"link", tapStartsScheduler ? L"10" : L"12"},
    };
    for (const auto& [name, text] : texts) {
        ASSERT_TRUE(writeItemText(name, text));
    }
    const std::pair<const wchar_t*, DWORD> numbers[] = {
        {L"hdclrd", 0x123456},     {L"hdclrnd", 0x123456},
        {L"cday2bkclr", 0x00AA00}, {L"cday2bkshape", DayShapeSquare},
        {L"cday2showinmenu", 1},   {L"yoteihyotype", 2}};
    for (const auto& [name, number] : numbers) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE,
                                  reinterpret_cast<const wchar_t*>(kItemKeyPath), name, REG_DWORD,
                                  &number, sizeof number),
                  ERROR_SUCCESS);
    }
    const wchar_t gym[] = L"Gym";
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE,
                              reinterpret_cast<const wchar_t*>(kCategoryKeyPaths[1]), L"cday2name",
                              REG_SZ, gym, sizeof gym),
              ERROR_SUCCESS);
    ASSERT_TRUE(storeMonthMask(2, today.wYear, today.wMonth, 1u << 2));
}

// The second holiday file: the 7th and the 20th of this month.
void writeHolidayFile(const SYSTEMTIME& today) {
    CreateDirectoryW(itemFolder().c_str(), nullptr);
    char line[96];
    std::snprintf(line, sizeof line, "format=2 %d/%d/7 %d/%d/20\r\n", today.wYear, today.wMonth,
                  today.wYear, today.wMonth);
    std::ofstream((itemFolder() + L"\\fete2.txt").c_str(), std::ios::binary) << line;
}

// The kernel handles of this process by value, with their kinds, save the locks of the
// runtime's exception support: a mutant and semaphores that the library's runtime makes at the
// first exception thrown in it (a heap that has run out) and keeps while it is loaded, as it
// keeps its icons. Wine's handle count reads 0, so the handles are listed: by one query of the
// prefix's handle table (each sweep run lists them two or three times, and asking every value
// one by one took four fifths of the sweep), or, where that query is refused, as every handle
// value that names an open handle (Wine numbers them from 4 in steps of 4, lowest free first).
using KernelHandles = std::map<ULONG_PTR, std::wstring>;
std::wstring handleKind(HANDLE handle) {
    using QueryObject = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    static const auto queryObject = reinterpret_cast<QueryObject>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
    constexpr int kObjectTypeInformation = 2;
    alignas(8) BYTE type[512] = {};
    ULONG size = 0;
    const auto* name = reinterpret_cast<const UNICODE_STRING*>(type);
    if (queryObject != nullptr &&
        queryObject(handle, kObjectTypeInformation, type, sizeof type, &size) == 0 &&
        name->Buffer != nullptr) {
        return std::wstring(name->Buffer, name->Length / sizeof(wchar_t));
    }
    return {};
}

// The handle values of this process from the handle table of the whole prefix; false where the
// query is refused.
bool listedHandleValues(std::vector<ULONG_PTR>& values) {
    struct Entry { // one row of the table, as the system information class 16 gives it
        USHORT process;
        USHORT creatorBackTraceIndex;
        UCHAR objectTypeIndex;
        UCHAR attributes;
        USHORT value;
        PVOID object;
        ULONG grantedAccess;
    };
    struct Table {
        ULONG count;
        Entry entries[1];
    };
    using QuerySystem = LONG(WINAPI*)(int, void*, ULONG, ULONG*);
    static const auto querySystem = reinterpret_cast<QuerySystem>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    constexpr int kSystemHandleInformation = 16;
    constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
    if (querySystem == nullptr) {
        return false;
    }
    std::vector<BYTE> buffer(64 * 1024);
    for (;;) {
        ULONG needed = 0;
        const LONG status = querySystem(kSystemHandleInformation, buffer.data(),
                                        static_cast<ULONG>(buffer.size()), &needed);
        if (status == kInfoLengthMismatch) {
            buffer.resize(std::max<std::size_t>(2 * buffer.size(), needed + 4096));
            continue;
        }
        if (status != 0) {
            return false;
        }
        break;
    }
    const auto* table = reinterpret_cast<const Table*>(buffer.data());
    const std::size_t room = (buffer.size() - offsetof(Table, entries)) / sizeof(Entry);
    const DWORD self = GetCurrentProcessId();
    for (std::size_t i = 0; i < table->count && i < room; ++i) {
        if (table->entries[i].process == self) {
            values.push_back(table->entries[i].value);
        }
    }
    return true;
}

KernelHandles openKernelHandles() {
    std::vector<ULONG_PTR> values;
    if (!listedHandleValues(values)) {
        values.clear();
        for (ULONG_PTR value = 4; value < 0x4000; value += 4) {
            DWORD flags = 0;
            if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
                values.push_back(value);
            }
        }
    }
    KernelHandles handles;
    for (ULONG_PTR value : values) {
        std::wstring kind = handleKind(reinterpret_cast<HANDLE>(value));
        if (kind != L"Mutant" && kind != L"Semaphore") {
            handles[value] = std::move(kind);
        }
    }
    return handles;
}

int kernelHandles() {
    return static_cast<int>(openKernelHandles().size());
}

// The handles opened since before and still open, save the records that the threads library of
// the runtime keeps of this thread past the library's unload (its handle duplicated, and an event
// beside it): one per load, and one more where the library's runtime made another. A handle the
// item leaks is any other, or an event beyond the records.
int handlesOpenedBeyondThreadRecords(const KernelHandles& before) {
    int threads = 0;
    int events = 0;
    int others = 0;
    for (const auto& [value, kind] : openKernelHandles()) {
        const auto was = before.find(value);
        if (was != before.end() && was->second == kind) {
            continue;
        }
        if (kind == L"Thread" &&
            GetThreadId(reinterpret_cast<HANDLE>(value)) == GetCurrentThreadId()) {
            ++threads;
        } else if (kind == L"Event") {
            ++events;
        } else {
            ++others;
        }
    }
    return others + std::max(0, events - threads);
}

std::vector<COLORREF> itemPixels(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    HDC memory = CreateCompatibleDC(dc);
    void* bits = nullptr;
    HBITMAP bitmap = createTopDownBitmap(dc, client.right, client.bottom, &bits);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    GdiFlush();
    std::vector<COLORREF> pixels(static_cast<const DWORD*>(bits),
                                 static_cast<const DWORD*>(bits) + client.right * client.bottom);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, dc);
    for (COLORREF& p : pixels) {
        p &= 0xFFFFFF;
    }
    return pixels;
}

// The steps of the path, by name, for the figures.
enum Step {
    StepCreation,
    StepQuery,
    StepFirstPaint,
    StepUnchangedPaint,
    StepSecondQuery,
    StepTapOnDay,
    StepHoldAndChoice,
    StepTapOnIcon,
    StepCount
};
constexpr const char* kStepNames[StepCount] = {
    "creation with user files", "refresh query", "first paint",         "unchanged paint",
    "refresh query again",      "tap on a day",  "hold, day menu, tag", "tap on the icon, menu"};

struct Points {
    POINT taggedDay{};
    POINT tappedDay{};
};

struct Session {
    int handlesAtLoad = 0; // the process's kernel handles once the library was loaded
    HWND host = nullptr;
    HANDLE ready = nullptr;
    HMODULE library = nullptr;
    bool attachedUnderFaults = false; // loaded by loadLibraryUnderFaults
    HWND window = nullptr;
    TODAYLISTITEM listItem{};
};

LRESULT query(Session& s) {
    const LRESULT answer = SendMessageW(s.window, WM_TODAYCUSTOM_QUERYREFRESHCACHE,
                                        reinterpret_cast<WPARAM>(&s.listItem), 0);
    // The host lays the item out at the height it asks for.
    SetWindowPos(s.window, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                 static_cast<int>(s.listItem.cyp), SWP_NOZORDER | SWP_NOMOVE);
    return answer;
}

void paint(Session& s) {
    RedrawWindow(s.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

LPARAM at(POINT p) {
    return MAKELPARAM(p.x, p.y);
}

// A tap on the calendar icon: its menu opens, and the run's pick (or nothing) is chosen.
void tapOnCalendarIcon(Session& s) {
    SendMessageW(s.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    SendMessageW(s.window, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    pumpMessages();
}

// Creates the item with its library's imports patched; the boundaries of the steps, as call
// counts of the record, into bounds when given.
bool openSession(Session& s, std::size_t failing, const Points& points,
                 std::vector<std::size_t>* bounds, bool wholePath = true) {
    s.host = openGreyHost(RGB(0, 0, 0));
    s.ready = CreateEventW(nullptr, TRUE, TRUE, TODAY_SHELL_READY_EVENT);
    s.library = LoadLibraryW(besideTests(L"moonleaf.dll").c_str());
    if (s.host == nullptr || s.ready == nullptr || s.library == nullptr) {
        return false;
    }
    if (patchLibraryImports(s.library) == 0) {
        return false;
    }
    auto initialize = reinterpret_cast<PFNCUSTOMINITIALIZEITEM>(reinterpret_cast<void*>(
        GetProcAddress(s.library, MAKEINTRESOURCEA(TODAY_INITIALIZE_ORDINAL))));
    s.handlesAtLoad = kernelHandles();
    armFault(failing);
    const auto boundary = [bounds] {
        if (bounds != nullptr) {
            bounds->push_back(faultRecord().calls.size());
        }
    };
    s.window = initialize(&s.listItem, s.host);
    boundary();
    if (s.window == nullptr) {
        return true; // a creation that failed is one outcome of a failing call
    }
    query(s);
    boundary();
    paint(s);
    boundary();
    if (!wholePath) {
        return true;
    }
    paint(s);
    boundary();
    query(s);
    boundary();
    SendMessageW(s.window, WM_LBUTTONDOWN, MK_LBUTTON, at(points.tappedDay));
    SendMessageW(s.window, WM_LBUTTONUP, 0, at(points.tappedDay));
    pumpMessages();
    boundary();
    setMenuPick(CMD_TAG_CATEGORY2);
    SendMessageW(s.window, WM_LBUTTONDOWN, MK_LBUTTON, at(points.taggedDay));
    SendMessageW(s.window, WM_TIMER, kHoldTimerId, 0);
    SendMessageW(s.window, WM_LBUTTONUP, 0, at(points.taggedDay));
    pumpMessages();
    boundary();
    setMenuPick(0);
    tapOnCalendarIcon(s);
    boundary();
    return true;
}

// The steps of the attach path, by name, for the figures.
enum AttachStep {
    AttachStepLoad,
    AttachStepCreation,
    AttachStepQuery,
    AttachStepFirstPaint,
    AttachStepTapOnIcon,
    AttachStepCount
};
constexpr const char* kAttachStepNames[AttachStepCount] = {"library attach", "item window created",
                                                           "refresh query", "first paint",
                                                           "tap on the icon, menu"};

// Loads the library as the host does, but with its imports patched before its attach runs
// (loadLibraryUnderFaults), then the attach path: the item window created as the host creates it,
// a refresh query, the first paint, a tap on the calendar icon with its menu, nothing picked. The
// boundaries of the steps, as call counts of the record, into bounds when given.
bool openAttachedSession(Session& s, std::size_t failing, std::vector<std::size_t>* bounds) {
    s.host = openGreyHost(RGB(0, 0, 0));
    s.ready = CreateEventW(nullptr, TRUE, TRUE, TODAY_SHELL_READY_EVENT);
    if (s.host == nullptr || s.ready == nullptr) {
        return false;
    }
    const auto boundary = [bounds] {
        if (bounds != nullptr) {
            bounds->push_back(faultRecord().calls.size());
        }
    };
    s.attachedUnderFaults = true;
    armFault(failing);
    s.library = loadLibraryUnderFaults(besideTests(L"moonleaf.dll").c_str());
    boundary();
    if (s.library == nullptr) {
        return true; // an attach that failed is one outcome of a failing call
    }
    s.handlesAtLoad = kernelHandles();
    auto initialize = reinterpret_cast<PFNCUSTOMINITIALIZEITEM>(reinterpret_cast<void*>(
        GetProcAddress(s.library, MAKEINTRESOURCEA(TODAY_INITIALIZE_ORDINAL))));
    if (initialize == nullptr) {
        return false;
    }
    s.window = initialize(&s.listItem, s.host);
    boundary();
    if (s.window == nullptr) {
        return true;
    }
    query(s);
    boundary();
    paint(s);
    boundary();
    setMenuPick(0);
    tapOnCalendarIcon(s);
    boundary();
    return true;
}

void closeSession(Session& s) {
    if (s.window != nullptr) {
        DestroyWindow(s.window);
        s.window = nullptr;
    }
    if (s.host != nullptr) {
        DestroyWindow(s.host);
        s.host = nullptr;
    }
    pumpMessages();
    if (s.library != nullptr) {
        if (s.attachedUnderFaults) {
            unloadLibraryUnderFaults(s.library);
        } else {
            FreeLibrary(s.library);
        }
        s.library = nullptr;
    }
    if (s.ready != nullptr) {
        CloseHandle(s.ready);
        s.ready = nullptr;
    }
}

// A refresh query and a paint, then the pixels, of an item created afresh over the key.
std::vector<COLORREF> freshItemPixels() {
    Session fresh;
    std::vector<COLORREF> pixels;
    if (openSession(fresh, 0, Points{}, nullptr, false) && fresh.window != nullptr) {
        query(fresh);
        paint(fresh);
        pixels = itemPixels(fresh.window);
    }
    closeSession(fresh);
    return pixels;
}

// The end of a clean run: with nothing failing, a refresh query and a paint, whose picture every
// failing run must show again once the calls are answered; then the session closed.
std::vector<COLORREF> finishCleanRun(Session& clean) {
    armFault(0);
    query(clean);
    paint(clean);
    std::vector<COLORREF> pixels = itemPixels(clean.window);
    closeSession(clean);
    return pixels;
}

// Where the test program's own shell, created over the same key, draws the two days.
Points dayPoints() {
    Points points;
    HANDLE ready = CreateEventW(nullptr, TRUE, TRUE, TODAY_SHELL_READY_EVENT);
    RecordingHost host;
    openRecordingHost(host);
    g_settings = Settings{};
    g_item = ItemState{};
    libraryAttach(GetModuleHandleW(nullptr));
    TODAYLISTITEM listItem{};
    HWND window = InitializeCustomItem(&listItem, host.window);
    SendMessageW(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&listItem), 0);
    SetWindowPos(window, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                 static_cast<int>(listItem.cyp), SWP_NOZORDER | SWP_NOMOVE);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const DayCell* tagged = paintedCell(0, kTaggedDay);
    const DayCell* tapped = paintedCell(0, kTappedDay);
    if (tagged != nullptr && tapped != nullptr) {
        points.taggedDay = {tagged->x + 1, tagged->y + 1};
        points.tappedDay = {tapped->x + 1, tapped->y + 1};
    }
    destroyItemAndHost(window, host.window);
    closeRecordingHost(host);
    libraryDetach();
    CloseHandle(ready);
    g_settings = Settings{};
    g_item = ItemState{};
    return points;
}

// The tag of one day: a mask that differs from the stored one in one day's bit. Where a failing
// font has the days drawn in another font, the held point lies on another day than in the clean
// run, and that day is the one the user chose.
bool oneDayTagged(const KeyValue& before, const KeyValue& after) {
    if (before.type != REG_DWORD || after.type != REG_DWORD || before.bytes.size() != 4 ||
        after.bytes.size() != 4) {
        return false;
    }
    DWORD was = 0;
    DWORD now = 0;
    std::memcpy(&was, before.bytes.data(), 4);
    std::memcpy(&now, after.bytes.data(), 4);
    const DWORD changed = was ^ now;
    return changed != 0 && (changed & (changed - 1)) == 0 && changed < (1u << 31);
}

std::string describeFailure(const FaultRecord& record, std::size_t n) {
    if (n == 0 || n > record.calls.size()) {
        return "nothing fails";
    }
    return std::string("call ") + std::to_string(n) + " (" + faultCallName(record.calls[n - 1]) +
           ") fails";
}

// The Program Files folder as the item finds it, and the second scheduler installed there as
// only its older program, so that a tap's start tries one file, finds the other and starts it.
std::wstring programFilesFolder() {
    const std::wstring item = itemFolder();
    return item.substr(0, item.rfind(L'\\'));
}
const std::wstring kSchedulerFolder = L"\\OffisnailDate";
const std::wstring kSchedulerFile = L"\\OffisnailDate\\OffisnailDate6.exe";

void installScheduler() {
    CreateDirectoryW((programFilesFolder() + kSchedulerFolder).c_str(), nullptr);
    std::ofstream((programFilesFolder() + kSchedulerFile).c_str(), std::ios::binary) << "MZ";
}

void removeScheduler() {
    DeleteFileW((programFilesFolder() + kSchedulerFile).c_str());
    RemoveDirectoryW((programFilesFolder() + kSchedulerFolder).c_str());
}

class FaultSweep : public ::testing::Test {
  protected:
    void SetUp() override {
        GetLocalTime(&today);
        fixLibraryClock(&today);
        writeHolidayFile(today);
    }
    void TearDown() override {
        fixLibraryClock(nullptr);
        deleteItemKey();
        DeleteFileW((itemFolder() + L"\\fete2.txt").c_str());
        removeScheduler();
    }
    SYSTEMTIME today{};
};

// What a run is held to: the key before it, the key and the picture of the clean run.
struct Reference {
    const StoredKey& before;
    const StoredKey& chosen;
    const std::vector<COLORREF>& pixels;
    // The menu that a tap on the calendar icon shows in the clean run, where the check asks for
    // the menu once the calls are answered again.
    const std::vector<UINT>* menuShown = nullptr;
};

// Whether the icon is still there to draw.
bool iconAlive(HANDLE icon) {
    ICONINFO info{};
    if (!GetIconInfo(static_cast<HICON>(icon), &info)) {
        return false;
    }
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return true;
}

// The end of a run: the calls answered again, a refresh query and a paint; the window destroyed
// and the library unloaded; then nothing of theirs left, and the key as before or as the user
// chose (the clean run's choices, or what alsoChosen admits).
void endRun(Session& run, const FaultRecord& record, const Reference& reference,
            const std::function<bool(const std::wstring&, const KeyValue&)>& alsoChosen) {
    armFault(0);
    std::vector<COLORREF> recovered;
    if (run.window != nullptr) {
        query(run);
        paint(run);
        recovered = itemPixels(run.window);
        if (reference.menuShown != nullptr) {
            setMenuPick(0);
            tapOnCalendarIcon(run);
            EXPECT_TRUE(faultRecord().menuShown == *reference.menuShown)
                << "the recovered item's menu shows otherwise";
        }
    }
    const FaultRecord recovery = faultRecord();
    DestroyWindow(run.window);
    run.window = nullptr;
    pumpMessages();
    for (const FaultRecord* part : {&record, &recovery}) {
        for (HGDIOBJ object : part->gdiObjects) {
            EXPECT_EQ(GetObjectType(object), 0u) << "a GDI object outlived the window";
        }
    }
    EXPECT_EQ(kernelHandles(), run.handlesAtLoad) << "a kernel handle outlived the window";
    closeSession(run);
    for (const FaultRecord* part : {&record, &recovery}) {
        for (HMENU menu : part->menus) {
            EXPECT_FALSE(IsMenu(menu)) << "a menu outlived the library";
        }
        for (HANDLE icon : part->icons) {
            EXPECT_FALSE(iconAlive(icon)) << "an icon outlived the library";
        }
    }
    const StoredKey after = storedItemKey();
    for (const auto& [name, value] : after) {
        const auto was = reference.before.find(name);
        const auto picked = reference.chosen.find(name);
        EXPECT_TRUE((was != reference.before.end() && was->second == value) ||
                    (picked != reference.chosen.end() && picked->second == value) ||
                    alsoChosen(name, value))
            << narrow(name) << " written with what the user never chose: " << shown(after, name)
            << " (before the run " << shown(reference.before, name) << ", after the clean run "
            << shown(reference.chosen, name) << ")";
    }
    for (const auto& [name, value] : reference.before) {
        if (reference.chosen.count(name) != 0) {
            EXPECT_EQ(after.count(name), 1u) << narrow(name) << " is gone";
        }
    }
    // Once the calls are answered again the item shows what the clean run shows, or where the
    // key came out otherwise (a choice made on another day, or one the dialog's load could not
    // show), what an item created afresh over the key shows.
    if (!recovered.empty()) {
        if (after == reference.chosen) {
            EXPECT_TRUE(recovered == reference.pixels) << "the recovered item paints otherwise";
        } else {
            EXPECT_TRUE(recovered == freshItemPixels())
                << "the recovered item paints otherwise than a fresh one";
        }
    }
}

// The failure points of each step of a path, from the boundaries of its steps.
void printStepPoints(std::span<const char* const> names, const std::vector<std::size_t>& bounds) {
    std::size_t from = 0;
    for (std::size_t step = 0; step < names.size() && step < bounds.size(); ++step) {
        std::printf("fault sweep: %-28s %4zu failure points\n", names[step], bounds[step] - from);
        from = bounds[step];
    }
}

// MOONLEAF_SWEEP_TRACE names each run before it starts (a run that ends the process is the last
// one named).
void announceRun(const FaultRecord& clean, std::size_t failing) {
    if (std::getenv("MOONLEAF_SWEEP_TRACE") != nullptr) {
        std::fprintf(stderr, "%s\n", describeFailure(clean, failing).c_str());
    }
}

// What the path's own record must show in every run: no message box, no dialog (unless the path
// opens one), no registry key or file left open, and the armed call met.
void expectPathRecordClean(const FaultRecord& record, std::size_t failing,
                           bool opensDialog = false) {
    EXPECT_TRUE(failing == 0 || record.failed) << "the path took another way";
    EXPECT_EQ(record.messageBoxes, 0);
    if (!opensDialog) {
        EXPECT_EQ(record.dialogs, 0);
    }
    EXPECT_EQ(record.keysOpen, 0) << "a registry key stayed open";
    EXPECT_EQ(record.filesOpen, 0) << "a file stayed open";
}

// One run of body per failure point 1 .. swept, then, where cleanLast, one with nothing failing
// (0), each under a trace that names its failing call; MOONLEAF_SWEEP_ALL runs on past a failing
// run, else the sweep stops after it (one failing run shown in full is enough). False when it
// stopped there.
bool sweepFailurePoints(const FaultRecord& clean, std::size_t swept, bool cleanLast,
                        const std::function<void(std::size_t)>& body) {
    for (std::size_t n = 1; n <= swept + (cleanLast ? 1 : 0); ++n) {
        const std::size_t failing = n <= swept ? n : 0;
        SCOPED_TRACE(describeFailure(clean, failing));
        announceRun(clean, failing);
        body(failing);
        if (::testing::Test::HasFailure() && std::getenv("MOONLEAF_SWEEP_ALL") == nullptr) {
            return false;
        }
    }
    return true;
}

// The everyday path: make test sweeps it on the default screen (one to three minutes, as the
// machine is loaded), make soak (MOONLEAF_SOAK_CYCLES set) on every device screen. The dialogs
// on the default screen.
class ScreenFaultSweep : public FaultSweep {};

TEST_F(ScreenFaultSweep, EveryFailingCallOfTheEverydayPathLosesLeaksAndShowsNothing) {
    if (std::getenv("MOONLEAF_SOAK_CYCLES") == nullptr && !onScreen(480, 640, 192)) {
        GTEST_SKIP() << "make soak sweeps this screen";
    }
    const auto started = std::chrono::steady_clock::now();
    // The points of the days come from a paint of the test program's own item, which reads the
    // platform's clock: they and the library's fixed day are taken on one day.
    Points points;
    onOneDay([&](const SYSTEMTIME& date) {
        today = date;
        fixLibraryClock(&today);
        writeHolidayFile(today);
        storeUsersKey(today);
        points = dayPoints();
    });
    ASSERT_NE(points.taggedDay.x, 0) << "the days were not painted";
    storeUsersKey(today);
    const StoredKey before = storedItemKey();

    // A first run loads what the library's own libraries keep loaded once they were.
    Session warm;
    ASSERT_TRUE(openSession(warm, 0, points, nullptr));
    closeSession(warm);
    storeUsersKey(today);

    // The clean run: its calls, its choices in the key, its last paint.
    Session clean;
    std::vector<std::size_t> bounds;
    ASSERT_TRUE(openSession(clean, 0, points, &bounds));
    ASSERT_NE(clean.window, nullptr);
    const FaultRecord cleanRecord = faultRecord();
    query(clean);
    paint(clean);
    const std::vector<COLORREF> cleanPixels = itemPixels(clean.window);
    DestroyWindow(clean.window);
    clean.window = nullptr;
    pumpMessages();
    ASSERT_EQ(kernelHandles(), clean.handlesAtLoad) << "the clean run keeps kernel handles";
    closeSession(clean);
    const StoredKey chosen = storedItemKey();
    ASSERT_EQ(bounds.size(), static_cast<std::size_t>(StepCount));
    const std::wstring taggedMonth = std::wstring(reinterpret_cast<const wchar_t*>(kItemKeyPath)) +
                                     L"\\customdate2\\" + std::to_wstring(today.wYear) +
                                     std::to_wstring(today.wMonth) + L"|cday2DWORD";
    ASSERT_EQ(chosen.count(taggedMonth), 1u);
    ASSERT_TRUE(chosen.at(taggedMonth) != before.at(taggedMonth))
        << "the clean run's tag changed nothing";
    const std::size_t total = cleanRecord.calls.size();

    printStepPoints(kStepNames, bounds);

    // The last run: nothing fails.
    sweepFailurePoints(cleanRecord, total, true, [&](std::size_t failing) {
        storeUsersKey(today);
        Session run;
        ASSERT_TRUE(openSession(run, failing, points, nullptr));
        const FaultRecord record = faultRecord();
        expectPathRecordClean(record, failing);

        endRun(run, record, {before, chosen, cleanPixels, &cleanRecord.menuShown},
               [&](const std::wstring& name, const KeyValue& value) {
                   return name == taggedMonth && oneDayTagged(before.at(name), value);
               });
    });
    const double seconds = secondsSince(started);
    std::printf("fault sweep: %zu failure points in all, %zu runs, %.1f s\n", total, total + 2,
                seconds);
}

// The library's attach and the item's first minutes, with the attach under the failing calls
// too: the shared day-kind submenu and the four icons are made there, inside the host's
// LoadLibrary. A run that failed at attach must still end with the icons painted and the day
// kinds in the menu once the calls are answered again, as the Today screen attaches the library
// once per start. make test fails the attach's own calls on the default screen (seconds), make
// soak (MOONLEAF_SOAK_CYCLES set) every call of the path on every device screen (minutes each).
TEST_F(ScreenFaultSweep, EveryFailingCallOfTheAttachLeavesTheItemWholeOnceCallsAnswerAgain) {
    const bool soak = std::getenv("MOONLEAF_SOAK_CYCLES") != nullptr;
    if (!soak && !onScreen(480, 640, 192)) {
        GTEST_SKIP() << "make soak sweeps this screen";
    }
    const auto started = std::chrono::steady_clock::now();
    storeUsersKey(today);
    const StoredKey before = storedItemKey();

    // A first run loads what the library's own libraries keep loaded once they were.
    Session warm;
    ASSERT_TRUE(openAttachedSession(warm, 0, nullptr));
    closeSession(warm);
    storeUsersKey(today);

    Session clean;
    std::vector<std::size_t> bounds;
    const KernelHandles handlesBefore = openKernelHandles();
    ASSERT_TRUE(openAttachedSession(clean, 0, &bounds));
    ASSERT_NE(clean.window, nullptr);
    const FaultRecord cleanRecord = faultRecord();
    ASSERT_EQ(cleanRecord.icons.size(), 4u) << "the attach loads the four icons";
    for (const UINT dayKind : {CMD_DAY_COLOURS, CMD_DAY_BACKGROUND}) {
        EXPECT_EQ(std::count(cleanRecord.menuShown.begin(), cleanRecord.menuShown.end(), dayKind),
                  1)
            << "the menu lacks the day kind of command " << dayKind;
    }
    const std::vector<COLORREF> cleanPixels = finishCleanRun(clean);
    ASSERT_EQ(handlesOpenedBeyondThreadRecords(handlesBefore), 0)
        << "the clean run keeps kernel handles";
    const StoredKey chosen = storedItemKey();
    ASSERT_EQ(bounds.size(), static_cast<std::size_t>(AttachStepCount));
    const std::size_t total = cleanRecord.calls.size();
    printStepPoints(kAttachStepNames, bounds);

    // make test fails the calls of the attach itself, which only this sweep reaches (the later
    // steps' calls are the everyday path's, swept after a clean attach); make soak fails every
    // call of the path.
    const std::size_t swept = soak ? total : bounds[AttachStepLoad];
    // The last run: nothing fails.
    sweepFailurePoints(cleanRecord, swept, true, [&](std::size_t failing) {
        storeUsersKey(today);
        const KernelHandles handlesBeforeRun = openKernelHandles();
        Session run;
        ASSERT_TRUE(openAttachedSession(run, failing, nullptr));
        const FaultRecord record = faultRecord();
        expectPathRecordClean(record, failing);
        endRun(run, record, {before, chosen, cleanPixels, &cleanRecord.menuShown},
               [](const std::wstring&, const KeyValue&) { return false; });
        EXPECT_EQ(handlesOpenedBeyondThreadRecords(handlesBeforeRun), 0)
            << "a kernel handle outlived the library";
    });
    const double seconds = secondsSince(started);
    std::printf("fault sweep: %zu attach path failure points in all, %zu runs, %.1f s\n", total,
                swept + 3, seconds);
}

// Opens the item with nothing failing: created, queried, laid out and painted.
bool openQuietSession(Session& s) {
    if (!openSession(s, 0, Points{}, nullptr, false)) {
        return false;
    }
    return s.window != nullptr;
}

BOOL CALLBACK findUncheckedButton(HWND child, LPARAM found) {
    wchar_t className[16] = L"";
    GetClassNameW(child, className, 16);
    const LONG style = GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK;
    if (_wcsicmp(className, L"Button") == 0 &&
        (style == BS_AUTORADIOBUTTON || style == BS_AUTOCHECKBOX) &&
        SendMessageW(child, BM_GETCHECK, 0, 0) == BST_UNCHECKED && IsWindowEnabled(child)) {
        *reinterpret_cast<HWND*>(found) = child;
        return FALSE;
    }
    return TRUE;
}

// A user's change in a dialog: the first radio button or check box that is not checked gets a
// tap; then OK.
void changeAndConfirm(HWND dialog) {
    HWND control = nullptr;
    EnumChildWindows(dialog, findUncheckedButton, reinterpret_cast<LPARAM>(&control));
    if (control != nullptr) {
        SendMessageW(control, BM_CLICK, 0, 0);
    }
    pressOk(dialog);
}

// The names of the values that a dialog's OK writes: its group's.
bool writtenByDialog(const OptionsDialog& dialog, const std::wstring& name) {
    if (!dialog.usesGroup) {
        return false;
    }
    const std::wstring key = reinterpret_cast<const wchar_t*>(kItemKeyPath);
    for (const SettingValue& value : settingValuesOf(dialog.group)) {
        if (name == key + L"|" + reinterpret_cast<const wchar_t*>(value.name)) {
            return true;
        }
    }
    return false;
}

// Every dialog of the item opened, changed and OK'd while each failable call of the dialog's
// own work fails in turn (the item itself made with nothing failing). make test sweeps the first
// (a run takes about a second); make soak (MOONLEAF_SOAK_CYCLES set) all thirteen.
TEST_F(FaultSweep, EachDialogOpenedChangedAndConfirmedUnderEveryFailingCall) {
    const auto started = std::chrono::steady_clock::now();
    constexpr uint16_t kAllDialogs[] = {CMD_MONTHS_AND_FONT,
                                        CMD_CALENDAR_POSITION,
                                        CMD_DISPLAY_HEIGHT,
                                        CMD_LANGUAGE_AND_HOLIDAYS,
                                        CMD_DAY_COLOURS,
                                        CMD_DAY_BACKGROUND,
                                        CMD_LINKED_SCHEDULER,
                                        CMD_MISCELLANEOUS,
                                        CMD_ABOUT,
                                        CMD_CATEGORY2,
                                        CMD_APPOINTMENT_MARKS,
                                        CMD_PAST_DAYS,
                                        CMD_APPOINTMENT_POSITION};
    constexpr uint16_t kSomeDialogs[] = {CMD_MONTHS_AND_FONT};
    const bool all = std::getenv("MOONLEAF_SOAK_CYCLES") != nullptr;
    const std::span<const uint16_t> commands =
        all ? std::span<const uint16_t>(kAllDialogs) : std::span<const uint16_t>(kSomeDialogs);
    std::size_t points = 0;
    std::size_t runs = 0;
    for (const uint16_t command : commands) {
        const OptionsDialog* dialog = findOptionsDialog(command);
        ASSERT_NE(dialog, nullptr);
        SCOPED_TRACE(testing::Message() << "the dialog of command " << command);
        storeUsersKey(today);
        const StoredKey before = storedItemKey();
        Session clean;
        ASSERT_TRUE(openQuietSession(clean));
        armFault(0);
        ASSERT_TRUE(driveDialog(clean.window, command, changeAndConfirm));
        const FaultRecord cleanRecord = faultRecord();
        const std::vector<COLORREF> cleanPixels = finishCleanRun(clean);
        const StoredKey chosen = storedItemKey();
        const std::size_t total = cleanRecord.calls.size();
        std::printf("fault sweep: dialog of command %u %4zu failure points\n", command, total);
        points += total;

        const bool swept = sweepFailurePoints(cleanRecord, total, false, [&](std::size_t n) {
            storeUsersKey(today);
            Session run;
            ASSERT_TRUE(openQuietSession(run));
            armFault(n);
            driveDialog(run.window, command, changeAndConfirm);
            const FaultRecord record = faultRecord();
            ++runs;
            expectPathRecordClean(record, n, true);
            endRun(run, record, {before, chosen, cleanPixels},
                   [&](const std::wstring& name, const KeyValue&) {
                       return writtenByDialog(*dialog, name);
                   });
        });
        if (!swept) {
            return;
        }
    }
    const double seconds = secondsSince(started);
    std::printf("fault sweep: %zu dialog failure points in all, %zu runs, %.1f s\n", points, runs,
                seconds);
}

// A tap on a day that starts the linked scheduler on it (the item made with nothing failing),
// while each failable call of the tap fails in turn: what leads to the start (the presence test
// of the scheduler's files) and the start itself. The clean run starts the scheduler once, on the
// tapped day; a failing run starts it so or not at all, tells nothing and changes nothing stored.
TEST_F(FaultSweep, ATapOnADayStartsTheSchedulerOnceOrNotAtAllUnderEveryFailingCall) {
    const auto started = std::chrono::steady_clock::now();
    Points points;
    onOneDay([&](const SYSTEMTIME& date) {
        today = date;
        fixLibraryClock(&today);
        writeHolidayFile(today);
        storeUsersKey(today, true);
        points = dayPoints();
    });
    ASSERT_NE(points.tappedDay.x, 0) << "the days were not painted";
    installScheduler();
    wchar_t parameters[32];
    std::swprintf(parameters, 32, L"calendar -vd -d%04d%02d%02d", today.wYear, today.wMonth,
                  kTappedDay);
    const StartedProgram expected{programFilesFolder() + kSchedulerFile, parameters};
    // The tap, which stores nothing whatever fails in it.
    const auto tap = [&](Session& s) {
        const StoredKey untapped = storedItemKey();
        SendMessageW(s.window, WM_LBUTTONDOWN, MK_LBUTTON, at(points.tappedDay));
        SendMessageW(s.window, WM_LBUTTONUP, 0, at(points.tappedDay));
        pumpMessages();
        EXPECT_TRUE(storedItemKey() == untapped) << "the tap changed the store";
    };

    storeUsersKey(today, true);
    const StoredKey before = storedItemKey();
    Session clean;
    ASSERT_TRUE(openQuietSession(clean));
    armFault(0);
    tap(clean);
    ASSERT_FALSE(HasFailure());
    const FaultRecord cleanRecord = faultRecord();
    const std::vector<COLORREF> cleanPixels = finishCleanRun(clean);
    const StoredKey chosen = storedItemKey();
    ASSERT_EQ(cleanRecord.starts.size(), 1u) << "the clean tap started no scheduler";
    EXPECT_EQ(cleanRecord.starts[0].file, expected.file);
    EXPECT_EQ(cleanRecord.starts[0].parameters, expected.parameters);
    const std::size_t total = cleanRecord.calls.size();
    std::printf("fault sweep: %-28s %4zu failure points\n", "tap on a day, scheduler", total);

    sweepFailurePoints(cleanRecord, total, false, [&](std::size_t n) {
        storeUsersKey(today, true);
        Session run;
        ASSERT_TRUE(openQuietSession(run));
        armFault(n);
        tap(run);
        const FaultRecord record = faultRecord();
        expectPathRecordClean(record, n);
        EXPECT_LE(record.starts.size(), 1u);
        for (const StartedProgram& start : record.starts) {
            EXPECT_EQ(start.file, expected.file);
            EXPECT_EQ(start.parameters, expected.parameters);
        }
        endRun(run, record, {before, chosen, cleanPixels},
               [](const std::wstring&, const KeyValue&) { return false; });
    });
    const double seconds = secondsSince(started);
    std::printf("fault sweep: tap on a day %zu failure points, %zu runs, %.1f s\n", total, total,
                seconds);
}

// What a run of a colour pick saw in the dialog: the swatch before and after the pick, and the
// key as the picker closed, before OK.
struct PickSeen {
    COLORREF swatchBefore = 0;
    COLORREF swatchAfter = 0;
    StoredKey unpicked; // the key before the pick
    StoredKey stored;   // the key as the picker closed
};

// A user's pick: the swatch looked at, its change button pressed (the picker answers at once),
// the swatch and the key looked at again, then OK. Call number `failing` of the pick and the OK
// fails, counted from the press.
void pickAndConfirm(HWND dialog, const SwatchControl& swatch, std::size_t failing, PickSeen& seen) {
    seen.swatchBefore = swatchPixel(dialog, swatch.control);
    seen.unpicked = storedItemKey();
    armFault(failing);
    clickControl(dialog, swatch.changeButton);
    seen.swatchAfter = swatchPixel(dialog, swatch.control);
    seen.stored = storedItemKey();
    pressOk(dialog);
}

bool holdsColour(const StoredKey& key, const std::wstring& name, COLORREF colour) {
    const auto found = key.find(name);
    return found != key.end() && found->second.type == REG_DWORD &&
           found->second.bytes.size() == 4 &&
           std::memcmp(found->second.bytes.data(), &colour, 4) == 0;
}

// Each colour pick of every dialog that has swatches (the category dialog on the user's named
// category), the dialog opened with nothing failing, then each failable call of the pick and of
// the OK that follows failing in turn. The clean run stores the picked colour as the picker
// closes and the swatch shows it; a run whose pick failed keeps the stored colour (never black,
// never a default) and the swatch shows what it showed; every other run ends with the stored
// colour or the pick. make test sweeps the first pick of the first such dialog; make soak
// (MOONLEAF_SOAK_CYCLES set) every pick.
TEST_F(FaultSweep, EachColourPickStoresThePickedColourOrKeepsTheStoredOne) {
    const auto started = std::chrono::steady_clock::now();
    constexpr COLORREF kPicked = RGB(0x21, 0x43, 0x65);
    setColourPick(kPicked);
    const bool all = std::getenv("MOONLEAF_SOAK_CYCLES") != nullptr;
    struct Pick {
        uint16_t command;
        const OptionsDialog* dialog;
        SwatchControl swatch;
    };
    std::vector<Pick> picks;
    for (const OptionsDialog& dialog : kOptionsDialogs) {
        const uint16_t command = dialog.commands.size() > 1 ? CMD_CATEGORY2 : dialog.commands[0];
        for (const SwatchControl& swatch : dialog.swatches) {
            if (all || picks.empty()) {
                picks.push_back({command, &dialog, swatch});
            }
        }
    }
    ASSERT_FALSE(picks.empty());
    std::size_t points = 0;
    std::size_t runs = 0;
    for (const Pick& pick : picks) {
        SCOPED_TRACE(testing::Message() << "the pick of button " << pick.swatch.changeButton
                                        << " in the dialog of command " << pick.command);
        storeUsersKey(today);
        const StoredKey before = storedItemKey();
        Session clean;
        ASSERT_TRUE(openQuietSession(clean));
        PickSeen cleanSeen;
        ASSERT_TRUE(driveDialog(clean.window, pick.command, [&](HWND dialog) {
            pickAndConfirm(dialog, pick.swatch, 0, cleanSeen);
        }));
        const FaultRecord cleanRecord = faultRecord();
        const std::vector<COLORREF> cleanPixels = finishCleanRun(clean);
        const StoredKey chosen = storedItemKey();
        // The values the pick stores: those that hold the picked colour now and did not before.
        std::vector<std::wstring> picked;
        for (const auto& [name, value] : chosen) {
            if (holdsColour(chosen, name, kPicked) && !holdsColour(before, name, kPicked)) {
                picked.push_back(name);
            }
        }
        ASSERT_FALSE(picked.empty()) << "the clean pick stored no colour";
        ASSERT_EQ(cleanRecord.colourPicks.size(), 1u);
        EXPECT_EQ(cleanRecord.colourPicks[0], cleanSeen.swatchBefore)
            << "the picker opened on another colour than the swatch shows";
        EXPECT_EQ(cleanSeen.swatchAfter, kPicked) << "the swatch does not show the pick";
        for (const std::wstring& name : picked) {
            EXPECT_TRUE(holdsColour(cleanSeen.stored, name, kPicked))
                << narrow(name) << " was not stored as the picker closed";
        }
        const auto isPicked = [&picked](const std::wstring& name) {
            return std::find(picked.begin(), picked.end(), name) != picked.end();
        };
        const std::size_t total = cleanRecord.calls.size();
        std::printf("fault sweep: colour pick %u of command %u %4zu failure points\n",
                    pick.swatch.changeButton, pick.command, total);
        points += total;

        const bool swept = sweepFailurePoints(cleanRecord, total, false, [&](std::size_t n) {
            storeUsersKey(today);
            Session run;
            ASSERT_TRUE(openQuietSession(run));
            PickSeen seen;
            driveDialog(run.window, pick.command,
                        [&](HWND dialog) { pickAndConfirm(dialog, pick.swatch, n, seen); });
            const FaultRecord record = faultRecord();
            ++runs;
            expectPathRecordClean(record, n, true);
            // The picked colour's values: a stored one as before the run or the pick, never
            // black or a default; one that was not stored whatever the dialog's OK saves with its
            // group; neither the pick where the pick itself failed.
            const bool pickFailed = record.calls[n - 1] == FaultCall::ColourChoice;
            const auto pickedAsAllowed = [&](const std::wstring& name, const StoredKey& key) {
                if (holdsColour(key, name, kPicked)) {
                    return !pickFailed;
                }
                return before.count(name) == 0 ||
                       (key.count(name) != 0 && key.at(name) == before.at(name));
            };
            if (pickFailed) {
                EXPECT_TRUE(seen.stored == seen.unpicked) << "a pick that failed stored something";
            }
            const StoredKey after = storedItemKey();
            for (const std::wstring& name : picked) {
                EXPECT_TRUE(pickedAsAllowed(name, after))
                    << narrow(name) << " holds neither the stored colour nor the pick";
                // One failing call loses no pick that the picker answered: the pick's own save
                // or the OK's stores it, whichever of them is not the one that failed.
                EXPECT_TRUE(pickFailed || holdsColour(after, name, kPicked))
                    << narrow(name) << " lost the pick";
            }
            // The swatch shows the colour the dialog holds: the pick once the picker answered
            // (a save that failed as it closed leaves the pick to the OK's save), the colour it
            // showed where the picker failed; unless its new brush was the call that failed (a
            // swatch without a brush shows the button's face).
            if (record.calls[n - 1] != FaultCall::BrushCreation) {
                EXPECT_EQ(seen.swatchAfter, pickFailed ? seen.swatchBefore : kPicked)
                    << "the swatch shows another colour than the dialog holds";
            }
            endRun(run, record, {before, chosen, cleanPixels},
                   [&](const std::wstring& name, const KeyValue&) {
                       return isPicked(name) ? pickedAsAllowed(name, after)
                                             : writtenByDialog(*pick.dialog, name);
                   });
        });
        if (!swept) {
            return;
        }
    }
    const double seconds = secondsSince(started);
    std::printf("fault sweep: %zu colour pick failure points in all, %zu runs, %.1f s\n", points,
                runs, seconds);
}

} // namespace
