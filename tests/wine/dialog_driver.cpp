/*
 * Works modal dialogs from inside their own message loops, on the thread of the test. The call
 * that opens a dialog blocks until it closes, so a thread timer set beforehand calls onTick from
 * the modal loop; each tick finds the topmost dialog and hands it to the step of the run in g_run
 * until that step answers true. The other drive functions are layers over driveDialogOpenedBy, and
 * the step makers build the list that driveDialogThrough works off. An item must be opened with
 * openDialogItem first and closed afterwards, which also clears the registry key that the store
 * and stored helpers use.
 */
#include "dialog_driver.h"

#include "item/item_win32.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

constexpr wchar_t kItemKey[] = L"Software\\Microsoft\\Today\\Items\\Moonleaf";
constexpr UINT kTickMs = 10;
constexpr int kGiveUpTicks = 1000; // about ten seconds

// The run in progress: the thread timer looks for the dialogs on every tick of a modal loop.
struct DialogRun {
    // Borrowed from the caller of driveDialogOpenedBy, which outlives the run because that
    // function returns only after the dialog has gone.
    const std::function<bool(HWND, HWND)>* step = nullptr;
    HWND dialog = nullptr; // the options dialog, once it is there
    bool finished = false;
    bool stepping = false; // a step is running (a nested modal loop ticks as well)
    bool gaveUp = false;
    // Counts the ticks that found a dialog with no step running; waiting for the first dialog does
    // not use up the limit.
    int ticks = 0;
};
DialogRun* g_run = nullptr;

// The first visible dialog of this thread in Z order: the one on top.
BOOL CALLBACK findDialog(HWND window, LPARAM parameter) {
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    if (std::wcscmp(name, L"#32770") == 0 && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(parameter) = window;
        // FALSE ends the enumeration, so a dialog lower in the order cannot overwrite the one
        // found.
        return FALSE;
    }
    return TRUE;
}

// Closes what the steps left open, the innermost dialog first: ending the options dialog while
// the picker is open would hang.
void closeLeftOpen(DialogRun& run, HWND topmost) {
    run.gaveUp = true;
    if (topmost != run.dialog) {
        // Posted, so this tick returns before the nested dialog handles it. A later tick then
        // finds the next dialog down, until the options dialog itself is on top.
        PostMessageW(topmost, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    EndDialog(run.dialog, 0);
    run.finished = true;
}

void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD) {
    // A step that sends a message can enter another modal loop, which dispatches this timer again;
    // without the stepping check the same step would be entered a second time while still running.
    if (g_run == nullptr || g_run->finished || g_run->stepping) {
        return;
    }
    HWND topmost = topmostDialog();
    if (topmost == nullptr) {
        return;
    }
    DialogRun& run = *g_run;
    if (run.dialog == nullptr) {
        run.dialog = topmost;
    }
    if (run.gaveUp || ++run.ticks > kGiveUpTicks) {
        closeLeftOpen(run, topmost);
        return;
    }
    run.stepping = true;
    const bool done = (*run.step)(run.dialog, topmost);
    run.stepping = false;
    // A dialog that was ended is hidden at once and destroyed once its loop returns.
    if (done && IsWindowVisible(run.dialog)) {
        // The steps are over but the dialog is still open, which counts as giving up. The topmost
        // dialog is looked up again because the step may have opened or closed one.
        closeLeftOpen(run, topmostDialog());
    } else if (done) {
        run.finished = true;
    }
}

} // namespace

HWND topmostDialog() {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&dialog));
    return dialog;
}

// The key is deleted and both globals are reset before the library attaches, so that nothing from
// an earlier test is seen. After a false answer closeDialogItem can still be called: it skips a
// null window and a null event.
bool openDialogItem(DialogItem& item) {
    deleteItemKey();
    openRecordingHost(item.host);
    g_item = ItemState{};
    g_settings = Settings{};
    libraryAttach(GetModuleHandleW(nullptr));
    // Manual reset and signalled from the start, so the event stays set however often it is waited
    // on.
    item.ready = CreateEventW(nullptr, TRUE, TRUE, TODAY_SHELL_READY_EVENT);
    item.window = InitializeCustomItem(&item.listItem, item.host.window);
    return item.host.window != nullptr && item.window != nullptr && item.ready != nullptr;
}

void closeDialogItem(DialogItem& item) {
    // The item window goes first, while the library and the host window are still there.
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

bool driveDialogOpenedBy(const std::function<void()>& open,
                         const std::function<bool(HWND dialog, HWND topmost)>& step) {
    DialogRun run;
    run.step = &step;
    // The previous run is put back at the end, so a run started from within a step does not lose
    // the outer one.
    DialogRun* outer = g_run;
    g_run = &run;
    // With no window the timer belongs to the thread and gets a new identifier, which KillTimer
    // needs.
    UINT_PTR timer = SetTimer(nullptr, 0, kTickMs, onTick);
    open();
    KillTimer(nullptr, timer);
    g_run = outer;
    EXPECT_FALSE(run.gaveUp) << "the dialog was still open; the driver closed it without OK";
    return run.dialog != nullptr;
}

bool driveDialogSteps(HWND itemWindow, WORD command,
                      const std::function<bool(HWND dialog, HWND topmost)>& step) {
    SCOPED_TRACE("the dialog of command " + std::to_string(command));
    // SendMessage returns once the command's handler has returned, so the timer runs for the whole
    // life of a modal dialog.
    return driveDialogOpenedBy(
        [&] { SendMessageW(itemWindow, WM_COMMAND, MAKEWPARAM(command, 0), 0); }, step);
}

bool driveDialog(HWND itemWindow, WORD command, const std::function<void(HWND dialog)>& drive) {
    return driveDialogSteps(itemWindow, command, [&](HWND dialog, HWND) {
        drive(dialog);
        return true;
    });
}

bool driveDialogThrough(HWND itemWindow, WORD command, std::vector<DialogStep> steps) {
    size_t next = 0;
    return driveDialogSteps(itemWindow, command, [&](HWND dialog, HWND topmost) {
        // Steps that answer true follow one another within a single tick, all with the same
        // topmost window; one that answers false is called again on the next tick. An empty list
        // is done at once and leaves the dialog to be closed as a failure.
        while (next < steps.size()) {
            if (!steps[next](dialog, topmost)) {
                return false;
            }
            ++next;
        }
        return true;
    });
}

DialogStep act(std::function<void(HWND dialog)> work) {
    return [work](HWND dialog, HWND) {
        work(dialog);
        return true;
    };
}

DialogStep okStep() {
    return [](HWND dialog, HWND) {
        pressOk(dialog);
        return true;
    };
}

DialogStep throughNestedDialog(int button, std::function<void(HWND nested)> handle) {
    enum class Stage { Press, Handle, Wait };
    Stage stage = Stage::Press;
    // The stage lives in the lambda and moves from Press to Handle to Wait across ticks. It is
    // never reset, so a step object serves for one pass.
    return [button, handle, stage](HWND dialog, HWND topmost) mutable {
        switch (stage) {
        case Stage::Press:
            // Sent, the click would not return before the nested dialog closes.
            PostMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
            stage = Stage::Handle;
            return false;
        case Stage::Handle:
            // Until the posted click has opened the nested dialog, the options dialog is still on
            // top and the step keeps waiting.
            if (topmost != dialog) {
                handle(topmost);
                stage = Stage::Wait;
            }
            return false;
        case Stage::Wait:
            break;
        }
        return topmost == dialog;
    };
}

DialogStep pickStep(int changeButton, std::optional<COLORREF> colour, bool addToCustom,
                    std::function<void(HWND picker)> look) {
    return throughNestedDialog(changeButton, [=](HWND picker) {
        if (look) {
            look(picker);
        }
        if (colour) {
            SetDlgItemInt(picker, kPickerRed, GetRValue(*colour), FALSE);
            SetDlgItemInt(picker, kPickerGreen, GetGValue(*colour), FALSE);
            SetDlgItemInt(picker, kPickerBlue, GetBValue(*colour), FALSE);
            if (addToCustom) {
                // The button is hidden while the picker is not fully open: its command.
                SendMessageW(picker, WM_COMMAND, MAKEWPARAM(kPickerAddCustom, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(picker, kPickerAddCustom)));
            }
        }
        clickControl(picker, colour ? IDOK : IDCANCEL);
    });
}

COLORREF swatchPixel(HWND dialog, int swatch) {
    RedrawWindow(dialog, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HWND control = GetDlgItem(dialog, swatch);
    RECT area{};
    GetClientRect(control, &area);
    // The single pixel at the middle: a client area of 24 x 16 is read at (12, 8).
    const int x = area.right / 2, y = area.bottom / 2;
    return windowPixels(control, x, y, x + 1, y + 1).at(0);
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
        // The caption decides, since the identifier alone could name a swatch. If neither control
        // reads OK nothing is clicked, and the run ends as a dialog left open.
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
    writeItemText(name, text);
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
    // One character is held back, so at most 62 of the 64 bytes are filled and the last one stays
    // null. A missing value, another type or a longer text gives nullopt.
    DWORD size = sizeof text - sizeof(wchar_t);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kItemKey, name, RRF_RT_REG_SZ | RRF_NOEXPAND, nullptr,
                     text, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // Ends at the first null or at the size returned, so a text reads the same with or without a
    // stored terminator.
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
