// labelsmith, the program that renames the item's six custom-day categories: one main window
// listing the names with a change button each, the rename dialog, the about box and the menu bar.
// Started without the launch code it shows an error text instead of the list and ignores taps.
#include "labelsmith/launch_code.h"
#include "labelsmith/layout.h"
#include "labelsmith/names.h"
#include "labelsmith/painter_win32.h"
#include "platform/wm_shell.h"
#include "resources/labelsmith_ids.h"

#include <windows.h>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "texts are UTF-16 on this platform");

namespace {

constexpr int kTitleCapacity = 100; // the title and the class name
constexpr DWORD kMainWindowStyle = WS_VISIBLE;
constexpr DWORD kAboutFlags =
    SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_EMPTYMENU | SHIDIF_SIPDOWN;
static_assert(kAboutFlags == 0x2D);
// The area invalidated after the rename dialog closes: more than any device screen.
constexpr RECT kWholeWindow = {0, 0, 799, 800};

// The program's one block of state.
struct LabelsmithState {
    HINSTANCE instance = nullptr;
    int32_t launchCode = 0;
    HWND menuBar = nullptr; // the menu bar's own window, when it has one
    SHACTIVATEINFO activation{};
    CategoryNames names;
    int selectedCategory = 1; // the row whose button was tapped last
    InterfaceLanguage language = InterfaceLanguage::Japanese; // the item's, read at start
    RecordedRows rows;
};
LabelsmithState g_app;

wchar_t* wide(char16_t* text) {
    return reinterpret_cast<wchar_t*>(text);
}

// Taken anew at every message: the screen may have turned.
const LayoutMetrics& currentLayout() {
    return layoutFor(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

// A resource of the program's language: the English one in place of the Japanese one.
WORD inLanguage(WORD japanese, WORD english) {
    return g_app.language == InterfaceLanguage::English ? english : japanese;
}

char16_t (&selectedName())[kCategoryNameCapacity] {
    return g_app.names.name[g_app.selectedCategory - 1];
}

INT_PTR CALLBACK renameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        shellKeepDialogOnScreen(dialog);
        readCategoryNames(g_app.names);
        // What the user can type is what can be stored: 255 characters.
        SendDlgItemMessageW(dialog, IDC_LABELSMITH_NAME, EM_LIMITTEXT, kCategoryNameCapacity - 1,
                            0);
        SetDlgItemTextW(dialog, IDC_LABELSMITH_NAME, wide(selectedName()));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_LABELSMITH_RENAME_OK) {
            char16_t typed[kCategoryNameCapacity] = {};
            GetDlgItemTextW(dialog, IDC_LABELSMITH_NAME, wide(typed), kCategoryNameCapacity);
            confirmCategoryName(g_app.names, g_app.selectedCategory - 1, typed);
            EndDialog(dialog, IDC_LABELSMITH_RENAME_OK);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        SHINITDLGINFO init{};
        init.dwMask = SHIDIM_FLAGS;
        init.hDlg = dialog;
        init.dwFlags = kAboutFlags;
        SHInitDialog(&init);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        EndDialog(dialog, WM_CLOSE);
        return TRUE;
    default:
        return FALSE;
    }
}

void createMainWindow(HWND window) {
    SHMENUBARINFO menuBar{};
    menuBar.cbSize = sizeof menuBar;
    menuBar.hwndParent = window;
    menuBar.dwFlags = 0;
    menuBar.nToolBarId = inLanguage(IDR_LABELSMITH_MENUBAR, IDR_LABELSMITH_MENUBAR_EN);
    menuBar.hInstRes = g_app.instance;
    g_app.menuBar = SHCreateMenuBar(&menuBar) ? menuBar.hwndMB : nullptr;
    g_app.activation = SHACTIVATEINFO{};
    g_app.activation.cbSize = sizeof g_app.activation;
    readCategoryNames(g_app.names);
}

void paintMainWindow(HWND window, const LayoutMetrics& layout) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    paintLabelsmith(dc, client, layout, isLaunchCode(g_app.launchCode), g_app.names, g_app.rows,
                    g_app.language);
    EndPaint(window, &paint);
}

void tapMainWindow(HWND window, const LayoutMetrics& layout, LPARAM point) {
    if (!isLaunchCode(g_app.launchCode)) {
        return;
    }
    const int x = static_cast<short>(LOWORD(point));
    const int y = static_cast<short>(HIWORD(point));
    const int row = hitRow(layout, g_app.rows, x, y);
    if (row == 0) {
        return;
    }
    g_app.selectedCategory = row;
    DialogBoxParamW(g_app.instance,
                    MAKEINTRESOURCEW(inLanguage(IDD_LABELSMITH_RENAME, IDD_LABELSMITH_RENAME_EN)),
                    window, renameDialogProc, 0);
    InvalidateRect(window, &kWholeWindow, TRUE);
}

// True when the command was the program's own.
bool runCommand(HWND window, WORD command) {
    switch (command) {
    case IDM_LABELSMITH_CLOSE:
        SendMessageW(window, WM_CLOSE, 0, 0);
        return true;
    case IDM_LABELSMITH_ABOUT:
        DialogBoxParamW(g_app.instance,
                        MAKEINTRESOURCEW(inLanguage(IDD_LABELSMITH_ABOUT, IDD_LABELSMITH_ABOUT_EN)),
                        window, aboutDialogProc, 0);
        return true;
    default:
        return false;
    }
}

void destroyMainWindow() {
    if (g_app.menuBar != nullptr) {
        DestroyWindow(g_app.menuBar);
        g_app.menuBar = nullptr;
    }
    PostQuitMessage(0);
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LayoutMetrics& layout = currentLayout();
    switch (message) {
    case WM_CREATE:
        createMainWindow(window);
        return 0;
    case WM_PAINT:
        paintMainWindow(window, layout);
        return 0;
    case WM_LBUTTONDOWN:
        tapMainWindow(window, layout, lParam);
        return 0;
    case WM_COMMAND:
        if (runCommand(window, LOWORD(wParam))) {
            return 0;
        }
        break;
    case WM_ACTIVATE:
        SHHandleWMActivate(window, wParam, lParam, &g_app.activation, FALSE);
        return 0;
    case WM_SETTINGCHANGE:
        SHHandleWMSettingChange(window, wParam, lParam, &g_app.activation);
        return 0;
    case WM_DESTROY:
        destroyMainWindow();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The window loses the menu bar's height at its bottom when the menu bar is a window of its own.
void makeRoomForMenuBar(HWND window) {
    RECT own;
    RECT bar;
    if (g_app.menuBar == nullptr || !GetWindowRect(window, &own) ||
        !GetWindowRect(g_app.menuBar, &bar)) {
        return;
    }
    MoveWindow(window, own.left, own.top, own.right - own.left,
               (own.bottom - own.top) - (bar.bottom - bar.top), FALSE);
}

} // namespace

// The device's programs start at WinMain with a wide command line; the desktop's wide entry is
// wWinMain.
#ifdef UNDER_CE
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show) {
#else
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show) {
#endif
    g_app.instance = instance;
    g_app.launchCode = launchCodeOf(reinterpret_cast<const char16_t*>(commandLine));
    // The item's interface language, once: a change in the item shows at the next start.
    g_app.language = readInterfaceLanguage();

    wchar_t title[kTitleCapacity] = L"";
    wchar_t className[kTitleCapacity] = L"";
    LoadStringW(instance, IDS_LABELSMITH_TITLE, title, kTitleCapacity);
    LoadStringW(instance, IDS_LABELSMITH_CLASS, className, kTitleCapacity);

    // One instance: a second start brings the first forward and ends, whatever its command line.
    if (HWND running = FindWindowW(className, title)) {
        shellBringForward(running);
        return 0;
    }

    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_LABELSMITH));
    windowClass.hCursor = shellClassCursor();
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = className;
    if (!RegisterClassW(&windowClass)) {
        return 0;
    }
    const ShellWindowPlace place = shellDefaultWindowPlace(kMainWindowStyle);
    HWND window = CreateWindowExW(0, className, title, kMainWindowStyle, place.x, place.y,
                                  place.width, place.height, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 0;
    }
    makeRoomForMenuBar(window);
    ShowWindow(window, show);
    UpdateWindow(window);

    HACCEL accelerators =
        LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_LABELSMITH_ACCELERATORS));
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!TranslateAcceleratorW(msg.hwnd, accelerators, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return static_cast<int>(msg.wParam);
}
