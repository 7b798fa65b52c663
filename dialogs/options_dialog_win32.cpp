// Template lookup and the modal run of the options dialogs.
#include "dialogs/options_dialog.h"

#include "item/commands.h"
#include "item/item_win32.h"

#include <windows.h>

static_assert(sizeof(HWND) == sizeof(HWND__*));

namespace {

// Each options dialog closes only through its OK button, which is 1035 or 1041.
constexpr WORD kOkButtons[] = {1035, 1041};

INT_PTR CALLBACK optionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        for (WORD ok : kOkButtons) {
            if (LOWORD(wParam) == ok) {
                EndDialog(dialog, ok);
            }
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

bool openOptionsDialog(HWND__* owner, uint32_t command) {
    uint16_t id = optionsDialogTemplate(command, GetSystemMetrics(SM_CXSCREEN),
                                        GetSystemMetrics(SM_CYSCREEN));
    if (id == 0) {
        return false;
    }
    HRSRC found = FindResourceW(g_library.instance, MAKEINTRESOURCEW(id), RT_DIALOG);
    if (found == nullptr) {
        return false;
    }
    HGLOBAL loaded = LoadResource(g_library.instance, found);
    const auto* dialogTemplate =
        loaded != nullptr ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
    if (dialogTemplate == nullptr) {
        return false;
    }
    DialogBoxIndirectParamW(g_library.instance, dialogTemplate, owner, optionsDialogProc, 0);
    return true;
}
