// labelsmith.exe end to end: started as its own process with a command line, its painted rows read
// back from the screen and compared with the same texts drawn here, taps sent as messages, the
// rename dialog driven from this process, and the names read back from the real registry.
#include "item/item_win32.h"
#include "labelsmith/layout.h"
#include "labelsmith/names.h"
#include "labelsmith/painter_win32.h"
#include "labelsmith/texts.h"
#include "platform/wm_shell.h"
#include "resources/labelsmith_ids.h"
#include "settings/settings.h"
#include "settings/value_table.h"
#include "wine_support.h"

#include <gtest/gtest.h>

#include <algorithm>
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
constexpr wchar_t kEnglishRenameCaption[] = L"Rename";
constexpr wchar_t kEnglishAboutCaption[] = L"About labelsmith";
constexpr wchar_t kEnglishErrorText[] =
    L"\r\nError!\r\n\nThis program belongs to\nMoonleaf and cannot be\nstarted on its own.";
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

// A block of pixels drawn in this process.
struct Pixels {
    int width = 0, height = 0;
    std::vector<DWORD> bits; // 0x00RRGGBB, top row first
    COLORREF at(int x, int y) const {
        const DWORD p = bits[static_cast<size_t>(y) * static_cast<size_t>(width) + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    Pixels block(int x, int y, int w, int h) const {
        Pixels out{w, h, {}};
        for (int row = y; row < y + h; ++row) {
            const auto start = bits.begin() + static_cast<ptrdiff_t>(row) * width + x;
            out.bits.insert(out.bits.end(), start, start + w);
        }
        return out;
    }
};

// A white width x height bitmap of a fresh memory DC (whose defaults are a window DC's: the
// system font, a black pen, a white brush) after draw has drawn into it.
template <typename Draw> Pixels render(int width, int height, Draw draw) {
    Pixels out{width, height, std::vector<DWORD>(static_cast<size_t>(width) * height)};
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = createTopDownBitmap(memory, width, height, &bits);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT area = {0, 0, width, height};
    FillRect(memory, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    draw(memory, area);
    GdiFlush();
    std::memcpy(out.bits.data(), bits, out.bits.size() * sizeof(DWORD));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return out;
}

// A text as labelsmith draws it: DrawTextW from the top-left corner, an ampersand as written.
Pixels textAlone(const std::wstring& text, int width, int height) {
    return render(width, height,
                  [&](HDC dc, RECT area) { DrawTextW(dc, text.c_str(), -1, &area, DT_NOPREFIX); });
}

// Whether the dialog lies within the screen's width, and its edit box and OK button within it.
bool onScreenWhole(HWND dialog) {
    RECT area;
    GetWindowRect(dialog, &area);
    if (area.left < 0 || area.right > GetSystemMetrics(SM_CXSCREEN)) {
        return false;
    }
    RECT client;
    GetClientRect(dialog, &client);
    for (int id : {IDC_LABELSMITH_NAME, IDC_LABELSMITH_RENAME_OK}) {
        RECT control;
        GetWindowRect(GetDlgItem(dialog, id), &control);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&control), 2);
        if (control.left < 0 || control.right > client.right) {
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
    WaitForInputIdle(running.process.hProcess, kPatienceMs);
    const DWORD id = running.process.dwProcessId;
    return waitFor([&] { return (running.window = labelsmithWindowOf(id)) != nullptr; },
                   kPatienceMs);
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
        code = exitCode(running.process.hProcess, kPatienceMs);
        if (code == -1) {
            TerminateProcess(running.process.hProcess, 1);
            WaitForSingleObject(running.process.hProcess, kPatienceMs);
        }
        CloseHandle(running.process.hThread);
        CloseHandle(running.process.hProcess);
    }
    running = Running{};
    return code;
}

// A dialog of the caption once it shows: a modal dialog is found as soon as it is created, but
// shows only after its initialisation has filled and placed it.
HWND findDialog(const wchar_t* caption) {
    HWND dialog = FindWindowW(L"#32770", caption);
    return dialog != nullptr && IsWindowVisible(dialog) ? dialog : nullptr;
}

// Taps a point of the main window and returns the rename dialog that opens, or null.
HWND tapForDialog(HWND window, int x, int y) {
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    HWND dialog = nullptr;
    waitFor([&] { return (dialog = findDialog(kRenameCaption)) != nullptr; }, kPatienceMs);
    return dialog;
}

// Taps a point of the main window and tells whether a rename dialog opened. The about command
// posted behind the tap shows when the window has handled the tap (it takes its messages in
// order, and a dialog that the tap opened is created before the about box), so no time is
// guessed; the about box is closed again. Such a rename dialog has not shown yet: a modal dialog
// shows once its queue is empty, and the about command was still in it.
bool tapOpensDialog(HWND window, int x, int y) {
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    PostMessageW(window, WM_COMMAND, IDM_LABELSMITH_ABOUT, 0);
    HWND about = nullptr;
    if (!waitFor([&] { return (about = findDialog(kAboutCaption)) != nullptr; }, kPatienceMs)) {
        ADD_FAILURE() << "the about box after the tap did not open";
        return false;
    }
    const bool opened = FindWindowW(L"#32770", kRenameCaption) != nullptr;
    PostMessageW(about, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(about); }, kPatienceMs));
    return opened;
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
    return waitFor([&] { return !IsWindow(dialog); }, kPatienceMs);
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

// "R&D": an ampersand is a letter of a name, shown as written.
const wchar_t* const kNames[6] = {L"Birthdays", L"Paydays", L"誕生日", L"R&D", L"", L"Bins"};

class LabelsmithTest : public ::testing::Test {
  protected:
    void SetUp() override {
        deleteItemKey();
        for (int n = 1; n <= 6; ++n) {
            storeName(n, kNames[n - 1]);
        }
        ASSERT_TRUE(writeItemText(L"uilang", L"2"));
    }
    void TearDown() override {
        for (HWND dialog : {findDialog(kRenameCaption), findDialog(kAboutCaption),
                            findDialog(kEnglishRenameCaption), findDialog(kEnglishAboutCaption)}) {
            if (dialog != nullptr) {
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                PostMessageW(dialog, WM_COMMAND, IDC_LABELSMITH_RENAME_OK, 0);
            }
        }
        stop(running);
        deleteItemKey();
    }
    const LabelsmithScreen& screen = thisScreen();
    Running running;
};

// On every device screen: a tap on each row's button, at the corners of its inclusive tap range,
// opens the rename dialog on that row's stored name, and the dialog fits on the screen.
class ScreenLabelsmith : public LabelsmithTest {};

TEST_F(ScreenLabelsmith, ATapOnEachButtonOpensTheRenameDialogOnItsRowsName) {
    ASSERT_TRUE(start(running, L"57"));
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        const int top = screen.tops[k - 1];
        const int x = k % 2 == 0 ? screen.buttonLeft : screen.buttonLeft + screen.buttonWidth;
        const int y = k % 2 == 0 ? top : top + screen.rowHeight;
        HWND dialog = tapForDialog(running.window, x, y);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(editText(dialog), kNames[k - 1]);
        EXPECT_TRUE(onScreenWhole(dialog));
        ASSERT_TRUE(rename(dialog, editText(dialog)));
    }
    // Just outside a button: right of it, and below its tap range inside the drawn button.
    const int right = screen.buttonLeft + screen.buttonWidth;
    EXPECT_FALSE(tapOpensDialog(running.window, right + 1, screen.tops[0]));
    EXPECT_FALSE(tapOpensDialog(running.window, right - 10, screen.tops[0] + screen.rowHeight + 1));
    EXPECT_EQ(stop(running), 0);
}

TEST_F(LabelsmithTest, ARenameStoresTheNameItsNullAndNullsTo512Bytes) {
    ASSERT_TRUE(start(running, L"57"));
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
    EXPECT_EQ(stop(running), 0);
}

TEST_F(LabelsmithTest, ARenameReadsTheNamesAgainWhenItsDialogOpens) {
    ASSERT_TRUE(start(running, L"57"));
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
        const int top = screen.tops[0];
        EXPECT_FALSE(tapOpensDialog(running.window, screen.buttonLeft + 5, top + 5));
        EXPECT_EQ(stop(running), 0);
    }
}

TEST_F(LabelsmithTest, ASecondStartBringsTheFirstForwardAndEndsAtOnce) {
    ASSERT_TRUE(start(running, L"57"));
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
        EXPECT_EQ(runProgram(second + line, kPatienceMs), 0);
        EXPECT_TRUE(waitFor([&] { return GetForegroundWindow() == running.window; }, kPatienceMs));
        EXPECT_EQ(WaitForSingleObject(running.process.hProcess, 0),
                  static_cast<DWORD>(WAIT_TIMEOUT))
            << "the first one still runs";
    }
    // With its rename dialog open, the dialog comes forward.
    HWND dialog = tapForDialog(running.window, screen.buttonLeft + 5, screen.tops[0] + 5);
    ASSERT_NE(dialog, nullptr);
    SetForegroundWindow(other);
    pumpMessages();
    EXPECT_EQ(runProgram(second, kPatienceMs), 0);
    EXPECT_TRUE(waitFor([&] { return GetForegroundWindow() == dialog; }, kPatienceMs));
    ASSERT_TRUE(rename(dialog, kNames[0]));
    DestroyWindow(other);
}

// The about box's two lines in each language: the program named as the rename application for
// the custom days at (12, 36), the rights line right under it at (12, 48).
struct AboutLines {
    const wchar_t* name;
    const wchar_t* rights;
};
constexpr AboutLines kAboutLines[] = {
    {L"カスタム日の名称変更アプリ", L"MIT ライセンス (LICENSE 参照)"},
    {L"Renames the custom days of Moonleaf", L"MIT License; see the LICENSE file"},
};

void expectAboutTexts(HWND about, const AboutLines& lines) {
    wchar_t shown[100] = L"";
    GetDlgItemTextW(about, IDC_LABELSMITH_ABOUT_NAME, shown, 100);
    EXPECT_STREQ(shown, lines.name);
    GetDlgItemTextW(about, IDC_LABELSMITH_ABOUT_RIGHTS, shown, 100);
    EXPECT_STREQ(shown, lines.rights);
}

TEST_F(LabelsmithTest, CtrlAOpensTheFullScreenAboutBoxAndCtrlQCloses) {
    ASSERT_TRUE(start(running, L"57"));
    SetForegroundWindow(running.window);
    ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == running.window; }, kPatienceMs));
    pressKeys({VK_CONTROL, 'A'});
    HWND about = nullptr;
    ASSERT_TRUE(
        waitFor([&] { return (about = findDialog(kAboutCaption)) != nullptr; }, kPatienceMs));
    RECT area;
    GetWindowRect(about, &area);
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(area.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_NE(GetWindowLongPtrW(about, GWL_STYLE) & WS_SYSMENU, 0) << "no done button";
    expectAboutTexts(about, kAboutLines[0]);
    // The caption's close box closes it, as its OK does on the device.
    PostMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(waitFor([&] { return !IsWindow(about); }, kPatienceMs));

    SetForegroundWindow(running.window);
    ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == running.window; }, kPatienceMs));
    pressKeys({VK_CONTROL, 'Q'});
    EXPECT_EQ(exitCode(running.process.hProcess, kPatienceMs), 0);
}

// On every device screen, in this process: the painter draws the six names at the row tops with
// their buttons and captions, or the error text alone.
CategoryNames exampleNames() {
    CategoryNames names;
    for (int k = 1; k <= 6; ++k) {
        std::wstring(kNames[k - 1]).copy(reinterpret_cast<wchar_t*>(names.name[k - 1]), 255);
    }
    return names;
}

// The whole screen as the painter leaves it, with the example names.
Pixels paintedScreen(bool startedByItem, RecordedRows& rows,
                     InterfaceLanguage language = InterfaceLanguage::Japanese) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    const CategoryNames names = exampleNames();
    return render(width, height, [&](HDC dc, RECT client) {
        paintLabelsmith(dc, client, layoutFor(width, height), startedByItem, names, rows, language);
    });
}

// The painter's texts in each language: the button caption and the error text.
struct PainterLanguage {
    InterfaceLanguage language;
    const wchar_t* buttonCaption;
    const wchar_t* errorText;
};
constexpr PainterLanguage kPainterLanguages[] = {
    {InterfaceLanguage::Japanese, L"  変更", kErrorText},
    {InterfaceLanguage::English, L" Edit", kEnglishErrorText},
};

// The width of the widest line of a text in a fresh DC's font.
int widestLine(const wchar_t* text) {
    HDC screenDc = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screenDc);
    int widest = 0;
    std::wstring all = text;
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(L'\n', start);
        end = end == std::wstring::npos ? all.size() : end;
        std::wstring line = all.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') {
            line.pop_back();
        }
        RECT measured = {0, 0, 0, 0};
        DrawTextW(dc, line.c_str(), -1, &measured, DT_CALCRECT | DT_SINGLELINE);
        widest = std::max(widest, static_cast<int>(measured.right));
        start = end + 1;
    }
    DeleteDC(dc);
    ReleaseDC(nullptr, screenDc);
    return widest;
}

TEST(ScreenLabelsmithPainter, TheSixNamesBesideTheirButtons) {
    for (const PainterLanguage& language : kPainterLanguages) {
        SCOPED_TRACE(static_cast<int>(language.language));
        const LabelsmithScreen& screen = thisScreen();
        const int width = GetSystemMetrics(SM_CXSCREEN);
        RecordedRows rows;
        const Pixels painted = paintedScreen(true, rows, language.language);
        const int nameWidth = screen.buttonLeft - 10;
        const int captionWidth = screen.buttonWidth - 9;
        const int bottom = screen.rowHeight + 1; // the drawn button's last row, from its top
        for (int k = 1; k <= 6; ++k) {
            SCOPED_TRACE(k);
            const int top = screen.tops[k - 1];
            EXPECT_EQ(rows.top[k - 1], top);
            EXPECT_EQ(painted.block(10, top, nameWidth, screen.rowHeight).bits,
                      textAlone(kNames[k - 1], nameWidth, screen.rowHeight).bits);
            EXPECT_EQ(
                painted.block(screen.buttonLeft + 7, top + 3, captionWidth, screen.rowHeight - 3)
                    .bits,
                textAlone(language.buttonCaption, captionWidth, screen.rowHeight - 3).bits);
            // The outline: its left edge, its top edge, the bottom left of the caption; white
            // outside it and inside its corner.
            for (int y = 0; y <= bottom; ++y) {
                EXPECT_EQ(painted.at(screen.buttonLeft, top + y), kBlack) << y;
                EXPECT_EQ(painted.at(screen.buttonLeft - 1, top + y), kWhite) << y;
            }
            for (int x = 0; x < screen.buttonWidth; ++x) {
                EXPECT_EQ(painted.at(screen.buttonLeft + x, top), kBlack) << x;
            }
            for (int x = 0; x < 7; ++x) {
                EXPECT_EQ(painted.at(screen.buttonLeft + x, top + bottom), kBlack) << x;
                EXPECT_EQ(painted.at(screen.buttonLeft + x, top + bottom + 1), kWhite) << x;
            }
            EXPECT_EQ(painted.at(screen.buttonLeft + 1, top + 1), kWhite);
            EXPECT_EQ(painted.at(screen.buttonLeft + screen.buttonWidth - 1, top + 1), kBlack);
            EXPECT_EQ(painted.at(screen.buttonLeft + screen.buttonWidth, top + 1), kWhite);
        }
        // The caption ends inside the drawn button, before its right edge.
        EXPECT_LE(widestLine(language.buttonCaption), screen.buttonWidth - 8);
        // Nothing above the first row.
        EXPECT_EQ(painted.block(0, 0, width, screen.tops[0]).bits,
                  std::vector<DWORD>(static_cast<size_t>(width) * screen.tops[0], 0xFFFFFF));
    }
}

TEST(ScreenLabelsmithPainter, WithoutTheLaunchCodeOnlyTheErrorText) {
    for (const PainterLanguage& language : kPainterLanguages) {
        SCOPED_TRACE(static_cast<int>(language.language));
        const LabelsmithScreen& screen = thisScreen();
        const int width = GetSystemMetrics(SM_CXSCREEN);
        const int height = GetSystemMetrics(SM_CYSCREEN);
        RecordedRows rows;
        rows.top[0] = 1234;
        const Pixels painted = paintedScreen(false, rows, language.language);
        const int top = screen.tops[0];
        EXPECT_EQ(painted.block(10, top, width - 10, height - top).bits,
                  textAlone(language.errorText, width - 10, height - top).bits);
        EXPECT_LE(widestLine(language.errorText), width - 10) << "every line shows in full";
        EXPECT_EQ(painted.block(0, 0, width, top).bits,
                  std::vector<DWORD>(static_cast<size_t>(width) * top, 0xFFFFFF));
        EXPECT_EQ(rows.top[0], 1234) << "no row was painted";
    }
}

// With the item's interface in English (uilang 1), read at start: the English menu bar, rename
// dialog and about box, and without the launch code the English error text.
TEST_F(LabelsmithTest, WithTheItemInEnglishItSpeaksEnglish) {
    ASSERT_TRUE(writeItemText(L"uilang", L"1"));
    ASSERT_TRUE(start(running, L"57"));
    PostMessageW(running.window, WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM(screen.buttonLeft + 5, screen.tops[3] + 5));
    HWND dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = findDialog(kEnglishRenameCaption)) != nullptr; },
                        kPatienceMs));
    EXPECT_EQ(findDialog(kRenameCaption), nullptr);
    EXPECT_EQ(editText(dialog), kNames[3]);
    ASSERT_TRUE(rename(dialog, L"Dentist"));
    PostMessageW(running.window, WM_COMMAND, IDM_LABELSMITH_ABOUT, 0);
    HWND about = nullptr;
    ASSERT_TRUE(waitFor([&] { return (about = findDialog(kEnglishAboutCaption)) != nullptr; },
                        kPatienceMs));
    expectAboutTexts(about, kAboutLines[1]);
    PostMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(waitFor([&] { return !IsWindow(about); }, kPatienceMs));
    EXPECT_EQ(stop(running), 0);

    // Without the launch code: the English error text, read from the screen where the program
    // painted it.
    ASSERT_TRUE(start(running, L""));
    SetForegroundWindow(running.window);
    waitFor([&] { return GetForegroundWindow() == running.window; }, kPatienceMs);
    RECT client{};
    GetClientRect(running.window, &client);
    POINT origin = {0, 0};
    ClientToScreen(running.window, &origin);
    const int top = screen.tops[0];
    const int width = client.right - 10;
    const int height = client.bottom - top;
    const Pixels expected = textAlone(kEnglishErrorText, width, height);
    Pixels shown;
    waitFor(
        [&] {
            shown = render(width, height, [&](HDC dc, RECT) {
                HDC screenDc = GetDC(nullptr);
                BitBlt(dc, 0, 0, width, height, screenDc, origin.x + 10, origin.y + top, SRCCOPY);
                ReleaseDC(nullptr, screenDc);
            });
            return shown.bits == expected.bits;
        },
        kPatienceMs);
    EXPECT_EQ(shown.bits, expected.bits) << "the English error text, and nothing else";
    EXPECT_EQ(stop(running), 0);
}

// Both about boxes, made here from labelsmith's own templates: each line at its place in dialog
// units, the rights line at (12, 48), each text on one line within its control in the dialog's
// font, so that nothing wraps into the line below.
INT_PTR CALLBACK plainDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

TEST(LabelsmithAboutBox, EachLineStandsAtItsPlaceOnOneLine) {
    HMODULE resources =
        LoadLibraryExW(besideTests(L"labelsmith.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(resources, nullptr);
    struct Template {
        int id;
        const AboutLines& lines;
    };
    for (const Template& box : {Template{IDD_LABELSMITH_ABOUT, kAboutLines[0]},
                                Template{IDD_LABELSMITH_ABOUT_EN, kAboutLines[1]}}) {
        SCOPED_TRACE(box.id);
        HWND about =
            CreateDialogParamW(resources, MAKEINTRESOURCEW(box.id), nullptr, plainDialogProc, 0);
        ASSERT_NE(about, nullptr);
        expectAboutTexts(about, box.lines);
        HDC dc = GetDC(about);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(about, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        struct Line {
            int id;
            int x, y;
        };
        for (const Line& line :
             {Line{IDC_LABELSMITH_ABOUT_NAME, 12, 36}, Line{IDC_LABELSMITH_ABOUT_RIGHTS, 12, 48}}) {
            SCOPED_TRACE(line.id);
            HWND control = GetDlgItem(about, line.id);
            ASSERT_NE(control, nullptr);
            const RECT place = dialogUnitsInPixels(about, {line.x, line.y, 0, 0});
            const RECT area = controlInDialog(about, control);
            EXPECT_EQ(area.left, place.left);
            EXPECT_EQ(area.top, place.top);
            wchar_t text[100] = L"";
            GetWindowTextW(control, text, 100);
            RECT measured = {0, 0, 0, 0};
            DrawTextW(dc, text, -1, &measured, DT_CALCRECT | DT_SINGLELINE);
            EXPECT_LE(measured.right, area.right - area.left) << "the line would wrap";
            EXPECT_LE(metrics.tmHeight, area.bottom - area.top) << "the line is cut";
        }
        // The name's control ends where the rights line starts.
        EXPECT_LE(controlInDialog(about, GetDlgItem(about, IDC_LABELSMITH_ABOUT_NAME)).bottom,
                  controlInDialog(about, GetDlgItem(about, IDC_LABELSMITH_ABOUT_RIGHTS)).top);
        SelectObject(dc, old);
        ReleaseDC(about, dc);
        DestroyWindow(about);
    }
    FreeLibrary(resources);
}

// The menu bars as the desktop builds them from labelsmith's own resources: "OK" gives the close
// command, "HELP" (in English "Help") opens the pop-up with "About" ("About labelsmith").
TEST(LabelsmithMenuBar, TheDesktopMenuBarComesFromTheMenuBarResource) {
    HMODULE resources =
        LoadLibraryExW(besideTests(L"labelsmith.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(resources, nullptr);
    HWND window = nullptr;
    SHMENUBARINFO info{};
    // The Japanese and the English menu bar: the same commands, their own captions.
    struct Bar {
        UINT id;
        const wchar_t* ok;
        const wchar_t* help;
        const wchar_t* about;
    };
    for (const Bar& bar : {Bar{IDR_LABELSMITH_MENUBAR, L"OK", L"HELP", L"About"},
                           Bar{IDR_LABELSMITH_MENUBAR_EN, L"OK", L"Help", L"About labelsmith"}}) {
        SCOPED_TRACE(bar.id);
        if (window != nullptr) {
            DestroyWindow(window);
        }
        window = CreateWindowExW(0, L"STATIC", L"menu", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        info = SHMENUBARINFO{};
        info.cbSize = sizeof info;
        info.hwndParent = window;
        info.nToolBarId = bar.id;
        info.hInstRes = resources;
        info.hwndMB = window; // must be cleared: the desktop bar has no window of its own
        ASSERT_TRUE(SHCreateMenuBar(&info));
        EXPECT_EQ(info.hwndMB, nullptr);
        HMENU menu = GetMenu(window);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(GetMenuItemCount(menu), 2);
        wchar_t caption[32] = L"";
        GetMenuStringW(menu, 0, caption, 32, MF_BYPOSITION);
        EXPECT_STREQ(caption, bar.ok);
        EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(IDM_LABELSMITH_CLOSE));
        GetMenuStringW(menu, 1, caption, 32, MF_BYPOSITION);
        EXPECT_STREQ(caption, bar.help);
        HMENU help = GetSubMenu(menu, 1);
        ASSERT_NE(help, nullptr);
        ASSERT_EQ(GetMenuItemCount(help), 1);
        GetMenuStringW(help, 0, caption, 32, MF_BYPOSITION);
        EXPECT_STREQ(caption, bar.about);
        EXPECT_EQ(GetMenuItemID(help, 0), static_cast<UINT>(IDM_LABELSMITH_ABOUT));
    }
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
                WaitForSingleObject(process, kPatienceMs);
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
    ASSERT_TRUE(waitFor([&] { return (running.window = FindWindowW(kClass, kTitle)) != nullptr; },
                        kPatienceMs));
    // Once it waits for input it has painted its rows; a tap opens a dialog only when it was
    // started with the launch code.
    DWORD id = 0;
    GetWindowThreadProcessId(running.window, &id);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, id);
    ASSERT_NE(process, nullptr);
    WaitForInputIdle(process, kPatienceMs);
    CloseHandle(process);
    HWND dialog = tapForDialog(running.window, screen.buttonLeft + 5, screen.tops[2] + 5);
    ASSERT_NE(dialog, nullptr) << "started without the launch code";
    EXPECT_EQ(editText(dialog), kNames[2]);
    ASSERT_TRUE(rename(dialog, L"Holidays away"));
    Settings settings;
    loadCategoryNames(settings);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(settings.categories[2].name)),
              L"Holidays away");
}

} // namespace
