#include "real_input.h"

#include "dialog_driver.h"
#include "wine_support.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Where the desktop under test is put: right of the 1024 pixels in which Wine opens every other
// prefix's desktop (scripts/wine-ctest.sh makes the X screen wide enough).
constexpr int kPrivateLeft = 1100;
constexpr int kPrivateTop = 0;
// Where the pointer rests between real-input tests: on the desktop's top left pixel, where a
// fresh desktop has it and no menu opens (a menu opens right of and below a press inside the
// item, and a menu fitted to the screen is narrower and lower than the screen), with the desktop
// back at the corner of the X screen where every prefix's desktop opens. Wine learns where the
// pointer is only from its moves over the desktop: a pointer moved off the desktop stays, for
// Wine, where it was last seen on it, and a window that opens over that point gets a move there,
// which a menu takes for a hover that selects the entry under it.
constexpr const char* kGiveBack = "windowmove %W 0 0 mousemove --window %W 0 0";
constexpr POINT kRestingPoint = {0, 0};
// Each try of keys waits this long for their effect before the keys are pressed again.
constexpr DWORD kKeyTryMs = 5000;
constexpr int kKeyTries = 4;

std::string g_desktop; // the X window of this prefix's desktop, as xdotool names it

// How often the item's thread looks whether the driver has ended with a menu or dialog open.
constexpr UINT kLeftOpenTickMs = 20;

// Each thread end is waited for this long at most, once the driver has said it is done.
constexpr DWORD kThreadEndMs = 30000;

// The drive in progress: the driver's work, whether it has returned, and whether something it
// left open was closed. The driver says itself that it has returned, so that the message loop
// ends without a wait on its thread's handle: a wait on a handle gone bad fails at once, and the
// loop that turned on it never ended.
struct DriveRun {
    const std::function<void()>* drive = nullptr;
    std::atomic<bool> done{false};
    bool closedMenu = false;
    bool closedDialog = false;
};
DriveRun* g_drive = nullptr;

// Once the driver has ended, nothing it meant to close may stay open, or the modal loop that runs
// it would never return to the test: a menu is cancelled, then the topmost dialog (a notice
// before the dialog that opened it) is ended without OK, one on each tick.
void CALLBACK closeWhatTheDriverLeft(HWND, UINT, UINT_PTR, DWORD) {
    if (g_drive == nullptr || !g_drive->done) {
        return;
    }
    if (visibleMenu() != nullptr) {
        g_drive->closedMenu = true;
        EndMenu();
        return;
    }
    HWND dialog = topmostDialog();
    if (dialog != nullptr) {
        g_drive->closedDialog = true;
        EndDialog(dialog, IDCANCEL);
    }
}

DWORD WINAPI runDrive(void* parameter) {
    DriveRun& run = *static_cast<DriveRun*>(parameter);
    (*run.drive)();
    run.done = true;
    return 0;
}

// The Unix path of a file of this process beside the test program (on the drive that shows the
// machine's root).
std::string markerBesideTests(const std::wstring& what) {
    std::string path;
    for (wchar_t c : ownFileBesideTests(what).substr(2)) { // without the drive letter
        path += c == L'\\' ? '/' : static_cast<char>(c);
    }
    return path;
}

std::string expand(const std::string& arguments) {
    std::string out;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments.compare(i, 2, "%W") == 0) {
            out += g_desktop;
            ++i;
        } else {
            out += arguments[i];
        }
    }
    return out;
}

} // namespace

bool waitFor(const std::function<bool()>& state, DWORD deadlineMs) {
    const DWORD start = GetTickCount();
    while (!state()) {
        if (GetTickCount() - start > deadlineMs) {
            return false;
        }
        Sleep(5);
    }
    return true;
}

bool keysUntil(const std::string& names, const std::function<bool()>& state) {
    for (int i = 0; i < kKeyTries; ++i) {
        if (xdo(keys(names)) && waitFor(state, kKeyTryMs)) {
            return true;
        }
    }
    return false;
}

DWORD holdTime() {
    return GetDoubleClickTime();
}

// Wine starts a Unix program through CreateProcess but gives no process handle to wait on, so
// xdotool runs under a shell that creates a marker file once it has succeeded, and the marker is
// waited for. The handles it leaves in the process information are not the program's: closed,
// they closed whichever handle of this process had that value (the driver thread's, once).
// The marker is this process's own (ownFileBesideTests).
bool xdo(const std::string& arguments) {
    static std::atomic<int> calls{0};
    const std::string marker = markerBesideTests(L"input-" + std::to_wstring(++calls));
    std::string command =
        "/bin/sh -c \"/usr/bin/xdotool " + expand(arguments) + " && : > " + marker + "\"";
    std::wstring wide(command.begin(), command.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(L"Z:\\bin\\sh", wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    const std::wstring seen = L"Z:" + std::wstring(marker.begin(), marker.end());
    const bool done =
        waitFor([&] { return GetFileAttributesW(seen.c_str()) != INVALID_FILE_ATTRIBUTES; });
    DeleteFileW(seen.c_str());
    return done;
}

bool prepareRealInput() {
    // Wine keeps the X window of each window as a property; the desktop's is the virtual desktop.
    const auto window =
        reinterpret_cast<ULONG_PTR>(GetPropW(GetDesktopWindow(), L"__wine_x11_whole_window"));
    if (window == 0) {
        return false;
    }
    g_desktop = std::to_string(window);
    return xdo("windowmove %W " + std::to_string(kPrivateLeft) + " " + std::to_string(kPrivateTop) +
               " windowraise %W");
}

void finishRealInput() {
    if (g_desktop.empty()) {
        return;
    }
    POINT seen{};
    if (!xdo(kGiveBack) || !waitFor([&] {
            return GetCursorPos(&seen) && seen.x == kRestingPoint.x && seen.y == kRestingPoint.y;
        })) {
        ADD_FAILURE()
            << "the pointer did not come to rest at the desktop's corner; Wine sees it at ("
            << seen.x << ", " << seen.y << ")";
    }
}

std::string pointerTo(POINT screen) {
    return "windowraise %W mousemove --sync --window %W " + std::to_string(screen.x) + " " +
           std::to_string(screen.y);
}

std::string tapAt(POINT screen) {
    return pointerTo(screen) + " click 1";
}

// Without a delay between them the keys reach the X server at once, so that they all go where the
// focus was just put.
std::string keys(const std::string& names) {
    return "windowfocus --sync %W key --delay 0 " + names;
}

void driveAsUser(const std::function<void()>& drive) {
    DriveRun run;
    run.drive = &drive;
    HANDLE thread = CreateThread(nullptr, 0, runDrive, &run, 0, nullptr);
    if (thread == nullptr) {
        ADD_FAILURE() << "no driver thread";
        return;
    }
    DriveRun* outer = g_drive;
    g_drive = &run;
    const UINT_PTR timer = SetTimer(nullptr, 0, kLeftOpenTickMs, closeWhatTheDriverLeft);
    while (!run.done) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kLeftOpenTickMs, QS_ALLINPUT);
        MSG message;
        while (!run.done && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    KillTimer(nullptr, timer);
    g_drive = outer;
    EXPECT_EQ(WaitForSingleObject(thread, kThreadEndMs), WAIT_OBJECT_0) << "the driver did not end";
    CloseHandle(thread);
    EXPECT_FALSE(run.closedMenu) << "the input left a menu open; it was cancelled";
    EXPECT_FALSE(run.closedDialog) << "the input left a dialog open; it was ended without OK";
}

HWND visibleMenu(HMENU* menu) {
    HWND popup = nullptr;
    while ((popup = FindWindowExW(nullptr, popup, L"#32768", nullptr)) != nullptr) {
        DWORD process = 0;
        GetWindowThreadProcessId(popup, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(popup)) {
            if (menu != nullptr) {
                *menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
            }
            return popup;
        }
    }
    return nullptr;
}

POINT entryCentre(HMENU menu, int position) {
    RECT entry{};
    GetMenuItemRect(nullptr, menu, static_cast<UINT>(position), &entry);
    return {(entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2};
}

POINT onScreen(HWND window, int x, int y) {
    POINT point = {x, y};
    ClientToScreen(window, &point);
    return point;
}
