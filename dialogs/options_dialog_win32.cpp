// The dialog procedure shared by every options dialog, the template choice and the modal run,
// the colour swatches and the colour picks.
#include "dialogs/options_dialog_win32.h"

#include "dialogs/dialog_captions.h"
#include "dialogs/dialog_table.h"
#include "item/shell_state.h"
#include "item/user_files.h"

#include <commctrl.h>
#include <commdlg.h>

#include <iterator>
#include <new>

SwatchBrushLedger g_swatchBrushes;

namespace {

constexpr int kMaxSwatches = 10;

constexpr bool swatchesFit() {
    for (const OptionsDialog& dialog : kOptionsDialogs) {
        if (dialog.swatches.size() > kMaxSwatches) {
            return false;
        }
    }
    return true;
}
static_assert(swatchesFit());

// One dialog while it runs: its row, the language it opened in, the category it edits, and one
// brush per swatch.
struct OpenDialog {
    const OptionsDialog* row = nullptr;
    InterfaceLanguage language = InterfaceLanguage::Japanese;
    int32_t category = 0;
    HBRUSH brushes[kMaxSwatches] = {};
};

// The record of the dialog being created; its procedure takes it over at WM_INITDIALOG.
OpenDialog* g_opening = nullptr;

OpenDialog* openDialogOf(HWND dialog) {
    return reinterpret_cast<OpenDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

const wchar_t* wide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}

HBRUSH makeSwatchBrush(COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    if (brush != nullptr) {
        ++g_swatchBrushes.created;
        if (g_swatchBrushes.made != nullptr) {
            g_swatchBrushes.made(brush);
        }
    }
    return brush;
}

void deleteSwatchBrush(HBRUSH& brush) {
    if (brush != nullptr && DeleteObject(brush)) {
        ++g_swatchBrushes.deleted;
    }
    brush = nullptr;
}

COLORREF swatchColour(const OpenDialog& open, const SwatchControl& swatch) {
    return targetColour(g_settings, swatch.target, g_item.darkText, open.category);
}

void setLabel(HWND dialog, const OpenDialog& open, const RunTimeLabel& label) {
    switch (label.text) {
    case LabelText::CategoryName:
        SetDlgItemTextW(dialog, label.control,
                        wide(g_settings.categories[categoryIndex(open.category)].name));
        break;
    case LabelText::PastDaysTitle:
        SetDlgItemTextW(dialog, label.control, wide(textIn(kPastDaysTitle, open.language)));
        break;
    }
}

void fillDialog(HWND dialog, OpenDialog& open) {
    const OptionsDialog& row = *open.row;
    if (row.usesGroup) {
        loadSettingsGroup(g_settings, row.group);
    }
    if (row.loadsCategoryNames) {
        loadCategoryNames(g_settings);
    }
    for (const RunTimeLabel& label : row.labels) {
        setLabel(dialog, open, label);
    }
    for (const FillStep& step : dialogFillSteps(row, g_settings, open.category)) {
        switch (step.kind) {
        case FillKind::CheckRadios:
            CheckRadioButton(dialog, step.first, step.last, step.control);
            break;
        case FillKind::SetCheck:
            SendDlgItemMessageW(dialog, step.control, BM_SETCHECK,
                                step.checked ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        }
    }
    for (std::size_t i = 0; i < row.swatches.size(); ++i) {
        open.brushes[i] = makeSwatchBrush(swatchColour(open, row.swatches[i]));
    }
    // Each up-down control takes its edit box as buddy and writes its opening position into it;
    // that change of the text makes the setting follow (onFieldChange).
    for (const NumericField& field : row.fields) {
        HWND upDown = GetDlgItem(dialog, field.upDown);
        SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(dialog, field.edit)),
                     0);
        SendMessageW(upDown, UDM_SETRANGE32, kFieldLowest, kFieldHighest);
        const int32_t position = fieldPosition(*field.setting(g_settings, open.category));
        SendMessageW(upDown, UDM_SETPOS, 0, MAKELPARAM(position, 0));
    }
}

// EN_CHANGE of a numeric field's edit box: the setting follows the up-down control's position,
// read from the text as the control itself reads it (its thousands separator among the digits,
// whatever the user's locale writes). Where the control reports the text as no number of its
// range, or cannot tell (an empty field, which it would read as 0), the setting keeps its last
// valid value.
bool onFieldChange(HWND dialog, const OpenDialog& open, WORD edit) {
    for (const NumericField& field : open.row->fields) {
        if (field.edit != edit) {
            continue;
        }
        const bool empty = GetWindowTextLengthW(GetDlgItem(dialog, edit)) == 0;
        const auto answer =
            static_cast<uint32_t>(SendDlgItemMessageW(dialog, field.upDown, UDM_GETPOS, 0, 0));
        int32_t* setting = field.setting(g_settings, open.category);
        *setting = fieldValueOfPosition(empty, answer, *setting);
        return true;
    }
    return false;
}

// The day colours' reset: every colour back to the theme's in memory, the swatches left as they
// were (the notice says the dialog must be closed to see the colours), nothing saved until the
// next pick or OK.
void resetColours(HWND dialog, const OpenDialog& open) {
    resetDayColours(g_settings, g_item.todayTextColour);
    InvalidateRect(dialog, nullptr, TRUE);
    MessageBoxW(dialog, wide(textIn(kResetNoticeText, open.language)), wide(kResetNoticeCaption),
                MB_OK);
}

void runFollowUp(DialogFollowUp followUp) {
    switch (followUp) {
    case DialogFollowUp::None:
        break;
    case DialogFollowUp::ReadUserFiles:
        readUserFiles(g_item, g_settings);
        break;
    }
}

void confirmDialog(HWND dialog, const OpenDialog& open) {
    const OptionsDialog& row = *open.row;
    if (row.usesGroup) {
        collectDialog(row, g_settings, open.category, [dialog](uint16_t control) {
            return IsDlgButtonChecked(dialog, control) == BST_CHECKED;
        });
        confirmSettingsGroup(g_settings, row.group);
        runFollowUp(row.followUp);
    }
    EndDialog(dialog, row.okButton);
    g_item.refreshPending = true;
}

// A change button: the pick, then a new brush from the colour as it now stands in place of the
// old one, which no paint can use any more.
bool changeSwatch(HWND dialog, OpenDialog& open, WORD button) {
    const OptionsDialog& row = *open.row;
    for (std::size_t i = 0; i < row.swatches.size(); ++i) {
        if (row.swatches[i].changeButton != button) {
            continue;
        }
        pickColour(dialog, row.swatches[i].target, open.category);
        HBRUSH old = open.brushes[i];
        open.brushes[i] = makeSwatchBrush(swatchColour(open, row.swatches[i]));
        deleteSwatchBrush(old);
        InvalidateRect(dialog, nullptr, TRUE);
        return true;
    }
    return false;
}

INT_PTR onCommand(HWND dialog, OpenDialog* open, WPARAM wParam) {
    if (open == nullptr) {
        return FALSE;
    }
    const WORD id = LOWORD(wParam);
    if (HIWORD(wParam) == EN_CHANGE) {
        return onFieldChange(dialog, *open, id) ? TRUE : FALSE;
    }
    if (HIWORD(wParam) != BN_CLICKED) {
        return FALSE;
    }
    if (id == open->row->okButton) {
        confirmDialog(dialog, *open);
        return FALSE;
    }
    if (id == open->row->resetButton && id != 0) {
        resetColours(dialog, *open);
        return TRUE;
    }
    return changeSwatch(dialog, *open, id) ? TRUE : FALSE;
}

// WM_CTLCOLORBTN: a swatch is painted with its brush on its colour; other buttons as usual.
INT_PTR onSwatchColour(const OpenDialog* open, HDC dc, HWND control) {
    if (open == nullptr) {
        return FALSE;
    }
    const int id = GetDlgCtrlID(control);
    const OptionsDialog& row = *open->row;
    for (std::size_t i = 0; i < row.swatches.size(); ++i) {
        if (row.swatches[i].control == id) {
            SetBkColor(dc, swatchColour(*open, row.swatches[i]));
            return reinterpret_cast<INT_PTR>(open->brushes[i]);
        }
    }
    return FALSE;
}

INT_PTR onInitDialog(HWND dialog) {
    OpenDialog* open = g_opening;
    g_opening = nullptr;
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(open));
    if (open != nullptr) {
        fillDialog(dialog, *open);
    }
    return TRUE;
}

// Once the dialog is being destroyed no swatch of it is painted again.
void onDestroy(OpenDialog* open) {
    if (open == nullptr) {
        return;
    }
    for (HBRUSH& brush : open->brushes) {
        deleteSwatchBrush(brush);
    }
}

INT_PTR handleDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return onInitDialog(dialog);
    case WM_COMMAND:
        return onCommand(dialog, openDialogOf(dialog), wParam);
    case WM_CTLCOLORBTN:
        return onSwatchColour(openDialogOf(dialog), reinterpret_cast<HDC>(wParam),
                              reinterpret_cast<HWND>(lParam));
    case WM_DESTROY:
        onDestroy(openDialogOf(dialog));
        return FALSE;
    default:
        return FALSE;
    }
}

// No exception may leave for the host's frames. A dialog that finds no memory to fill itself
// closes at once, as a dialog that cannot be made does not open; any other message that finds
// none leaves the dialog as it stood.
INT_PTR CALLBACK optionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return handleDialogMessage(dialog, message, wParam, lParam);
    } catch (const std::bad_alloc&) {
        if (message == WM_INITDIALOG) {
            EndDialog(dialog, IDCANCEL);
        }
        return FALSE;
    }
}

} // namespace

void pickColour(HWND dialog, int target, int category) {
    CHOOSECOLORW choice{};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = dialog;
    choice.rgbResult = targetColour(g_settings, target, g_item.darkText, category);
    choice.lpCustColors = g_customColours;
    choice.Flags = CC_RGBINIT;
    if (ChooseColorW(&choice) == TRUE) {
        storePickedColour(g_settings, target, choice.rgbResult, category);
    }
    InvalidateRect(dialog, nullptr, TRUE);
}

bool openOptionsDialog(HINSTANCE library, HWND owner, UINT command) {
    const OptionsDialog* row = findOptionsDialog(command);
    if (row == nullptr) {
        return false;
    }
    // The language as it stands now: a change in the language dialog shows from the next dialog.
    const InterfaceLanguage language = interfaceLanguageOf(g_settings.uilang);
    const uint16_t id = templateInLanguage(
        dialogTemplate(*row, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)),
        language);
    HRSRC found = FindResourceW(library, MAKEINTRESOURCEW(id), RT_DIALOG);
    HGLOBAL loaded = found != nullptr ? LoadResource(library, found) : nullptr;
    const auto* resource =
        loaded != nullptr ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
    if (resource == nullptr) {
        return false;
    }
    // Numeric fields carry up-down controls, whose class must be there before the dialog.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    OpenDialog open;
    open.row = row;
    open.language = language;
    open.category = g_item.currentCategory;
    g_opening = &open;
    DialogBoxIndirectParamW(library, resource, owner, optionsDialogProc, 0);
    g_opening = nullptr;
    return true;
}
