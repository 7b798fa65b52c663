// The options dialogs, opened through the item window's commands and driven like a user would:
// the template for the screen, captions that fit, what opening shows for stored values, what OK
// stores, the refresh it asks for, the user files it re-reads and the brushes it leaves behind.
#include "dialog_driver.h"
#include "dialogs/dialog_captions.h"
#include "dialogs/dialog_table.h"
#include "dialogs/options_dialog_win32.h"
#include "item/item_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

std::string utf8(const std::wstring& text) {
    // With length -1 the size includes the terminator, which the string does not count: two kanji
    // of three bytes each give 7 and a string of 6. A failed conversion gives 0 and an empty text.
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    return out;
}

// Gives each test a fresh item with an empty key. GoogleTest calls TearDown even when the
// assertion in SetUp fails, so a half-opened item is closed as well.
class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(openDialogItem(item)); }
    void TearDown() override { closeDialogItem(item); }
    bool drive(int command, const std::function<void(HWND)>& steps) {
        return driveDialog(item.window, static_cast<WORD>(command), steps);
    }
    // The language dialog with one of its radios chosen and OK pressed.
    bool chooseInLanguageDialog(int radio) {
        return drive(40055, [radio](HWND d) {
            clickControl(d, radio);
            pressOk(d);
        });
    }
    DialogItem item;
};

// The screens and the orientation of the templates that open there.
struct ScreenShape {
    int width, height, dpi;
    bool portrait;
};
// The square screen counts as not portrait, so the landscape sizes are expected there.
constexpr ScreenShape kScreenShapes[] = {
    {240, 320, 96, true},  {320, 240, 96, false},  {240, 240, 96, false},
    {480, 640, 192, true}, {640, 480, 192, false},
};

// A control of the dialog that shows a caption: not empty, not a swatch, not an icon.
struct ShownCaption {
    // The handles are valid only while the dialog is open, so the list has to be used inside the
    // driving callback.
    HWND control;
    std::wstring text;
    bool button;
    bool isStatic;
    bool box; // a radio or check box, whose box takes room beside its caption
};
std::vector<ShownCaption> shownCaptions(HWND dialog) {
    std::vector<ShownCaption> shown;
    // Walks the direct children from the first one on. The order is that of the template, which
    // the comparison of the unnamed statics relies on.
    for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr;
         control = GetWindow(control, GW_HWNDNEXT)) {
        wchar_t caption[256] = L"";
        GetWindowTextW(control, caption, 256);
        wchar_t kind[32] = L"";
        GetClassNameW(control, kind, 32);
        const LONG style = GetWindowLongW(control, GWL_STYLE);
        // These low style bits mean a button type only for the Button class, so each use below
        // checks the class first. Swatches are the owner-drawn buttons that are left out.
        const LONG type = style & BS_TYPEMASK;
        const bool button = lstrcmpiW(kind, L"Button") == 0;
        const bool isStatic = lstrcmpiW(kind, L"Static") == 0;
        if (caption[0] == L'\0' || (button && type == BS_OWNERDRAW) ||
            (isStatic && (style & SS_TYPEMASK) == SS_ICON)) {
            continue;
        }
        const bool box = button && (type == BS_AUTORADIOBUTTON || type == BS_AUTOCHECKBOX);
        shown.push_back({control, caption, button, isStatic, box});
    }
    return shown;
}

// Every caption of the dialog's controls, line by line, measured in the dialog's font, against
// the width its control gives it (less the box of a radio or check box).
void expectCaptionsFit(HWND dialog) {
    HDC dc = GetDC(dialog);
    // Text is measured with the font selected into the device context, so the dialog's own font
    // goes in first. The old one is put back before the context is released.
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    for (const ShownCaption& shown : shownCaptions(dialog)) {
        RECT area{};
        GetClientRect(shown.control, &area);
        // The box takes the width of a menu check mark and a gap of 4 pixels: with a mark of 13, a
        // control 100 pixels wide leaves 83 for its caption.
        const int room = area.right - (shown.box ? GetSystemMetrics(SM_CXMENUCHECK) + 4 : 0);
        const std::wstring& text = shown.text;
        size_t start = 0;
        // The comparison includes the end, so an empty last line is visited too and the loop still
        // stops. For "ab\ncd" the lines start at 0 and 3, and the next start, 6, is past the size
        // of 5.
        while (start <= text.size()) {
            size_t end = text.find(L'\n', start);
            if (end == std::wstring::npos) {
                end = text.size();
            }
            std::wstring line = text.substr(start, end - start);
            RECT measured = {0, 0, 0, 0};
            // DT_CALCRECT only widens the rectangle to the text and draws nothing. An ampersand
            // that marks an access key takes no width, as on the control itself.
            DrawTextW(dc, line.c_str(), -1, &measured, DT_CALCRECT | DT_SINGLELINE);
            EXPECT_LE(measured.right, room)
                << "\"" << utf8(line) << "\" of control " << GetDlgCtrlID(shown.control);
            start = end + 1;
        }
    }
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
}

// The interface languages: the uilang stored and held in memory, and the captions it shows.
struct LanguageCase {
    const char* what;
    const wchar_t* stored;
    int32_t uilang;
    InterfaceLanguage language;
};
// Japanese has to stay first: the template test records its controls on that pass for the later
// ones to compare with, and the language test starts from entry 0. The language file changes texts
// elsewhere, but the dialogs then show their English captions.
constexpr LanguageCase kLanguageCases[] = {
    {"uilang 2: Japanese", L"2", UiLanguageJapanese, InterfaceLanguage::Japanese},
    {"uilang 1: English", L"1", UiLanguageEnglish, InterfaceLanguage::English},
    {"uilang 3: the language file", L"3", UiLanguageFile, InterfaceLanguage::English},
};

void chooseInterfaceLanguage(const LanguageCase& language) {
    // The stored and the held value are set together, so that the dialog finds the same language
    // whichever of them it reads.
    storeItemText(L"uilang", language.stored);
    g_settings.uilang = language.uilang;
}

bool unnamed(HWND control) {
    // Only the low 16 bits are compared, so an identifier reported as -1 and one reported as 65535
    // count as the same.
    return (GetDlgCtrlID(control) & 0xFFFF) == kUnnamedStatic;
}

bool isRunTimeLabel(const OptionsDialog& row, int id) {
    return std::any_of(row.labels.begin(), row.labels.end(),
                       [id](const RunTimeLabel& label) { return label.control == id; });
}

// No caption of an English dialog holds a kana, kanji or full-width character (the months
// dialog's font-size warning among them); a run-time label shows the user's own text.
void expectNoJapaneseCaption(HWND dialog, const OptionsDialog& row) {
    for (const ShownCaption& shown : shownCaptions(dialog)) {
        if (isRunTimeLabel(row, GetDlgCtrlID(shown.control))) {
            continue;
        }
        const bool japanese = std::any_of(shown.text.begin(), shown.text.end(), [](wchar_t c) {
            // The first range takes in the kana and kanji (あ is 0x3042), the second the full-width
            // forms. A sign such as ■, 0x25A0, lies outside both and is accepted.
            return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
        });
        EXPECT_FALSE(japanese) << "control " << GetDlgCtrlID(shown.control) << " shows \""
                               << utf8(shown.text) << "\"";
    }
}

// Each control shows its caption of the table in the language, the unnamed statics in their
// order; no button or static shows a caption that the table does not list.
void expectCaptionsOfTable(HWND dialog, const OptionsDialog& row, const TemplateCaptions& captions,
                           InterfaceLanguage language) {
    // The check runs both ways: first, what the dialog shows must have a row or be a run-time
    // label, then each row must be shown. Unnamed statics cannot be looked up by identifier, so
    // their texts are collected in order and compared as whole lists.
    std::vector<std::wstring> unnamedShown;
    for (const ShownCaption& shown : shownCaptions(dialog)) {
        if (!shown.button && !shown.isStatic) {
            continue;
        }
        const int id = GetDlgCtrlID(shown.control);
        if (unnamed(shown.control)) {
            unnamedShown.push_back(shown.text);
            continue;
        }
        const bool listed =
            std::any_of(captions.captions.begin(), captions.captions.end(),
                        [id](const CaptionPair& pair) { return pair.control == id; });
        EXPECT_TRUE(listed || isRunTimeLabel(row, id))
            << "control " << id << " shows \"" << utf8(shown.text) << "\" without a row";
    }
    std::vector<std::wstring> unnamedListed;
    for (const CaptionPair& pair : captions.captions) {
        const std::wstring expected = reinterpret_cast<const wchar_t*>(textIn(pair.text, language));
        if (pair.control == kUnnamedStatic) {
            unnamedListed.push_back(expected);
            continue;
        }
        wchar_t shown[256] = L"";
        // Read by identifier and not from the list of shown captions, so a listed control that is
        // missing or empty gives an empty text and fails against its row.
        GetDlgItemTextW(dialog, pair.control, shown, 256);
        EXPECT_EQ(shown, expected) << "control " << pair.control;
    }
    EXPECT_EQ(unnamedShown, unnamedListed);
    for (const RunTimeLabel& label : row.labels) {
        // This run-time label has a fixed text in each language, so it can be compared with the
        // table.
        if (label.text == LabelText::PastDaysTitle) {
            wchar_t shown[256] = L"";
            GetDlgItemTextW(dialog, label.control, shown, 256);
            EXPECT_EQ(std::wstring(shown),
                      reinterpret_cast<const wchar_t*>(textIn(kPastDaysTitle, language)));
        }
    }
}

// The controls of a dialog as created: identifier, class and style, in template order. The tab
// stop of a radio follows the radio that is checked, so it is left out.
using ControlSet = std::vector<std::tuple<int, std::wstring, LONG>>;
ControlSet controlSet(HWND dialog) {
    ControlSet set;
    for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr;
         control = GetWindow(control, GW_HWNDNEXT)) {
        wchar_t kind[32] = L"";
        GetClassNameW(control, kind, 32);
        // The style holds the visible and disabled bits as well, so a control that is hidden or
        // disabled in one language only makes the sets differ.
        set.emplace_back(GetDlgCtrlID(control), kind,
                         GetWindowLongW(control, GWL_STYLE) & ~WS_TABSTOP);
    }
    return set;
}

// The about box's logo: an icon control of 20 x 20 dialog units that keeps that size with the
// icon drawn in it, centred in the portrait template, at the top left in the landscape one.
void expectAboutLogo(HWND dialog, bool portrait) {
    HWND logo = nullptr;
    for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr;
         control = GetWindow(control, GW_HWNDNEXT)) {
        if ((GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            // Checked before the handle is overwritten, so a second icon control is reported.
            EXPECT_EQ(logo, nullptr) << "one logo";
            logo = control;
        }
    }
    ASSERT_NE(logo, nullptr);
    EXPECT_NE(SendMessageW(logo, STM_GETICON, 0, 0), 0) << "the logo shows an icon";
    // Both rectangles span 20 units each way. In the portrait template, 136 units wide, the left
    // edge of a centred logo is (136 - 20) / 2 = 58.
    const RECT expected =
        dialogUnitsInPixels(dialog, portrait ? RECT{58, 34, 78, 54} : RECT{4, 2, 24, 22});
    const RECT area = controlInDialog(dialog, logo);
    EXPECT_EQ(area.left, expected.left);
    EXPECT_EQ(area.top, expected.top);
    EXPECT_EQ(area.right - area.left, expected.right - expected.left) << "20 units wide";
    EXPECT_EQ(area.bottom - area.top, expected.bottom - expected.top) << "20 units high";
}

TEST(ScreenDialogs, EveryCommandOpensTheTemplateOfTheScreenWithItsCaptionsInFull) {
    // The test process sees one screen, so one run covers one row of the table; the other shapes
    // need runs on screens of their own.
    const ScreenShape* screen = rowForThisScreen(kScreenShapes);
    ASSERT_NE(screen, nullptr) << "not one of the device screens";
    DialogItem item;
    ASSERT_TRUE(openDialogItem(item));
    // Filled on the Japanese pass in the order of kOptionsDialogs, so that index d finds the same
    // dialog on the later passes.
    std::vector<ControlSet> japaneseControls;
    for (const LanguageCase& language : kLanguageCases) {
        SCOPED_TRACE(language.what);
        chooseInterfaceLanguage(language);
        for (std::size_t d = 0; d < std::size(kOptionsDialogs); ++d) {
            const OptionsDialog& row = kOptionsDialogs[d];
            const WORD command = row.commands[0];
            SCOPED_TRACE(command);
            const bool wide = row.landscapeTemplate == IDD_APPOINTMENT_POSITION_LANDSCAPE;
            // Sizes in dialog units: 136 x 152 for portrait and 182 x 107 for landscape, except
            // the appointment position dialog, which is 111 high there.
            const int cx = screen->portrait ? 136 : 182;
            const int cy = screen->portrait ? 152 : (wide ? 111 : 107);
            const TemplateCaptions* captions =
                captionsOfTemplate(screen->portrait ? row.portraitTemplate : row.landscapeTemplate);
            ASSERT_NE(captions, nullptr);
            // These are filled in while the dialog is open and checked after it has closed, when
            // its window can no longer be asked.
            bool sized = false;
            RECT placed{};
            HWND ok = nullptr;
            ControlSet controls;
            EXPECT_TRUE(driveDialog(item.window, command, [&](HWND dialog) {
                sized = hasTemplateSize(dialog, cx, cy);
                GetClientRect(dialog, &placed);
                // A rectangle is passed as its two corner points. Mapping to a null window turns
                // them into screen coordinates, which the bounds below need.
                MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&placed), 2);
                ok = GetDlgItem(dialog, row.okButton);
                expectCaptionsFit(dialog);
                expectCaptionsOfTable(dialog, row, *captions, language.language);
                if (language.language == InterfaceLanguage::English) {
                    expectNoJapaneseCaption(dialog, row);
                }
                if (command == 40016) {
                    expectAboutLogo(dialog, screen->portrait);
                }
                controls = controlSet(dialog);
                // Comes last, because OK ends the dialog and the checks above need its controls.
                pressOk(dialog);
            }));
            EXPECT_TRUE(sized) << (screen->portrait ? "not the portrait template"
                                                    : "not the landscape template");
            EXPECT_NE(ok, nullptr);
            // The English template holds the controls of the Japanese one, in the same order.
            if (language.language == InterfaceLanguage::Japanese) {
                japaneseControls.push_back(controls);
            } else if (d < japaneseControls.size()) {
                EXPECT_EQ(controls, japaneseControls[d]);
            }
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
    }
    closeDialogItem(item);
}

TEST_F(DialogTest, OkStoresWhatTheControlsShow) {
    struct Case {
        const char* what;
        WORD command;
        // Plain function pointers, so the lambdas in the table cannot capture; the three parts of
        // a case share their data through the registry key and g_settings.
        void (*before)();
        void (*steps)(HWND dialog);
        void (*after)();
    };
    const Case cases[] = {
        {"holidays stored as 3 open with none; 日本 stores 2", 40055,
         [] { storeItemText(L"hdcountry", L"3"); },
         [](HWND d) {
             // A stored 3 belongs to no country radio and is shown as none.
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
             // With no radio chosen, OK must keep the 0 it was opened with instead of putting in a
             // default.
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
             // Only 10 counts as on for the link. Switched off it is written as 12, while the
             // other boxes write 11, so the stored 11 changes to 12 even though nobody touched the
             // box.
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
             // Link was not clicked and keeps 10. The Monday box was on and is clicked off, 10 to
             // 11, and the icon box, with nothing stored, is clicked on to 10.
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
             // No radio stands for 5 months, so none is checked and OK falls back to 1; the font
             // radio is stored independently of it.
             EXPECT_EQ(storedItemText(L"nummondisp"), L"1");
             EXPECT_EQ(storedItemText(L"fonts"), L"7");
         }},
        {"the about box loads and saves nothing", 40016,
         [] {
             // The key and the memory hold different numbers on purpose: a load would turn the 3
             // into 2, a save would turn the stored 2 into 3.
             storeItemText(L"nummondisp", L"2");
             g_settings.nummondisp = 3;
         },
         [](HWND d) { pressOk(d); },
         [] {
             EXPECT_EQ(g_settings.nummondisp, 3);
             EXPECT_EQ(storedItemText(L"nummondisp"), L"2");
             // No uilang was stored beforehand, so a value here would show that OK had written the
             // settings.
             EXPECT_EQ(storedItemText(L"uilang"), std::nullopt);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty key, so a value stored by the case before cannot make
        // this one pass.
        deleteItemKey();
        c.before();
        EXPECT_TRUE(drive(c.command, c.steps));
        c.after();
    }
}

// The language dialog's choice shows from the next dialog on: the dialog that made it stays in
// the language it opened in.
TEST_F(DialogTest, TheLanguageChosenShowsFromTheNextDialogOn) {
    chooseInterfaceLanguage(kLanguageCases[0]);
    // Opens the language dialog, reads the caption of its English radio and presses OK without
    // changing the choice, so it can be called between the steps without disturbing the language.
    auto englishCaption = [this] {
        std::wstring shown;
        EXPECT_TRUE(drive(40055, [&](HWND d) {
            wchar_t text[64] = L"";
            GetDlgItemTextW(d, IDC_UI_ENGLISH, text, 64);
            shown = text;
            pressOk(d);
        }));
        return shown;
    };
    EXPECT_EQ(englishCaption(), L"英語");
    EXPECT_TRUE(chooseInLanguageDialog(IDC_UI_ENGLISH));
    EXPECT_EQ(storedItemText(L"uilang"), L"1");
    EXPECT_EQ(englishCaption(), L"English");
    EXPECT_TRUE(drive(40055, [](HWND d) {
        clickControl(d, IDC_UI_JAPANESE);
        // Read after the click on Japanese but before OK, while the choice has been made and the
        // dialog is still open.
        wchar_t text[64] = L"";
        GetDlgItemTextW(d, IDC_UI_ENGLISH, text, 64);
        EXPECT_STREQ(text, L"English") << "the open dialog keeps its language";
        pressOk(d);
    }));
    EXPECT_EQ(englishCaption(), L"英語");
}

TEST_F(DialogTest, OkAsksTheHostForARefresh) {
    for (int command : {40051, 40055, 40046, 40054, 40102, 40016}) {
        SCOPED_TRACE(command);
        // The first query takes up whatever opening the item or the previous command left pending,
        // so the second must answer FALSE. Otherwise the TRUE after the dialog would prove
        // nothing.
        queryItemRefresh(item);
        ASSERT_EQ(queryItemRefresh(item), FALSE) << "nothing pending before the dialog";
        EXPECT_TRUE(drive(command, [](HWND d) { pressOk(d); }));
        EXPECT_EQ(queryItemRefresh(item), TRUE);
        // Answering TRUE used the request up: one OK asks for one refresh. This holds for the
        // about box, 40016, too, although it saves nothing.
        EXPECT_EQ(queryItemRefresh(item), FALSE);
    }
}

// lang.txt in the item's folder under Program Files, set aside while the test runs.
class LanguageFile {
  public:
    // Needs g_item to hold the Program Files path, so an item must be open before one of these is
    // made.
    LanguageFile() {
        folder_ =
            std::wstring(reinterpret_cast<const wchar_t*>(g_item.programFilesPath)) + L"\\Moonleaf";
        // Fails when the folder is already there; made_ then stays false and the destructor leaves
        // the folder alone.
        made_ = CreateDirectoryW(folder_.c_str(), nullptr) != FALSE;
        path_ = folder_ + L"\\lang.txt";
        // Fails when there is no lang.txt, in which case there is nothing to bring back later.
        setAside_ = MoveFileExW(path_.c_str(), (path_ + L".set-aside").c_str(),
                                MOVEFILE_REPLACE_EXISTING) != FALSE;
    }
    ~LanguageFile() {
        // The order matters: the test's file makes way before the original returns, and the folder
        // comes last because only an empty one can be removed.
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
        // CREATE_ALWAYS empties an existing file, so a second write replaces the first text
        // instead of following it.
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
    // With an empty path the folder would become \Moonleaf at the root of the current drive, so
    // the test stops before LanguageFile touches the disk.
    ASSERT_NE(g_item.programFilesPath[0], u'\0');
    LanguageFile lang;
    ASSERT_TRUE(lang.write("Month01=\"Alpha\"\r\n"));
    // The file already exists here, but the built-in name still shows: the file takes effect only
    // with the OK below.
    EXPECT_EQ(firstMonthName(), L"January");
    EXPECT_TRUE(chooseInLanguageDialog(IDC_UI_FILE));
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
    EXPECT_TRUE(chooseInLanguageDialog(IDC_UI_JAPANESE));
    // Checks only that the new text was not taken over, so it does not depend on what the month is
    // called once Japanese is chosen.
    EXPECT_NE(firstMonthName(), L"Gamma");
}

// The swatch brushes the dialogs make, recorded here while a test looks: the library itself keeps
// only its two counts, whatever the number of openings.
static_assert(std::is_trivially_copyable_v<SwatchBrushLedger>, "the ledger holds no list");
// Global because the hook that fills it is a plain function without state of its own; a ledger
// that must be trivially copyable has no room for a capturing one.
std::vector<HGDIOBJ> g_brushesMade;
void recordBrush(HGDIOBJ brush) {
    g_brushesMade.push_back(brush);
}
struct BrushRecorder {
    BrushRecorder() {
        g_brushesMade.clear();
        // The fresh ledger goes in before the hook is set; the other way round the assignment
        // would wipe the hook again.
        g_swatchBrushes = SwatchBrushLedger{};
        g_swatchBrushes.made = recordBrush;
    }
    // Removes the hook but leaves the counts, so brushes made after the scope ends are no longer
    // added to the list.
    ~BrushRecorder() { g_swatchBrushes.made = nullptr; }
    BrushRecorder(const BrushRecorder&) = delete;
    BrushRecorder& operator=(const BrushRecorder&) = delete;
};

TEST_F(DialogTest, FiftyOpeningsOfEachDialogWithAPickLeaveNoBrushBehind) {
    for (const OptionsDialog& row : kOptionsDialogs) {
        const WORD command = row.commands[0];
        SCOPED_TRACE(command);
        // Made anew for each dialog, so the counts below start at zero and belong to this dialog
        // alone.
        const BrushRecorder recorder;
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
        // One brush for each swatch at every opening and one more for the pick. A dialog with 3
        // swatches gives 50 * (3 + 1) = 200, and a dialog without swatches gives 0.
        EXPECT_EQ(g_swatchBrushes.created,
                  static_cast<long>(50 * (row.swatches.size() + (picks ? 1 : 0))));
        EXPECT_EQ(g_swatchBrushes.deleted, g_swatchBrushes.created);
        EXPECT_EQ(g_brushesMade.size(), static_cast<std::size_t>(g_swatchBrushes.created));
        // The counts could agree while a handle was still alive, so each recorded brush is looked
        // up too: GetObjectType answers 0 for a handle that no longer names an object.
        for (HGDIOBJ brush : g_brushesMade) {
            EXPECT_EQ(GetObjectType(brush), 0u) << "a swatch brush is still there";
        }
    }
}

} // namespace

namespace {

TEST_F(DialogTest, APickIsStoredAtOnceAndEveryPickRenewsTheSwatchBrush) {
    const BrushRecorder recorder;
    COLORREF customBefore[kCustomColourCount];
    // None of the picks below adds to the custom colours, so g_customColours must equal this copy
    // at the end, even after a picker closed with OK.
    std::copy(std::begin(g_customColours), std::end(g_customColours), customBefore);
    // Starts as 0 and not empty: the empty result expected later can then only come from the step
    // having run and found no stored colour.
    std::optional<DWORD> afterCancel = 0;
    long brushesAfterCancel = 0;
    std::optional<DWORD> beforeOk;
    // The reading steps stand between the picks and OK, so they see the key while the options
    // dialog is still open. The first follows a cancelled pick, the second a chosen colour.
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
    // Read before OK was pressed, so the picker's own OK must have stored the colour.
    EXPECT_EQ(beforeOk, RGB(10, 20, 30));
    EXPECT_EQ(g_settings.pastdayclr, RGB(10, 20, 30));
    // One brush at opening, one after the cancelled pick and one after the chosen colour make 3,
    // and by the time the dialog has closed all 3 are deleted.
    EXPECT_EQ(g_swatchBrushes.created, 3);
    EXPECT_EQ(g_swatchBrushes.deleted, 3);
    EXPECT_EQ(g_brushesMade.size(), 3u);
    for (HGDIOBJ brush : g_brushesMade) {
        EXPECT_EQ(GetObjectType(brush), 0u);
    }
    EXPECT_TRUE(
        std::equal(std::begin(customBefore), std::end(customBefore), std::begin(g_customColours)));
}

} // namespace
