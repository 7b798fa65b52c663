// The options dialogs, opened through the item window's commands and driven like a user would:
// the template for the screen, captions that fit, what opening shows for stored values, what OK
// stores, the refresh it asks for, the user files it re-reads and the brushes it leaves behind.
#include "dialog_driver.h"
#include "dialogs/dialog_table.h"
#include "dialogs/options_dialog_win32.h"
#include "item/item_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    return out;
}

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(openDialogItem(item)); }
    void TearDown() override { closeDialogItem(item); }
    bool drive(int command, const std::function<void(HWND)>& steps) {
        return driveDialog(item.window, static_cast<WORD>(command), steps);
    }
    DialogItem item;
};

// The screens and the orientation of the templates that open there.
struct ScreenShape {
    int width, height, dpi;
    bool portrait;
};
constexpr ScreenShape kScreenShapes[] = {
    {240, 320, 96, true},  {320, 240, 96, false},  {240, 240, 96, false},
    {480, 640, 192, true}, {640, 480, 192, false},
};

// Every caption of the dialog's buttons and statics, line by line, measured in the dialog's
// font, against the width its control gives it (less the box of a radio or check box).
void expectCaptionsFit(HWND dialog) {
    HDC dc = GetDC(dialog);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr;
         control = GetWindow(control, GW_HWNDNEXT)) {
        wchar_t caption[256] = L"";
        GetWindowTextW(control, caption, 256);
        wchar_t kind[32] = L"";
        GetClassNameW(control, kind, 32);
        const LONG style = GetWindowLongW(control, GWL_STYLE);
        const LONG type = style & BS_TYPEMASK;
        const bool button = lstrcmpiW(kind, L"Button") == 0;
        if (caption[0] == L'\0' || (button && type == BS_OWNERDRAW) ||
            (lstrcmpiW(kind, L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON)) {
            continue;
        }
        const bool box = button && (type == BS_AUTORADIOBUTTON || type == BS_AUTOCHECKBOX);
        RECT area{};
        GetClientRect(control, &area);
        const int room = area.right - (box ? GetSystemMetrics(SM_CXMENUCHECK) + 4 : 0);
        std::wstring text = caption;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find(L'\n', start);
            if (end == std::wstring::npos) {
                end = text.size();
            }
            std::wstring line = text.substr(start, end - start);
            RECT measured = {0, 0, 0, 0};
            DrawTextW(dc, line.c_str(), -1, &measured, DT_CALCRECT | DT_SINGLELINE);
            EXPECT_LE(measured.right, room)
                << "\"" << utf8(line) << "\" of control " << GetDlgCtrlID(control);
            start = end + 1;
        }
    }
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
}

TEST(ScreenDialogs, EveryCommandOpensTheTemplateOfTheScreenWithItsCaptionsInFull) {
    const ScreenShape* screen = rowForThisScreen(kScreenShapes);
    ASSERT_NE(screen, nullptr) << "not one of the device screens";
    DialogItem item;
    ASSERT_TRUE(openDialogItem(item));
    for (const OptionsDialog& row : kOptionsDialogs) {
        const WORD command = row.commands[0];
        SCOPED_TRACE(command);
        const bool wide = row.landscapeTemplate == IDD_APPOINTMENT_POSITION_LANDSCAPE;
        const int cx = screen->portrait ? 136 : 182;
        const int cy = screen->portrait ? 152 : (wide ? 111 : 107);
        bool sized = false;
        RECT placed{};
        HWND ok = nullptr;
        EXPECT_TRUE(driveDialog(item.window, command, [&](HWND dialog) {
            sized = hasTemplateSize(dialog, cx, cy);
            GetClientRect(dialog, &placed);
            MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&placed), 2);
            ok = GetDlgItem(dialog, row.okButton);
            expectCaptionsFit(dialog);
            pressOk(dialog);
        }));
        EXPECT_TRUE(sized) << (screen->portrait ? "not the portrait template"
                                                : "not the landscape template");
        EXPECT_NE(ok, nullptr);
        // The client area lies on the screen; on a square screen the landscape template is
        // wider than the screen.
        if (screen->width == screen->height) {
            continue;
        }
        EXPECT_GE(placed.left, 0);
        EXPECT_GE(placed.top, 0);
        EXPECT_LE(placed.right, screen->width);
        EXPECT_LE(placed.bottom, screen->height);
    }
    closeDialogItem(item);
}

TEST_F(DialogTest, OkStoresWhatTheControlsShow) {
    struct Case {
        const char* what;
        WORD command;
        void (*before)();
        void (*steps)(HWND dialog);
        void (*after)();
    };
    const Case cases[] = {
        {"holidays stored as 3 open with none; 日本 stores 2", 40055,
         [] { storeItemText(L"hdcountry", L"3"); },
         [](HWND d) {
             EXPECT_TRUE(controlChecked(d, IDC_HOLIDAYS_NONE));
             EXPECT_FALSE(controlChecked(d, IDC_HOLIDAYS_JAPAN));
             clickControl(d, IDC_HOLIDAYS_JAPAN);
             pressOk(d);
         },
         [] { EXPECT_EQ(storedItemText(L"hdcountry"), L"2"); }},
        {"scheduler 0 opens with none and is written back", 40102,
         [] { storeItemNumber(L"yoteihyotype", 0); },
         [](HWND d) {
             for (int id : {IDC_SCHED_CALENDAR, IDC_SCHED_OFFISNAIL, IDC_SCHED_OFFISNAIL_PLUS,
                            IDC_SCHED_SAISUKE}) {
                 EXPECT_FALSE(controlChecked(d, id)) << id;
             }
             pressOk(d);
         },
         [] {
             EXPECT_EQ(storedItemNumber(L"yoteihyotype"), 0u);
             EXPECT_EQ(g_settings.yoteihyotype, 0);
         }},
        {"scheduler さいすけ2007 stores 4", 40102, [] {},
         [](HWND d) {
             clickControl(d, IDC_SCHED_SAISUKE);
             pressOk(d);
         },
         [] { EXPECT_EQ(storedItemNumber(L"yoteihyotype"), 4u); }},
        {"link 11 opens unchecked and stores 12", 40046, [] { storeItemText(L"link", L"11"); },
         [](HWND d) {
             EXPECT_FALSE(controlChecked(d, IDC_MISC_TAP_OPENS));
             pressOk(d);
         },
         [] { EXPECT_EQ(storedItemText(L"link"), L"12"); }},
        {"link 10 opens checked; the other boxes store their switches", 40046,
         [] {
             storeItemText(L"link", L"10");
             storeItemText(L"smonday", L"10");
         },
         [](HWND d) {
             EXPECT_TRUE(controlChecked(d, IDC_MISC_TAP_OPENS));
             EXPECT_TRUE(controlChecked(d, IDC_MISC_MONDAY_FIRST));
             clickControl(d, IDC_MISC_MONDAY_FIRST);
             clickControl(d, IDC_MISC_NO_MOVE_ICONS);
             pressOk(d);
         },
         [] {
             EXPECT_EQ(storedItemText(L"link"), L"10");
             EXPECT_EQ(storedItemText(L"smonday"), L"11");
             EXPECT_EQ(storedItemText(L"jiconoff"), L"10");
         }},
        {"背景を■にする stores 3", 40054, [] { storeItemText(L"bkground", L"1"); },
         [](HWND d) {
             EXPECT_TRUE(controlChecked(d, IDC_BG_CIRCLE));
             clickControl(d, IDC_BG_SQUARE);
             clickControl(d, IDC_BG_OFF_TODAY);
             pressOk(d);
         },
         [] {
             EXPECT_EQ(storedItemText(L"bkground"), L"3");
             EXPECT_EQ(storedItemText(L"bkoffto"), L"10");
         }},
        {"months 5 opens with none and saves 1; font 7", 40051,
         [] { storeItemText(L"nummondisp", L"5"); },
         [](HWND d) {
             for (int id : {IDC_MONTHS_1, IDC_MONTHS_2, IDC_MONTHS_3}) {
                 EXPECT_FALSE(controlChecked(d, id)) << id;
             }
             clickControl(d, IDC_FONT_7);
             pressOk(d);
         },
         [] {
             EXPECT_EQ(storedItemText(L"nummondisp"), L"1");
             EXPECT_EQ(storedItemText(L"fonts"), L"7");
         }},
        {"the about box loads and saves nothing", 40016,
         [] {
             storeItemText(L"nummondisp", L"2");
             g_settings.nummondisp = 3;
         },
         [](HWND d) { pressOk(d); },
         [] {
             EXPECT_EQ(g_settings.nummondisp, 3);
             EXPECT_EQ(storedItemText(L"nummondisp"), L"2");
             EXPECT_EQ(storedItemText(L"uilang"), std::nullopt);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deleteItemKey();
        c.before();
        EXPECT_TRUE(drive(c.command, c.steps));
        c.after();
    }
}

TEST_F(DialogTest, OkAsksTheHostForARefresh) {
    for (int command : {40051, 40055, 40046, 40054, 40102, 40016}) {
        SCOPED_TRACE(command);
        queryItemRefresh(item);
        ASSERT_EQ(queryItemRefresh(item), FALSE) << "nothing pending before the dialog";
        EXPECT_TRUE(drive(command, [](HWND d) { pressOk(d); }));
        EXPECT_EQ(queryItemRefresh(item), TRUE);
        EXPECT_EQ(queryItemRefresh(item), FALSE);
    }
}

// lang.txt in the item's folder under Program Files, set aside while the test runs.
class LanguageFile {
  public:
    LanguageFile() {
        folder_ =
            std::wstring(reinterpret_cast<const wchar_t*>(g_item.programFilesPath)) + L"\\Moonleaf";
        made_ = CreateDirectoryW(folder_.c_str(), nullptr) != FALSE;
        path_ = folder_ + L"\\lang.txt";
        setAside_ = MoveFileExW(path_.c_str(), (path_ + L".set-aside").c_str(),
                                MOVEFILE_REPLACE_EXISTING) != FALSE;
    }
    ~LanguageFile() {
        DeleteFileW(path_.c_str());
        if (setAside_) {
            MoveFileExW((path_ + L".set-aside").c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING);
        }
        if (made_) {
            RemoveDirectoryW(folder_.c_str());
        }
    }
    LanguageFile(const LanguageFile&) = delete;
    LanguageFile& operator=(const LanguageFile&) = delete;
    bool write(const std::string& text) {
        HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        bool ok = file != INVALID_HANDLE_VALUE &&
                  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
        return ok && written == text.size();
    }

  private:
    std::wstring folder_, path_;
    bool made_ = false;
    bool setAside_ = false;
};

std::wstring firstMonthName() {
    return reinterpret_cast<const wchar_t*>(g_item.texts.monthNames[0]);
}

TEST_F(DialogTest, LanguageOkWithTheLanguageFileRereadsItEveryTime) {
    ASSERT_NE(g_item.programFilesPath[0], u'\0');
    LanguageFile lang;
    ASSERT_TRUE(lang.write("Month01=\"Alpha\"\r\n"));
    EXPECT_EQ(firstMonthName(), L"January");
    EXPECT_TRUE(drive(40055, [](HWND d) {
        clickControl(d, IDC_UI_FILE);
        pressOk(d);
    }));
    EXPECT_EQ(storedItemText(L"uilang"), L"3");
    EXPECT_EQ(firstMonthName(), L"Alpha");
    // Nothing changed in the dialog, but the file did: OK reads it again.
    ASSERT_TRUE(lang.write("Month01=\"Beta\"\r\n"));
    EXPECT_TRUE(drive(40055, [](HWND d) {
        EXPECT_TRUE(controlChecked(d, IDC_UI_FILE));
        pressOk(d);
    }));
    EXPECT_EQ(firstMonthName(), L"Beta");
    // With the Japanese texts chosen the file is not read again.
    ASSERT_TRUE(lang.write("Month01=\"Gamma\"\r\n"));
    EXPECT_TRUE(drive(40055, [](HWND d) {
        clickControl(d, IDC_UI_JAPANESE);
        pressOk(d);
    }));
    EXPECT_NE(firstMonthName(), L"Gamma");
}

TEST_F(DialogTest, FiftyOpeningsOfEachDialogWithAPickLeaveNoBrushBehind) {
    for (const OptionsDialog& row : kOptionsDialogs) {
        const WORD command = row.commands[0];
        SCOPED_TRACE(command);
        g_swatchBrushes = SwatchBrushLedger{};
        // Where the dialog has swatches, each opening picks on the last one, a colour chosen
        // every other time and none otherwise: one more brush either way.
        const bool picks = !row.swatches.empty();
        for (int i = 0; i < 50; ++i) {
            std::vector<DialogStep> steps;
            if (picks) {
                steps.push_back(
                    pickStep(row.swatches.back().changeButton,
                             i % 2 == 0 ? std::optional<COLORREF>(RGB(i, 9, 9)) : std::nullopt));
            }
            steps.push_back(okStep());
            ASSERT_TRUE(driveDialogThrough(item.window, command, std::move(steps)));
        }
        EXPECT_EQ(g_swatchBrushes.created,
                  static_cast<long>(50 * (row.swatches.size() + (picks ? 1 : 0))));
        EXPECT_EQ(g_swatchBrushes.deleted, g_swatchBrushes.created);
        for (HGDIOBJ brush : g_swatchBrushes.made) {
            EXPECT_EQ(GetObjectType(brush), 0u) << "a swatch brush is still there";
        }
    }
}

} // namespace

namespace {

TEST_F(DialogTest, APickIsStoredAtOnceAndEveryPickRenewsTheSwatchBrush) {
    g_swatchBrushes = SwatchBrushLedger{};
    COLORREF customBefore[kCustomColourCount];
    std::copy(std::begin(g_customColours), std::end(g_customColours), customBefore);
    std::optional<DWORD> afterCancel = 0;
    long brushesAfterCancel = 0;
    std::optional<DWORD> beforeOk;
    EXPECT_TRUE(driveDialogThrough(item.window, 40093,
                                   {pickStep(IDC_PAST_CHANGE, std::nullopt), act([&](HWND) {
                                        afterCancel = storedItemNumber(L"pastdayclr");
                                        brushesAfterCancel = g_swatchBrushes.created;
                                    }),
                                    pickStep(IDC_PAST_CHANGE, RGB(10, 20, 30)),
                                    act([&](HWND) { beforeOk = storedItemNumber(L"pastdayclr"); }),
                                    okStep()}));
    EXPECT_EQ(afterCancel, std::nullopt) << "a cancelled pick stored a colour";
    EXPECT_EQ(brushesAfterCancel, 2) << "the opening's brush and the one after the cancel";
    EXPECT_EQ(beforeOk, RGB(10, 20, 30));
    EXPECT_EQ(g_settings.pastdayclr, RGB(10, 20, 30));
    EXPECT_EQ(g_swatchBrushes.created, 3);
    EXPECT_EQ(g_swatchBrushes.deleted, 3);
    for (HGDIOBJ brush : g_swatchBrushes.made) {
        EXPECT_EQ(GetObjectType(brush), 0u);
    }
    EXPECT_TRUE(
        std::equal(std::begin(customBefore), std::end(customBefore), std::begin(g_customColours)));
}

} // namespace
