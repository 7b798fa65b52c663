// labelsmith.exe end to end: started as its own process with a command line, its painted rows read
// back from the screen and compared with the same texts drawn here, taps sent as messages, the
// rename dialog driven from this process, and the names read back from the real registry.
#include "item/item_win32.h"
#include "platform/wm_shell.h"
#include "resources/labelsmith_ids.h"
#include "settings/settings.h"
#include "settings/value_table.h"
#include "wine_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kClass[] = L"LABELSMITH";
constexpr wchar_t kTitle[] = L"labelsmith";
constexpr wchar_t kRenameCaption[] = L"変更";
constexpr wchar_t kAboutCaption[] = L"名称変更アプリ";
constexpr wchar_t kErrorText[] =
    L"\r\nエラー!!!\r\n\nこのアプリは「Moonleaf」\n専用アプリです。\n\n単独では起動できません。";
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// What each device screen shows, in client pixels.
struct LabelsmithScreen {
    int width, height, dpi;
    int tops[6];
    int buttonLeft, buttonWidth, rowHeight;
};

constexpr LabelsmithScreen kLabelsmithScreens[] = {
    {240, 320, 96, {30, 68, 106, 144, 182, 220}, 185, 50, 18},
    {320, 240, 96, {15, 46, 77, 108, 139, 170}, 185, 50, 18},
    {480, 640, 192, {60, 133, 206, 279, 352, 425}, 360, 100, 36},
    {640, 480, 192, {30, 79, 128, 177, 226, 275}, 360, 100, 36},
};

const LabelsmithScreen& thisScreen() {
    const LabelsmithScreen* screen = rowForThisScreen(kLabelsmithScreens);
    return screen != nullptr ? *screen : kLabelsmithScreens[2];
}

std::wstring categoryKey(int n) {
    return L"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate" + std::to_wstring(n);
}
std::wstring nameValue(int n) {
    return L"cday" + std::to_wstring(n) + L"name";
}

void storeName(int n, const std::wstring& name) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, categoryKey(n).c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, nameValue(n).c_str(), 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(name.c_str()),
                   static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

// The stored bytes of a name value, or none when it is absent or no text.
std::vector<BYTE> storedNameBytes(int n) {
    HKEY key = nullptr;
    std::vector<BYTE> bytes;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, categoryKey(n).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return bytes;
    }
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, nameValue(n).c_str(), nullptr, &type, nullptr, &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ) {
        bytes.resize(size);
        RegQueryValueExW(key, nameValue(n).c_str(), nullptr, &type, bytes.data(), &size);
        bytes.resize(size);
    }
    RegCloseKey(key);
    return bytes;
}

// A name as labelsmith stores it: its characters, then nulls to 512 bytes.
std::vector<BYTE> wholeBuffer(const std::wstring& name) {
    std::vector<BYTE> bytes(512, 0);
    for (size_t i = 0; i < name.size(); ++i) {
        bytes[2 * i] = static_cast<BYTE>(name[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<BYTE>(name[i] >> 8);
    }
    return bytes;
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

// A block of pixels: of the screen, or of a text drawn here.
struct Pixels {
    int width = 0, height = 0;
    std::vector<DWORD> bits; // 0x00RRGGBB, top row first
    COLORREF at(int x, int y) const {
        const DWORD p = bits[static_cast<size_t>(y) * static_cast<size_t>(width) + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
};

// Copies a width x height block from source at (x, y) into a fresh 32-bit bitmap; with no
// source, the block is white and text is drawn into it as labelsmith draws it (default font,
// DrawTextW flags 0).
Pixels grab(HDC source, int x, int y, int width, int height, const wchar_t* text = nullptr) {
    Pixels out;
    out.width = width;
    out.height = height;
    out.bits.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (source != nullptr) {
        BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
    } else {
        RECT area = {0, 0, width, height};
        FillRect(memory, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DrawTextW(memory, text, -1, &area, 0);
    }
    GdiFlush();
    std::memcpy(out.bits.data(), bits, out.bits.size() * sizeof(DWORD));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return out;
}

// A block of a window's client area as the screen shows it.
Pixels grabClient(HWND window, int x, int y, int width, int height) {
    POINT origin = {x, y};
    ClientToScreen(window, &origin);
    HDC screen = GetDC(nullptr);
    Pixels out = grab(screen, origin.x, origin.y, width, height);
    ReleaseDC(nullptr, screen);
    return out;
}

bool sameText(HWND window, int x, int y, int width, int height, const std::wstring& text) {
    return grabClient(window, x, y, width, height).bits ==
           grab(nullptr, 0, 0, width, height, text.c_str()).bits;
}

// The outline of a row's button: its left and top edges black, white just left of it.
bool buttonDrawn(HWND window, const LabelsmithScreen& screen, int top) {
    const int height = screen.rowHeight + 2;
    Pixels pixels = grabClient(window, screen.buttonLeft - 1, top, screen.buttonWidth + 1, height);
    for (int y = 0; y < height; ++y) {
        if (pixels.at(1, y) != kBlack || pixels.at(0, y) != kWhite) {
            return false;
        }
    }
    for (int x = 1; x <= screen.buttonWidth; ++x) {
        if (pixels.at(x, 0) != kBlack) {
            return false;
        }
    }
    return true;
}

// A started labelsmith process and its main window.
struct Running {
    PROCESS_INFORMATION process{};
    HWND window = nullptr;
};

HWND labelsmithWindowOf(DWORD processId) {
    HWND window = FindWindowW(kClass, kTitle);
    DWORD owner = 0;
    if (window != nullptr) {
        GetWindowThreadProcessId(window, &owner);
    }
    return owner == processId ? window : nullptr;
}

// Starts labelsmith.exe (beside the tests unless told) with the command line after its name and
// waits for its window.
bool start(Running& running, const std::wstring& parameters,
           const std::wstring& program = besideTests(L"labelsmith.exe")) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring line = L"\"" + program + L"\"" + (parameters.empty() ? L"" : L" " + parameters);
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &running.process)) {
        return false;
    }
    WaitForInputIdle(running.process.hProcess, 5000);
    const DWORD id = running.process.dwProcessId;
    return waitFor([&] { return (running.window = labelsmithWindowOf(id)) != nullptr; }, 5000);
}

// The exit code once the process has ended within the time-out, or -1.
int exitCode(HANDLE process, DWORD timeoutMs) {
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process, &code)) {
        return -1;
    }
    return static_cast<int>(code);
}

// Closes the program through its OK command (or ends it) and returns its exit code.
int stop(Running& running) {
    int code = -1;
    if (running.process.hProcess != nullptr) {
        if (running.window != nullptr) {
            PostMessageW(running.window, WM_COMMAND, IDM_LABELSMITH_CLOSE, 0);
        }
        code = exitCode(running.process.hProcess, 5000);
        if (code == -1) {
            TerminateProcess(running.process.hProcess, 1);
            WaitForSingleObject(running.process.hProcess, 5000);
        }
        CloseHandle(running.process.hThread);
        CloseHandle(running.process.hProcess);
    }
    running = Running{};
    return code;
}

HWND findDialog(const wchar_t* caption) {
    return FindWindowW(L"#32770", caption);
}

// Taps a point of the main window and returns the rename dialog that opens, or null.
HWND tapForDialog(HWND window, int x, int y, DWORD timeoutMs = 3000) {
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    HWND dialog = nullptr;
    waitFor([&] { return (dialog = findDialog(kRenameCaption)) != nullptr; }, timeoutMs);
    return dialog;
}

std::wstring editText(HWND dialog) {
    wchar_t text[400] = L"";
    GetDlgItemTextW(dialog, IDC_LABELSMITH_NAME, text, 400);
    return text;
}

// Types a name into the rename dialog, presses its OK and waits until it has closed.
bool rename(HWND dialog, const std::wstring& name) {
    SetDlgItemTextW(dialog, IDC_LABELSMITH_NAME, name.c_str());
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_LABELSMITH_RENAME_OK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_LABELSMITH_RENAME_OK)));
    return waitFor([&] { return !IsWindow(dialog); }, 3000);
}

void pressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = key;
        inputs.push_back(down);
    }
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        INPUT up{};
        up.type = INPUT_KEYBOARD;
        up.ki.wVk = *key;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(up);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

const wchar_t* const kNames[6] = {L"Birthdays", L"Paydays", L"誕生日", L"Dentist", L"", L"Bins"};

class LabelsmithTest : public ::testing::Test {
  protected:
    void SetUp() override {
        deleteItemKey();
        for (int n = 1; n <= 6; ++n) {
            storeName(n, kNames[n - 1]);
        }
    }
    void TearDown() override {
        for (HWND dialog : {findDialog(kRenameCaption), findDialog(kAboutCaption)}) {
            if (dialog != nullptr) {
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                PostMessageW(dialog, WM_COMMAND, IDC_LABELSMITH_RENAME_OK, 0);
            }
        }
        stop(running);
        deleteItemKey();
    }
    // Waits until the list (or the error text) has been painted.
    bool waitForRows() {
        return waitFor([&] { return buttonDrawn(running.window, screen, screen.tops[0]); }, 5000);
    }
    bool rowShows(int k, const std::wstring& name) {
        const int top = screen.tops[k - 1];
        return sameText(running.window, 10, top, screen.buttonLeft - 10, screen.rowHeight, name);
    }

    const LabelsmithScreen& screen = thisScreen();
    Running running;
};

// On every device screen: the six stored names beside their buttons, and a tap on each button,
// at its inclusive corners, opens the rename dialog on that row's name.
class ScreenLabelsmith : public LabelsmithTest {};

TEST_F(ScreenLabelsmith, ListsTheStoredNamesAndOpensTheRenameDialogOfATappedButton) {
    ASSERT_TRUE(start(running, L"57"));
    ASSERT_TRUE(waitForRows()) << "no button drawn at row 1";
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(buttonDrawn(running.window, screen, screen.tops[k - 1]));
        EXPECT_TRUE(rowShows(k, kNames[k - 1]));
    }
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        const int top = screen.tops[k - 1];
        const int x = k % 2 == 0 ? screen.buttonLeft : screen.buttonLeft + screen.buttonWidth;
        const int y = k % 2 == 0 ? top : top + screen.rowHeight;
        HWND dialog = tapForDialog(running.window, x, y);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(editText(dialog), kNames[k - 1]);
        ASSERT_TRUE(rename(dialog, editText(dialog)));
    }
    // Just outside a button: right of it, and below its tap range inside the drawn button.
    const int right = screen.buttonLeft + screen.buttonWidth;
    EXPECT_EQ(tapForDialog(running.window, right + 1, screen.tops[0], 500), nullptr);
    EXPECT_EQ(tapForDialog(running.window, right - 10, screen.tops[0] + screen.rowHeight + 1, 500),
              nullptr);
    EXPECT_EQ(stop(running), 0);
}

TEST_F(LabelsmithTest, ARenameStoresTheNameItsNullAndNullsTo512Bytes) {
    ASSERT_TRUE(start(running, L"57"));
    ASSERT_TRUE(waitForRows());
    const int x = screen.buttonLeft + 5;
    const int y = screen.tops[1] + 5;
    struct Case {
        const char* what;
        std::wstring typed;
        std::wstring stored;
    } cases[] = {
        {"a long name", std::wstring(200, L'L'), std::wstring(200, L'L')},
        {"then a short one", L"Paydays", L"Paydays"},
        {"300 characters", std::wstring(300, L'x'), std::wstring(255, L'x')},
        {"empty", L"", L""},
        {"Japanese", L"給料日", L"給料日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND dialog = tapForDialog(running.window, x, y);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(rename(dialog, c.typed));
        EXPECT_EQ(storedNameBytes(2), wholeBuffer(c.stored));
        // The item reads the new name; the other names are untouched.
        Settings settings;
        loadCategoryNames(settings);
        EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(settings.categories[1].name)),
                  c.stored);
        EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(settings.categories[0].name)),
                  kNames[0]);
    }
    // The window repaints with the name last stored.
    EXPECT_TRUE(waitFor([&] { return rowShows(2, L"給料日"); }, 3000));
    EXPECT_EQ(stop(running), 0);
}

TEST_F(LabelsmithTest, ARenameReadsTheNamesAgainWhenItsDialogOpens) {
    ASSERT_TRUE(start(running, L"57"));
    ASSERT_TRUE(waitForRows());
    storeName(4, L"Changed meanwhile");
    HWND dialog = tapForDialog(running.window, screen.buttonLeft + 5, screen.tops[3] + 5);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(editText(dialog), L"Changed meanwhile");
    ASSERT_TRUE(rename(dialog, L"Dentist"));
    EXPECT_EQ(storedNameBytes(4), wholeBuffer(L"Dentist"));
}

TEST_F(LabelsmithTest, WithoutTheLaunchCodeItShowsTheErrorAndIgnoresTaps) {
    for (const wchar_t* line : {L"", L"0x39", L"570"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(line)));
        ASSERT_TRUE(start(running, line));
        RECT client;
        GetClientRect(running.window, &client);
        const int top = screen.tops[0];
        const int width = client.right - 10;
        const int height = client.bottom - top;
        EXPECT_TRUE(waitFor(
            [&] { return sameText(running.window, 10, top, width, height, kErrorText); }, 5000));
        EXPECT_FALSE(buttonDrawn(running.window, screen, top));
        EXPECT_EQ(tapForDialog(running.window, screen.buttonLeft + 5, top + 5, 500), nullptr);
        EXPECT_EQ(stop(running), 0);
    }
}

TEST_F(LabelsmithTest, ASecondStartBringsTheFirstForwardAndEndsAtOnce) {
    ASSERT_TRUE(start(running, L"57"));
    ASSERT_TRUE(waitForRows());
    // Another window takes the foreground.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    pumpMessages();
    ASSERT_EQ(GetForegroundWindow(), other);
    const std::wstring second = L"\"" + besideTests(L"labelsmith.exe") + L"\" ";
    for (const wchar_t* line : {L"57", L""}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(line)));
        SetForegroundWindow(other);
        pumpMessages();
        EXPECT_EQ(runProgram(second + line, 5000), 0);
        EXPECT_TRUE(waitFor([&] { return GetForegroundWindow() == running.window; }, 2000));
        EXPECT_EQ(WaitForSingleObject(running.process.hProcess, 0),
                  static_cast<DWORD>(WAIT_TIMEOUT))
            << "the first one still runs";
    }
    // With its rename dialog open, the dialog comes forward.
    HWND dialog = tapForDialog(running.window, screen.buttonLeft + 5, screen.tops[0] + 5);
    ASSERT_NE(dialog, nullptr);
    SetForegroundWindow(other);
    pumpMessages();
    EXPECT_EQ(runProgram(second, 5000), 0);
    EXPECT_TRUE(waitFor([&] { return GetForegroundWindow() == dialog; }, 2000));
    ASSERT_TRUE(rename(dialog, kNames[0]));
    DestroyWindow(other);
}

TEST_F(LabelsmithTest, CtrlAOpensTheFullScreenAboutBoxAndCtrlQCloses) {
    ASSERT_TRUE(start(running, L"57"));
    ASSERT_TRUE(waitForRows());
    SetForegroundWindow(running.window);
    ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == running.window; }, 2000));
    pressKeys({VK_CONTROL, 'A'});
    HWND about = nullptr;
    ASSERT_TRUE(waitFor([&] { return (about = findDialog(kAboutCaption)) != nullptr; }, 3000));
    RECT area;
    GetWindowRect(about, &area);
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(area.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_NE(GetWindowLongPtrW(about, GWL_STYLE) & WS_SYSMENU, 0) << "no done button";
    wchar_t line[100] = L"";
    GetDlgItemTextW(about, IDC_LABELSMITH_ABOUT_NAME, line, 100);
    EXPECT_STREQ(line, L"labelsmith — renames the custom days of Moonleaf");
    GetDlgItemTextW(about, IDC_LABELSMITH_ABOUT_RIGHTS, line, 100);
    EXPECT_STREQ(line, L"Free software; see the licence in the README");
    // The caption's close box closes it, as its OK does on the device.
    PostMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(waitFor([&] { return !IsWindow(about); }, 3000));

    SetForegroundWindow(running.window);
    ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == running.window; }, 2000));
    pressKeys({VK_CONTROL, 'Q'});
    EXPECT_EQ(exitCode(running.process.hProcess, 5000), 0);
}

// The menu bar as the desktop builds it from labelsmith's own resources: "OK" gives the close
// command, "HELP" opens the pop-up with "About".
TEST(LabelsmithMenuBar, TheDesktopMenuBarComesFromTheMenuBarResource) {
    HMODULE resources =
        LoadLibraryExW(besideTests(L"labelsmith.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(resources, nullptr);
    HWND window = CreateWindowExW(0, L"STATIC", L"menu", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = window;
    info.nToolBarId = IDR_LABELSMITH_MENUBAR;
    info.hInstRes = resources;
    info.hwndMB = window; // must be cleared: the desktop bar has no window of its own
    ASSERT_TRUE(SHCreateMenuBar(&info));
    EXPECT_EQ(info.hwndMB, nullptr);
    HMENU bar = GetMenu(window);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    wchar_t caption[32] = L"";
    GetMenuStringW(bar, 0, caption, 32, MF_BYPOSITION);
    EXPECT_STREQ(caption, L"OK");
    EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(IDM_LABELSMITH_CLOSE));
    GetMenuStringW(bar, 1, caption, 32, MF_BYPOSITION);
    EXPECT_STREQ(caption, L"HELP");
    HMENU help = GetSubMenu(bar, 1);
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(GetMenuItemCount(help), 1);
    GetMenuStringW(help, 0, caption, 32, MF_BYPOSITION);
    EXPECT_STREQ(caption, L"About");
    EXPECT_EQ(GetMenuItemID(help, 0), static_cast<UINT>(IDM_LABELSMITH_ABOUT));
    // Without its resource there is no menu bar.
    HWND plain = CreateWindowExW(0, L"STATIC", L"plain", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    info.hwndParent = plain;
    info.nToolBarId = 999;
    EXPECT_FALSE(SHCreateMenuBar(&info));
    EXPECT_EQ(GetMenu(plain), nullptr);
    DestroyWindow(plain);
    DestroyWindow(window);
    // The high-resolution marker: a 16-bit 1.
    HRSRC marker = FindResourceW(resources, L"HI_RES_AWARE", L"CEUX");
    ASSERT_NE(marker, nullptr);
    ASSERT_EQ(SizeofResource(resources, marker), 2u);
    EXPECT_EQ(*static_cast<const WORD*>(LockResource(LoadResource(resources, marker))), 1);
    FreeLibrary(resources);
}

// The item's command 40069 starts labelsmith from the item's folder with the launch code, and a
// rename there reaches the item's names.
class LabelsmithFromTheItem : public LabelsmithTest {
  protected:
    void SetUp() override {
        LabelsmithTest::SetUp();
        ASSERT_TRUE(openHostedItem(hosted, true));
        wchar_t folder[MAX_PATH];
        ASSERT_NE(GetEnvironmentVariableW(L"ProgramFiles", folder, MAX_PATH), 0u);
        installed = std::wstring(folder) + L"\\Moonleaf\\labelsmith.exe";
        CreateDirectoryW((std::wstring(folder) + L"\\Moonleaf").c_str(), nullptr);
        // Whatever an earlier installation put there is set aside and put back afterwards.
        setAside = MoveFileExW(installed.c_str(), (installed + L".set-aside").c_str(),
                               MOVEFILE_REPLACE_EXISTING) != FALSE;
        ASSERT_TRUE(CopyFileW(besideTests(L"labelsmith.exe").c_str(), installed.c_str(), FALSE));
    }
    void TearDown() override {
        if (running.window != nullptr) {
            DWORD id = 0;
            GetWindowThreadProcessId(running.window, &id);
            HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
            PostMessageW(running.window, WM_COMMAND, IDM_LABELSMITH_CLOSE, 0);
            if (process != nullptr) {
                WaitForSingleObject(process, 5000);
                CloseHandle(process);
            }
            running.window = nullptr;
        }
        closeHostedItem(hosted);
        DeleteFileW(installed.c_str());
        if (setAside) {
            MoveFileExW((installed + L".set-aside").c_str(), installed.c_str(),
                        MOVEFILE_REPLACE_EXISTING);
        }
        LabelsmithTest::TearDown();
    }
    HostedItem hosted;
    std::wstring installed;
    bool setAside = false;
};

TEST_F(LabelsmithFromTheItem, TheItemsCommandStartsItWithTheLaunchCode) {
    SendMessageW(hosted.window, WM_COMMAND, MAKEWPARAM(40069, 0), 0);
    ASSERT_TRUE(
        waitFor([&] { return (running.window = FindWindowW(kClass, kTitle)) != nullptr; }, 5000));
    ASSERT_TRUE(waitForRows()) << "started without the launch code";
    for (int k = 1; k <= 6; ++k) {
        EXPECT_TRUE(rowShows(k, kNames[k - 1])) << k;
    }
    HWND dialog = tapForDialog(running.window, screen.buttonLeft + 5, screen.tops[2] + 5);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(rename(dialog, L"Holidays away"));
    Settings settings;
    loadCategoryNames(settings);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(settings.categories[2].name)),
              L"Holidays away");
}

} // namespace
