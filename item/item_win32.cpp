// The library's lifetime and the item window: what the Today host loads, creates and polls.
#include "item/item_win32.h"

#include "calendar/dpi.h"
#include "item/commands.h"
#include "item/painter_win32.h"
#include "item/menu_win32.h"
#include "item/press_win32.h"
#include "item/user_files.h"

#include <shlobj.h>

#include <cwchar>
#include <new>
#include <iterator>
#include <utility>

// The pointer casts between char16_t and wchar_t text in this library keep the characters intact
// only while both types have the same size.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "texts are UTF-16 on this platform");

namespace {

// Without LR_SHARED the library owns the icon, and libraryDetach destroys it. A failed load gives
// null, which destroyIcon skips.
HICON loadIcon(int id, int width, int height) {
    return static_cast<HICON>(
        LoadImageW(g_library.instance, MAKEINTRESOURCEW(id), IMAGE_ICON, width, height, 0));
}

// The four icons of the navigation row, each loaded where it is still missing: all of them at
// attach, and at each paint those that attach could not load (a device short of memory refuses
// them), so that the row comes back without a restart of the Today screen. One load per missing
// icon and paint, none once they are there.
void loadMissingIcons() {
    if (g_library.calendarIcon != nullptr && g_library.previousIcon != nullptr &&
        g_library.nextIcon != nullptr && g_library.todayIcon != nullptr) {
        return; // every paint but those after a refused load
    }
    const ItemIconIds& ids = itemIconIds(GetSystemMetrics(SM_CXSCREEN));
    const int width = iconLoadSide(screenDpiX());
    const int height = iconLoadSide(screenDpiY());
    const std::pair<HICON*, int> icons[] = {{&g_library.calendarIcon, ids.calendar},
                                            {&g_library.previousIcon, ids.previousMonth},
                                            {&g_library.nextIcon, ids.nextMonth},
                                            {&g_library.todayIcon, ids.todayDot}};
    for (const auto& [icon, id] : icons) {
        if (*icon == nullptr) {
            *icon = loadIcon(id, width, height);
        }
    }
}

void destroyIcon(HICON& icon) {
    if (icon != nullptr) {
        DestroyIcon(icon);
        icon = nullptr;
    }
}

void destroyMenu(HMENU& menu) {
    if (menu != nullptr) {
        DestroyMenu(menu);
        menu = nullptr;
    }
}

void readScreenFacts() {
    refreshScreenFacts(g_item.layout, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

// On failure programFilesPath keeps what it held, which is all nulls after construction.
void obtainProgramFilesPath(HWND window) {
    LPITEMIDLIST folder = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(window, CSIDL_PROGRAM_FILES, &folder)) ||
        folder == nullptr) {
        return;
    }
    // Zero-filled because all MAX_PATH characters are copied below, including those after the
    // path's end. The destination holds 261, so its last place stays null.
    wchar_t path[MAX_PATH] = L"";
    if (SHGetPathFromIDListW(folder, path)) {
        static_assert(MAX_PATH <= kProgramFilesCapacity);
        std::wmemcpy(reinterpret_cast<wchar_t*>(g_item.programFilesPath), path, MAX_PATH);
    }
    CoTaskMemFree(folder);
}

// runItemCreation comes first because it loads the settings that readUserFiles is given. Its
// estimate reads smallScreen, which it does not set itself: itemWindowProc has done that at the
// start of the same message.
void createItem(HWND window) {
    runItemCreation(g_item, g_settings, GetSystemMetrics(SM_CXSCREEN),
                    GetSystemMetrics(SM_CYSCREEN), localToday());
    g_item.layout.iconSize = g_library.iconSize;
    obtainProgramFilesPath(window);
    readUserFiles(g_item, g_settings);
}

// An event that does not exist yet cannot be opened and counts as not ready. The zero timeout
// makes the wait a poll, so the host's query is not held up.
bool shellIsReady() {
    HANDLE ready = OpenEventW(SYNCHRONIZE, FALSE, TODAY_SHELL_READY_EVENT);
    if (ready == nullptr) {
        return false;
    }
    bool signalled = WaitForSingleObject(ready, 0) == WAIT_OBJECT_0;
    CloseHandle(ready);
    return signalled;
}

// What creation could not have is tried again at every refresh query and paint until it is
// there: the settings a load could not read, and the Program Files folder, below which the user
// files lie.
void recoverSettings(HWND window) {
    if (hasUnrecoveredSettings(g_item, g_settings)) {
        recoverUnreadSettings(g_item, g_settings, localToday());
    }
    if (g_item.programFilesPath[0] == u'\0') {
        obtainProgramFilesPath(window);
        if (g_item.programFilesPath[0] != u'\0') {
            readUserFiles(g_item, g_settings);
            g_item.refreshPending = true;
        }
    }
}

LRESULT answerRefresh(HWND window, WPARAM wParam) {
    recoverSettings(window);
    auto* listItem = reinterpret_cast<TODAYLISTITEM*>(wParam);
    uint32_t* cyp = listItem != nullptr ? reinterpret_cast<uint32_t*>(&listItem->cyp) : nullptr;
    return answerRefreshQuery(g_item, g_settings, cyp, shellIsReady) ? TRUE : FALSE;
}

// The item draws nothing under its content: the host paints the Today background.
void letHostDrawBackground(HWND window, HDC dc) {
    TODAYDRAWWATERMARKINFO info{};
    info.hdc = dc;
    GetClientRect(window, &info.rc);
    info.hwnd = window;
    // SendMessageW returns only after the host has handled the message, so the pointer to the
    // local info stays valid long enough.
    SendMessageW(GetParent(window), TODAYM_DRAWWATERMARK, 0, reinterpret_cast<LPARAM>(&info));
}

void paintItem(HWND window) {
    recoverSettings(window);
    loadMissingIcons();
    const PainterIcons icons = {g_library.calendarIcon, g_library.previousIcon, g_library.nextIcon,
                                g_library.todayIcon};
    paintItemWindow(window, g_item, g_settings, icons);
}

} // namespace

LocalDate localToday() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wDayOfWeek};
}

void libraryAttach(HINSTANCE instance) {
    g_library.instance = instance;

    // The shared day-kind submenu; each TapMenu captions it in the language it opens in.
    g_library.dayKindMenu = CreatePopupMenu();
    for (const TapMenuItem& item : kDayKindSubmenu) {
        AppendMenuW(g_library.dayKindMenu, MF_STRING, item.command,
                    reinterpret_cast<const wchar_t*>(item.caption.japanese));
    }

    g_library.iconSize = iconTapSize(GetSystemMetrics(SM_CXSCREEN));
    loadMissingIcons();

    if (LoadStringW(instance, IDS_CLASS_NAME, g_library.className,
                    static_cast<int>(std::size(g_library.className))) == 0) {
        g_library.className[0] = L'\0';
    }
    UnregisterClassW(g_library.className, instance);
    WNDCLASSW wc{};
    wc.lpfnWndProc = itemWindowProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = g_library.className;
    RegisterClassW(&wc);

    g_library.itemWindow = nullptr;
}

// DestroyMenu also destroys attached submenus. The day-kind menu can be destroyed on its own
// because showTapMenu detaches it after tracking. The instance is cleared last, since
// UnregisterClassW needs it.
void libraryDetach() {
    destroyIcon(g_library.calendarIcon);
    destroyIcon(g_library.previousIcon);
    destroyIcon(g_library.nextIcon);
    destroyIcon(g_library.todayIcon);
    destroyMenu(g_library.tapMenu);
    destroyMenu(g_library.dayMenu);
    destroyMenu(g_library.dayKindMenu);
    UnregisterClassW(g_library.className, g_library.instance);
    g_library.instance = nullptr;
}

// CreateWindowExW delivers WM_CREATE before it returns, so createItem has already run when the
// handle comes back. The window starts with height 0; the host learns the real height from the
// refresh query, which fills in cyp.
extern "C" HWND APIENTRY InitializeCustomItem(TODAYLISTITEM*, HWND parent) {
    wchar_t className[64] = L"";
    LoadStringW(g_library.instance, IDS_CLASS_NAME, className,
                static_cast<int>(std::size(className)));
    HWND window = CreateWindowExW(0, className, className, WS_VISIBLE | WS_CHILD,
                                  static_cast<int>(CW_USEDEFAULT), static_cast<int>(CW_USEDEFAULT),
                                  240, 0, parent, nullptr, g_library.instance, nullptr);
    if (window == nullptr) {
        return nullptr;
    }
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(itemWindowProc));
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    g_library.itemWindow = window;
    return window;
}

namespace {

LRESULT handleItemMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        createItem(window);
        break;
    case WM_DESTROY:
        return 0;
    case WM_PAINT:
        paintItem(window);
        return 0;
    case WM_ERASEBKGND:
        letHostDrawBackground(window, reinterpret_cast<HDC>(wParam));
        return TRUE;
    case WM_SETTINGCHANGE:
        readScreenFacts();
        break;
    case WM_COMMAND:
        handleItemCommand(window, wParam);
        break;
    case WM_LBUTTONDOWN:
        handleItemPress(window, lParam);
        break;
    case WM_MOUSEMOVE:
        handleItemMove(window, wParam, lParam);
        break;
    case WM_TIMER:
        handleItemTimer(window, wParam);
        break;
    case WM_CAPTURECHANGED:
        handleItemCaptureLost(window, lParam);
        break;
    case WM_LBUTTONUP:
        handleItemLift(window, lParam);
        break;
    case WM_TODAYCUSTOM_QUERYREFRESHCACHE:
        return answerRefresh(window, wParam);
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

// The item runs in the Today host's process: no exception may leave it for the host's frames. A
// heap that has run out ends the message's work where it stood; what had to be read and could
// not be is marked so where it is read (settings, masks, user files), and nothing is written
// from it.
LRESULT CALLBACK itemWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    readScreenFacts();
    try {
        return handleItemMessage(window, message, wParam, lParam);
    } catch (const std::bad_alloc&) {
        if (message == WM_PAINT) {
            ValidateRect(window, nullptr); // the next change paints again
        }
        return message == WM_ERASEBKGND ? TRUE : 0;
    }
}
