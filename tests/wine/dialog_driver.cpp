#include "dialog_driver.h"

#include "item/item_win32.h"

#include <cwchar>

namespace {

constexpr wchar_t kItemKey[] = L"Software\\Microsoft\\Today\\Items\\Moonleaf";
constexpr UINT kTickMs = 20;

// The run in progress: the thread timer looks for the dialog on every tick of the modal loop.
struct DialogRun {
    const std::function<void(HWND)>* drive = nullptr;
    HWND dialog = nullptr;
    bool driven = false;
};
DialogRun* g_run = nullptr;

BOOL CALLBACK findDialog(HWND window, LPARAM parameter) {
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    if (std::wcscmp(name, L"#32770") == 0 && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(parameter) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD) {
    if (g_run == nullptr || g_run->driven) {
        return;
    }
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr) {
        return;
    }
    g_run->driven = true;
    g_run->dialog = dialog;
    (*g_run->drive)(dialog);
    if (IsWindow(dialog)) {
        EndDialog(dialog, 0);
    }
}

} // namespace

bool openDialogItem(DialogItem& item) {
    deleteItemKey();
    openRecordingHost(item.host);
    g_item = ItemState{};
    g_settings = Settings{};
    libraryAttach(GetModuleHandleW(nullptr));
    item.ready = CreateEventW(nullptr, TRUE, TRUE, TODAY_SHELL_READY_EVENT);
    item.window = InitializeCustomItem(&item.listItem, item.host.window);
    return item.host.window != nullptr && item.window != nullptr && item.ready != nullptr;
}

void closeDialogItem(DialogItem& item) {
    if (item.window != nullptr) {
        DestroyWindow(item.window);
        item.window = nullptr;
    }
    libraryDetach();
    closeRecordingHost(item.host);
    if (item.ready != nullptr) {
        CloseHandle(item.ready);
        item.ready = nullptr;
    }
    deleteItemKey();
}

LRESULT queryItemRefresh(DialogItem& item) {
    return SendMessageW(item.window, WM_TODAYCUSTOM_QUERYREFRESHCACHE,
                        reinterpret_cast<WPARAM>(&item.listItem), 0);
}

bool driveDialog(HWND itemWindow, WORD command, const std::function<void(HWND dialog)>& drive) {
    DialogRun run;
    run.drive = &drive;
    DialogRun* outer = g_run;
    g_run = &run;
    UINT_PTR timer = SetTimer(nullptr, 0, kTickMs, onTick);
    SendMessageW(itemWindow, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    KillTimer(nullptr, timer);
    g_run = outer;
    return run.driven;
}

void clickControl(HWND dialog, int id) {
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

bool controlChecked(HWND dialog, int id) {
    return SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void pressOk(HWND dialog) {
    // In the day-colours dialog 1035 is a swatch and 1041 the OK button.
    for (int id : {1041, 1035}) {
        HWND button = GetDlgItem(dialog, id);
        wchar_t caption[8] = L"";
        GetWindowTextW(button, caption, 8);
        if (button != nullptr && std::wcscmp(caption, L"OK") == 0) {
            clickControl(dialog, id);
            return;
        }
    }
}

bool hasTemplateSize(HWND dialog, int cx, int cy) {
    RECT units = {0, 0, cx, cy};
    MapDialogRect(dialog, &units);
    RECT client{};
    GetClientRect(dialog, &client);
    return client.right == units.right && client.bottom == units.bottom;
}

void storeItemText(const wchar_t* name, const wchar_t* text) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, kItemKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>(std::wcslen(text) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void storeItemNumber(const wchar_t* name, DWORD value) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, kItemKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

std::optional<std::wstring> storedItemText(const wchar_t* name) {
    wchar_t text[32] = L"";
    DWORD size = sizeof text - sizeof(wchar_t);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kItemKey, name, RRF_RT_REG_SZ | RRF_NOEXPAND, nullptr,
                     text, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(text, wcsnlen(text, size / sizeof(wchar_t)));
}

std::optional<DWORD> storedItemNumber(const wchar_t* name) {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kItemKey, name, RRF_RT_REG_DWORD, nullptr, &value,
                     &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return value;
}
