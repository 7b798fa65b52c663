// The colour, mark, position and height dialogs, opened through the item window's commands and
// driven like a user would, step by step through the real colour picker and the reset notice:
// what a pick stores and when, the custom colours that later picks offer, the reset and its
// swatches, the set of day colours in use, the category, appointment and past-day options, and
// the numeric fields while the user types.
#include "dialog_driver.h"
#include "dialogs/dialog_table.h"
#include "dialogs/options_dialog_win32.h"
#include "item/shell_state.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

namespace {

// The area of the colour picker that shows the sixteen custom colours.
constexpr int kPickerCustomColours = 721;

// The tests below walk this whole list, so each check shows both that the expected flag changed
// and that the other nine stayed as they were. In the registry the flags are text: "10" while the
// theme colour is used, "11" once a colour of the user's own replaces it.
const wchar_t* kUseThemeFlags[] = {L"usdfclrhd",   L"usdfclrwd",  L"usdfclrst",   L"usdfclrsu",
                                   L"usdfclrhl",   L"usdfclrtd",  L"usdfclrstbg", L"usdfclrsubg",
                                   L"usdfclrhlbg", L"usdfclrtdbg"};

// Text beyond 511 characters is cut to fit the buffer. The buffer starts empty, so a window
// without text gives an empty string.
std::wstring windowText(HWND window) {
    wchar_t text[512] = L"";
    GetWindowTextW(window, text, 512);
    return text;
}

// The text of a message box: its one static with text (the icon's has none).
std::wstring messageText(HWND box) {
    // Walks the direct children in their Z order and stops at the first static that has text, so a
    // box with two texts would give only the first.
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t kind[16] = L"";
        GetClassNameW(child, kind, 16);
        // The class name is compared without regard to case, because Windows treats class names
        // that way.
        if (lstrcmpiW(kind, L"Static") == 0 && !windowText(child).empty()) {
            return windowText(child);
        }
    }
    // No static with text was found. The empty result then fails the caller's comparison with the
    // expected sentence.
    return L"";
}

// The reset button and the notice it shows, read and closed with its OK.
DialogStep resetColours(std::wstring& caption, std::wstring& text) {
    // Only the step is built here. The lambda fills both strings while run() drives the dialog, so
    // the caller's strings must outlive that call.
    return throughNestedDialog(IDC_DC_RESET, [&caption, &text](HWND notice) {
        caption = windowText(notice);
        // Both texts are read before the OK, as the click ends the notice and its window handle
        // with it.
        text = messageText(notice);
        clickControl(notice, IDOK);
    });
}

// Whether any pixel of the control shows the colour.
bool showsColour(HWND control, COLORREF colour) {
    RECT area{};
    GetClientRect(control, &area);
    const std::vector<COLORREF> pixels = windowPixels(control, 0, 0, area.right, area.bottom);
    // Only an exact match counts, so a blended or dithered shade of the colour is not found.
    return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
}

// The category number goes into both the key and the value name: category 4 is written to the
// value cday4name under the key customdate4. A category dialog reads its label from here, so the
// name must be stored before the dialog opens.
void storeCategoryName(int category, const wchar_t* name) {
    const std::wstring key =
        L"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate" + std::to_wstring(category);
    const std::wstring value = L"cday" + std::to_wstring(category) + L"name";
    HKEY handle = nullptr;
    // Opens the key if it already exists and creates it with its parents otherwise, so a test may
    // call this after the item key was deleted.
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &handle, nullptr);
    RegSetValueExW(handle, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(name),
                   static_cast<DWORD>(std::wcslen(name) * sizeof(wchar_t)));
    RegCloseKey(handle);
}

// A field's whole text replaced at once, as a paste does: one change of the text.
void replaceText(HWND dialog, int edit, const wchar_t* text) {
    HWND box = GetDlgItem(dialog, edit);
    // From 0 to -1 selects the whole text, so the replacement leaves nothing of the old number.
    SendMessageW(box, EM_SETSEL, 0, -1);
    // The field goes from the old text to the new one with no numbers in between. Typing 4000
    // would pass through 4, 40 and 400, each a valid value that the field could keep; replacing it
    // at once offers 4000 alone.
    SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

// Keys typed into a field one by one at its end.
void typeKeys(HWND dialog, int edit, const wchar_t* keys) {
    HWND box = GetDlgItem(dialog, edit);
    // A position past the end is taken as the end, which puts the caret behind the present text:
    // the key 9 typed into 62 gives 629.
    SendMessageW(box, EM_SETSEL, 0x7FFF, 0x7FFF);
    for (const wchar_t* key = keys; *key != L'\0'; ++key) {
        // WM_CHAR takes the same way through the edit control as a real key, and that is where a
        // digits-only box drops letters.
        SendMessageW(box, WM_CHAR, *key, 1);
    }
}

// The right edge of what the static shows within its first `limit` columns: one past the last
// column with a pixel of another colour than the bottom one of the last column, which lies past
// the short label. Only those columns are read, as a wide label may reach past a narrow screen.
int inkRight(HWND control, int limit) {
    RECT area{};
    GetClientRect(control, &area);
    // The row length used for the index below must be this width, not that of the control, since
    // only these columns are read.
    const int width = std::min<int>(area.right, limit);
    const std::vector<COLORREF> pixels = windowPixels(control, 0, 0, width, area.bottom);
    // The bottom pixel of the last column read serves as background. The caller must choose a
    // limit wider than the text, or this pixel could belong to a letter. The area must hold at
    // least one pixel.
    const COLORREF empty = pixels.back();
    int right = 0;
    for (int y = 0; y < area.bottom; ++y) {
        // Each row starts at the edge found so far, as columns left of it cannot move it. With an
        // edge of 12, the next row looks from column 12 on and can only push the edge further
        // right.
        for (int x = right; x < width; ++x) {
            if (pixels[static_cast<std::size_t>(y * width + x)] != empty) {
                right = x + 1;
            }
        }
    }
    // Stays 0 when all the pixels have the background colour.
    return right;
}

// The width of a text in the control's own font.
int textWidth(HWND control, const wchar_t* text) {
    // A device context from GetDC starts with the system font, so the control's font has to be
    // selected before measuring. Otherwise the width would not match what the control draws.
    HDC dc = GetDC(control);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent{};
    // This function measures an ampersand as an ordinary character, so "R&D" comes out wider than
    // "RD". The ampersand test relies on that difference.
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &extent);
    // The previous font goes back in before the context is released, so that the control's font is
    // not left selected in it.
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return extent.cx;
}

// Gives each test an item of its own, opened before the body and closed after it. Tests usually
// store values in the registry, call run() with the steps for one dialog and then read the
// registry again. A failed open ends SetUp with a fatal failure, so the body is skipped, while
// TearDown still runs.
class MarkDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(openDialogItem(item)); }
    void TearDown() override { closeDialogItem(item); }
    // The steps are carried out in the order given, and tests end the list with okStep() so that
    // the dialog closes and saves. The commands lie above 32767, for instance 40053, so they fit
    // an unsigned WORD but not a signed 16-bit number.
    bool run(int command, std::vector<DialogStep> steps) {
        return driveDialogThrough(item.window, static_cast<WORD>(command), std::move(steps));
    }
    // The item painted under the host's text colour, as the Today screen shows it: the set of
    // day colours in use and the text colour that a reset takes come from this paint.
    void paintItem(COLORREF textColour) {
        // The host's colour must be in place before the query and the paint, because the item
        // takes it over during them.
        item.host.textColour = textColour;
        // Gives the window a real size as wide as the screen, since a window without an area would
        // get no paint.
        SetWindowPos(item.window, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), 200, SWP_NOZORDER);
        queryItemRefresh(item);
        InvalidateRect(item.window, nullptr, TRUE);
        // Forces the paint to happen now. Without it WM_PAINT would wait for a message loop, and a
        // dialog opened next would still work with the earlier text colour.
        UpdateWindow(item.window);
    }
    DialogItem item;
};

// Opens each dialog, picks one colour and reads the registry while the dialog is still open. The
// main colour dialog writes a pair of values for a pick and clears one flag; the category,
// appointment and past-day dialogs write a single value.
TEST_F(MarkDialogTest, AColourChosenInThePickerIsStoredBeforeOk) {
    struct Case {
        int command;
        int changeButton;
        // Every value named here must hold the picked colour before OK.
        std::vector<const wchar_t*> written;
        const wchar_t* flagCleared; // null: a colour without a use-theme flag
    };
    const Case cases[] = {
        {40053, IDC_DC_WEEKDAY_CHANGE, {L"wdclrd", L"wdclrnd"}, L"usdfclrwd"},
        {40053, IDC_DC_HEADER_CHANGE, {L"hdclrd", L"hdclrnd"}, L"usdfclrhd"},
        {40053, IDC_DC_HOLIDAY_BG_CHANGE, {L"hlbkclrd", L"hlbkclrnd"}, L"usdfclrhlbg"},
        {40081, IDC_CAT_TEXT_CHANGE, {L"cday3txclr"}, nullptr},
        {40087, IDC_CAT_BG_CHANGE, {L"cday6bkclr"}, nullptr},
        {40089, IDC_APP_MARK_CHANGE, {L"appointclr"}, nullptr},
        {40089, IDC_APP_HEADER_CHANGE, {L"appheaderclr"}, nullptr},
        {40089, IDC_APP_TEXT_CHANGE, {L"appactualclr"}, nullptr},
        {40093, IDC_PAST_CHANGE, {L"pastdayclr"}, nullptr},
    };
    // The registry number is compared with the COLORREF itself, so it must be stored with red in
    // the lowest byte: this colour is 0xE6780A.
    const COLORREF chosen = RGB(10, 120, 230);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " button " << c.changeButton);
        // Clears what the previous case stored, so a value found below was written by this case.
        deleteItemKey();
        g_settings = Settings{}; // what the registry lacks, memory would otherwise keep
        // The values are collected in the dialog and compared after it has closed. The optional
        // keeps a missing value apart from a stored 0, and a missing one fails the comparison.
        std::vector<std::optional<DWORD>> beforeOk;
        std::vector<std::optional<std::wstring>> flagsBeforeOk;
        EXPECT_TRUE(run(c.command, {pickStep(c.changeButton, chosen), act([&](HWND) {
                                        for (const wchar_t* name : c.written) {
                                            beforeOk.push_back(storedItemNumber(name));
                                        }
                                        for (const wchar_t* flag : kUseThemeFlags) {
                                            flagsBeforeOk.push_back(storedItemText(flag));
                                        }
                                    }),
                                    okStep()}));
        for (const std::optional<DWORD>& value : beforeOk) {
            EXPECT_EQ(value, chosen);
        }
        // Cases without a flag skip this loop. For the weekday case, index 1 must read "11" and
        // the other nine "10"; a flag missing from the registry fails either way.
        for (size_t i = 0; c.flagCleared != nullptr && i < flagsBeforeOk.size(); ++i) {
            // Compares the characters, since two equal literals need not share an address.
            const bool cleared = std::wcscmp(kUseThemeFlags[i], c.flagCleared) == 0;
            EXPECT_EQ(flagsBeforeOk[i], cleared ? L"11" : L"10") << i;
        }
    }
}

// The dialog is left with OK after the cancelled pick, so the test sees both moments: nothing
// stored while it is open, then the whole group stored with every flag still on.
TEST_F(MarkDialogTest, ACancelledPickChangesNothingAndClearsNoFlag) {
    // Both start with a value although none is expected, so that the test fails if the step that
    // reads them never runs.
    std::optional<DWORD> colourBeforeOk = 1;
    std::optional<std::wstring> flagBeforeOk = L"";
    // A pick without a colour cancels the picker.
    EXPECT_TRUE(run(40053, {pickStep(IDC_DC_WEEKDAY_CHANGE, std::nullopt), act([&](HWND) {
                                colourBeforeOk = storedItemNumber(L"wdclrnd");
                                flagBeforeOk = storedItemText(L"usdfclrwd");
                            }),
                            okStep()}));
    EXPECT_EQ(colourBeforeOk, std::nullopt) << "a cancelled pick saved the main group";
    EXPECT_EQ(flagBeforeOk, std::nullopt);
    for (const wchar_t* flag : kUseThemeFlags) {
        EXPECT_EQ(storedItemText(flag), L"10") << "OK saved a cleared flag";
    }
    // The flag in memory must agree with the stored one, as later code in the same process reads
    // it from there.
    EXPECT_TRUE(g_settings.usdfclrwd);
}

// The custom colours live in one global array that the dialogs share. The first pick puts a colour
// there, and the next two dialogs open the picker only to look for it.
TEST_F(MarkDialogTest, CustomColoursChosenInOnePickAreOfferedInTheNextInAnotherDialog) {
    const COLORREF custom = RGB(1, 222, 33);
    // The array outlives a single test, so the colour must be absent at the start or finding it
    // later would prove nothing.
    ASSERT_FALSE(std::count(std::begin(g_customColours), std::end(g_customColours), custom));
    // The last argument has the picker add the colour to its custom colours as well as choose it.
    EXPECT_TRUE(run(40093, {pickStep(IDC_PAST_CHANGE, custom, true), okStep()}));
    // Exactly one entry: the colour was taken over, and not into several places.
    EXPECT_EQ(std::count(std::begin(g_customColours), std::end(g_customColours), custom), 1);
    bool offered = false;
    bool offeredAgain = false;
    // Makes a look into the picker that reports to the flag it is given, so the two dialogs can be
    // judged apart.
    auto lookForIt = [&](bool& seen) {
        return [&seen, custom](HWND picker) {
            seen = showsColour(GetDlgItem(picker, kPickerCustomColours), custom);
        };
    };
    // The pick is cancelled, so this dialog adds no colour and the third one still depends on the
    // first pick alone.
    EXPECT_TRUE(
        run(40089,
            {pickStep(IDC_APP_HEADER_CHANGE, std::nullopt, false, lookForIt(offered)), okStep()}));
    EXPECT_TRUE(offered) << "the appointment dialog's picker lacks the custom colour";
    EXPECT_TRUE(
        run(40053, {pickStep(IDC_DC_SUNDAY_CHANGE, std::nullopt, false, lookForIt(offeredAgain)),
                    okStep()}));
    EXPECT_TRUE(offeredAgain);
}

// Day colours stored away from the theme: the weekday text and the today background.
constexpr COLORREF kOwnWeekday = RGB(200, 30, 40);
constexpr COLORREF kOwnTodayBackground = RGB(20, 200, 40);
// Writes the same colour to both sets, the values ending in d and in nd, so a swatch shows it
// whichever set the last paint chose. The flags are "11" so that the own colours count rather than
// the theme's. It has to run before the dialog opens.
void storeOwnDayColours() {
    storeItemNumber(L"wdclrd", kOwnWeekday);
    storeItemNumber(L"wdclrnd", kOwnWeekday);
    storeItemText(L"usdfclrwd", L"11");
    storeItemNumber(L"tdbkclrd", kOwnTodayBackground);
    storeItemNumber(L"tdbkclrnd", kOwnTodayBackground);
    storeItemText(L"usdfclrtdbg", L"11");
}

// Follows a reset through three moments: the swatches before it, the swatches and the registry
// after it, and the registry after OK. The reset itself changes only memory; the old colours stay
// visible and stored until OK.
TEST_F(MarkDialogTest, ResetThenOkStoresTheThemeColoursWhileTheSwatchesShowTheOldOnes) {
    storeItemText(L"uilang", L"2");
    // The language is set in memory as well as in the registry, so both agree when the dialog
    // opens.
    g_settings.uilang = UiLanguageJapanese;
    const COLORREF todayText = RGB(30, 40, 50);
    paintItem(todayText);
    storeOwnDayColours();
    std::wstring caption, text;
    COLORREF weekdayBefore = 0, weekdayAfter = 0, todayBgAfter = 0;
    std::optional<DWORD> savedBeforeOk;
    // The first look proves that the stored colour was loaded. Without it, the unchanged swatch
    // after the reset would say little.
    EXPECT_TRUE(run(40053, {act([&](HWND d) { weekdayBefore = swatchPixel(d, IDC_DC_WEEKDAY); }),
                            resetColours(caption, text), act([&](HWND d) {
                                weekdayAfter = swatchPixel(d, IDC_DC_WEEKDAY);
                                todayBgAfter = swatchPixel(d, IDC_DC_TODAY_BG);
                                savedBeforeOk = storedItemNumber(L"wdclrd");
                            }),
                            okStep()}));
    EXPECT_EQ(caption, L"Moonleaf");
    EXPECT_EQ(text, L"色設定をデフォルトに戻しました。\n反映させるにはこの設定ダイアログを一度閉じ"
                    L"てください。");
    EXPECT_EQ(weekdayBefore, kOwnWeekday);
    EXPECT_EQ(weekdayAfter, kOwnWeekday) << "the reset renewed a swatch brush";
    EXPECT_EQ(todayBgAfter, kOwnTodayBackground);
    EXPECT_EQ(savedBeforeOk, kOwnWeekday) << "the reset saved before the next pick or OK";
    // OK saved the reset: the text colours take the Today text colour, the backgrounds their
    // defaults, every flag is on.
    for (const wchar_t* name : {L"wdclrd", L"wdclrnd", L"hdclrd", L"suclrnd"}) {
        EXPECT_EQ(storedItemNumber(name), todayText) << name;
    }
    // The own colour must differ from the default, or the next check would pass even without a
    // reset.
    EXPECT_NE(storedItemNumber(L"tdbkclrd"), kOwnTodayBackground);
    // The expected value comes from a fresh Settings, so the test follows the default if that
    // changes.
    EXPECT_EQ(storedItemNumber(L"tdbkclrd"), Settings{}.tdbkclrd);
    EXPECT_EQ(storedItemNumber(L"tdbkclrnd"), Settings{}.tdbkclrnd);
    for (const wchar_t* flag : kUseThemeFlags) {
        EXPECT_EQ(storedItemText(flag), L"10") << flag;
    }
}

// The notice speaks the language that the dialog opened in: English for uilang 1 and 3,
// Japanese for 2, under the caption "Moonleaf" in either.
TEST_F(MarkDialogTest, TheResetNoticeSpeaksTheLanguageOfItsDialog) {
    struct Case {
        const wchar_t* uilang;
        const wchar_t* text;
    };
    const Case cases[] = {
        {L"1", L"The colours are back to their defaults.\nClose this dialog to see them."},
        {L"3", L"The colours are back to their defaults.\nClose this dialog to see them."},
        {L"2", L"色設定をデフォルトに戻しました。\n反映させるにはこの設定ダイアログを一度閉じ"
               L"てください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.uilang)));
        // The registry gets the digit as text and memory gets it as a number, "3" and 3, so the
        // dialog finds the same language in both.
        storeItemText(L"uilang", c.uilang);
        g_settings.uilang = c.uilang[0] - L'0';
        std::wstring caption, text;
        EXPECT_TRUE(run(40053, {resetColours(caption, text), okStep()}));
        EXPECT_EQ(caption, L"Moonleaf");
        EXPECT_EQ(text, c.text);
    }
}

// A pick saves the whole main group, not only its own colour. After a reset it therefore stores
// the reset colours too, and only the picked Saturday colour leaves the theme again.
TEST_F(MarkDialogTest, ResetThenAPickSavesTheResetWithThePickedColourAlone) {
    const COLORREF todayText = RGB(0, 0, 0);
    paintItem(todayText);
    storeOwnDayColours();
    std::wstring caption, text;
    const COLORREF picked = RGB(90, 10, 160);
    std::optional<DWORD> todayBgBeforeOk;
    std::vector<std::optional<std::wstring>> flagsBeforeOk;
    // The pick comes after the reset in the same dialog, and the registry is read before OK, so
    // what is found there was saved by the pick.
    EXPECT_TRUE(run(40053, {resetColours(caption, text), pickStep(IDC_DC_SATURDAY_CHANGE, picked),
                            act([&](HWND) {
                                todayBgBeforeOk = storedItemNumber(L"tdbkclrd");
                                for (const wchar_t* flag : kUseThemeFlags) {
                                    flagsBeforeOk.push_back(storedItemText(flag));
                                }
                            }),
                            okStep()}));
    EXPECT_EQ(todayBgBeforeOk, Settings{}.tdbkclrd) << "the pick saved the reset with it";
    // Had the step not run, the list would be empty and the loop below would check nothing.
    ASSERT_EQ(flagsBeforeOk.size(), std::size(kUseThemeFlags));
    for (size_t i = 0; i < flagsBeforeOk.size(); ++i) {
        // The weekday and today background flags were stored as "11" and must be back at "10".
        // Saturday's alone, at index 2, is "11" because of the pick.
        const bool cleared = std::wcscmp(kUseThemeFlags[i], L"usdfclrst") == 0;
        EXPECT_EQ(flagsBeforeOk[i], cleared ? L"11" : L"10") << i;
    }
    EXPECT_EQ(storedItemNumber(L"stclrd"), picked);
    EXPECT_EQ(storedItemNumber(L"stclrnd"), picked);
    // The weekday was kOwnWeekday before the reset and now holds the text colour of the paint.
    EXPECT_EQ(storedItemNumber(L"wdclrd"), todayText);
}

// The paint decides which of the two sets the dialog shows, but a pick replaces the colour in
// both, so it stays the same when the Today text colour later changes between dark and light.
TEST_F(MarkDialogTest, UnderALightTodayTextTheSwatchesShowTheOtherSetAndAPickWritesBoth) {
    paintItem(RGB(240, 100, 100)); // red above 124: the nd set
    // Everything below depends on the nd set being in use, so the test stops here if the paint
    // chose the other one.
    ASSERT_FALSE(g_item.darkText);
    // The two sets get different colours, which tells them apart: a picker that starts with red 90
    // read the nd value, one with red 1 the d value.
    storeItemNumber(L"wdclrd", RGB(1, 2, 3));
    storeItemNumber(L"wdclrnd", RGB(90, 80, 70));
    storeItemText(L"usdfclrwd", L"11");
    COLORREF shown = 0;
    const COLORREF picked = RGB(5, 150, 250);
    EXPECT_TRUE(
        run(40053, {act([&](HWND d) { shown = swatchPixel(d, IDC_DC_WEEKDAY); }),
                    pickStep(IDC_DC_WEEKDAY_CHANGE, picked, false,
                             [](HWND picker) {
                                 // The picker starts from the value of the set in use.
                                 EXPECT_EQ(GetDlgItemInt(picker, kPickerRed, nullptr, FALSE), 90u);
                             }),
                    okStep()}));
    EXPECT_EQ(shown, RGB(90, 80, 70));
    EXPECT_EQ(storedItemNumber(L"wdclrd"), picked);
    EXPECT_EQ(storedItemNumber(L"wdclrnd"), picked);
    EXPECT_EQ(storedItemText(L"usdfclrwd"), L"11");
}

// Commands 40083 and 40087 open the same kind of dialog for categories 4 and 6. Each case checks
// that the label and the values belong to that category and that category 1 comes through the save
// untouched.
TEST_F(MarkDialogTest, TheCategoryDialogShowsTheNameAndStoresTheShapeAndFlagsOfItsCategory) {
    struct Case {
        int command;
        int category;
        // An empty stored name and no stored name must both give an empty label.
        const wchar_t* name; // null: none stored
        const wchar_t* label;
    };
    const Case cases[] = {
        {40083, 4, L"誕生日", L"誕生日"},
        {40083, 4, L"", L""},
        {40087, 6, nullptr, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        deleteItemKey();
        g_settings = Settings{}; // what the registry lacks, memory would otherwise keep
        if (c.name != nullptr) {
            storeCategoryName(c.category, c.name);
        }
        // Goes into the value names, so category 4 is checked at cday4bkshape, cday4showinmenu and
        // so on.
        const std::wstring n = std::to_wstring(c.category);
        // Category 1 gets values that differ from what the clicks below store, so a dialog that
        // wrote to the wrong category would be noticed.
        storeItemNumber(L"cday1bkshape", 3);
        storeItemNumber(L"cday1offbkcolor", 1);
        // Starts as 1, so the box opens checked and the single click below must store 0.
        storeItemNumber((L"cday" + n + L"dontchangecolor").c_str(), 1);
        // Starts with a text that no case expects, so an empty label counts only if it was really
        // read.
        std::wstring label = L"?";
        bool keepTextShown = false;
        EXPECT_TRUE(run(c.command, {act([&](HWND d) {
                                        label = windowText(GetDlgItem(d, IDC_CAT_NAME));
                                        keepTextShown = controlChecked(d, IDC_CAT_KEEP_TEXT);
                                        clickControl(d, IDC_CAT_SQUARE);
                                        clickControl(d, IDC_CAT_KEEP_TEXT);
                                        clickControl(d, IDC_CAT_IN_MENU);
                                    }),
                                    okStep()}));
        EXPECT_EQ(label, c.label);
        EXPECT_TRUE(keepTextShown);
        // The category dialog stores its square as 2.
        EXPECT_EQ(storedItemNumber((L"cday" + n + L"bkshape").c_str()), 2u) << "背景を■にする";
        EXPECT_EQ(storedItemNumber((L"cday" + n + L"dontchangecolor").c_str()), 0u);
        EXPECT_EQ(storedItemNumber((L"cday" + n + L"offbkcolor").c_str()), 0u);
        EXPECT_EQ(storedItemNumber((L"cday" + n + L"showinmenu").c_str()), 1u);
        // Category 1 is saved as it was loaded.
        EXPECT_EQ(storedItemNumber(L"cday1bkshape"), 3u);
        EXPECT_EQ(storedItemNumber(L"cday1offbkcolor"), 1u);
    }
    // The same caption in the day background dialog stores 3.
    EXPECT_TRUE(run(40054, {act([](HWND d) { clickControl(d, IDC_BG_SQUARE); }), okStep()}));
    // Stored as text here, while the category's shape is a number.
    EXPECT_EQ(storedItemText(L"bkground"), L"3");
}

// On every screen, the square one too: the portrait and landscape templates in both languages.
class ScreenDialogsCategoryName : public MarkDialogTest {};

// The window text alone cannot decide this, as it keeps the ampersand even when the control draws
// it as an underline. The test therefore measures how far the drawn letters reach.
TEST_F(ScreenDialogsCategoryName, ANameWithAnAmpersandShowsAsWritten) {
    // labelsmith takes any name: an ampersand there is a letter of the name, not a mnemonic.
    for (const wchar_t* uilang : {L"2", L"1"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(uilang)));
        storeItemText(L"uilang", uilang);
        g_settings.uilang = uilang[0] - L'0';
        storeCategoryName(4, L"R&D");
        std::wstring label;
        int shownRight = 0, written = 0, prefixed = 0;
        EXPECT_TRUE(run(40083, {act([&](HWND d) {
                                    HWND name = GetDlgItem(d, IDC_CAT_NAME);
                                    // Paints the dialog and all its controls at once, so the label
                                    // is on the screen before its pixels are read.
                                    RedrawWindow(d, nullptr, nullptr,
                                                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW |
                                                     RDW_ALLCHILDREN);
                                    label = windowText(name);
                                    written = textWidth(name, L"R&D");
                                    prefixed = textWidth(name, L"RD");
                                    // Twice the text's width leaves empty columns behind it, and
                                    // inkRight takes its background from the last of them.
                                    shownRight = inkRight(name, 2 * written);
                                }),
                                okStep()}));
        EXPECT_EQ(label, L"R&D");
        // If both widths were equal, no edge could tell the two ways of drawing apart.
        ASSERT_GT(written, prefixed);
        // "R&D" drawn as written ends near its full width; read as a mnemonic it would end
        // after "RD".
        EXPECT_GT(shownRight, (written + prefixed) / 2) << written << " " << prefixed;
        // Two columns are allowed for letters that reach slightly past their measured width.
        EXPECT_LE(shownRight, written + 2);
    }
}

// Each case fills the registry, opens the dialog, compares the controls with the stored values,
// makes its clicks and checks what OK saved. Values that match no choice must leave all the
// buttons of their group unchecked and survive the save.
TEST_F(MarkDialogTest, TheAppointmentAndPastDayDialogsOpenFromTheStoredValuesAndStoreTheChoices) {
    struct Case {
        const char* what;
        int command;
        // A plain function pointer, so the lambdas given for it cannot capture anything. They work
        // through the registry alone.
        void (*before)();
        std::vector<int> opensChecked;
        std::vector<int> opensUnchecked;
        // Clicked in this order, after the opening state was checked. An empty list tests what OK
        // alone saves.
        std::vector<int> clicks;
        void (*after)();
    };
    const Case cases[] = {
        {"link 11 opens with 何もしない and stores 12",
         40089,
         [] {
             storeItemText(L"link", L"11");
             storeItemNumber(L"appointday", 1);
             storeItemNumber(L"appyearformat", 2);
         },
         {IDC_APP_TAP_NOTHING, IDC_APP_MARK_DAYS, IDC_APP_FORMAT_YMD},
         {IDC_APP_TAP_SHOWS, IDC_APP_TAP_OPENS},
         {},
         [] {
             // No click was made, so the 12 comes from OK storing the choice that the dialog
             // opened with.
             EXPECT_EQ(storedItemText(L"link"), L"12");
             EXPECT_EQ(storedItemNumber(L"appointday"), 1u);
             EXPECT_EQ(storedItemNumber(L"appyearformat"), 2u);
         }},
        {"予定を表示 stores 11",
         40089,
         [] { storeItemText(L"link", L"10"); },
         {IDC_APP_TAP_OPENS},
         {IDC_APP_MARK_DAYS},
         {IDC_APP_TAP_SHOWS, IDC_APP_MARK_DAYS, IDC_APP_FORMAT_MDY},
         [] {
             EXPECT_EQ(storedItemText(L"link"), L"11");
             // Nothing was stored for this box, so it opened unchecked and one click turned it on.
             EXPECT_EQ(storedItemNumber(L"appointday"), 1u);
             EXPECT_EQ(storedItemNumber(L"appyearformat"), 3u);
         }},
        {"format 0 opens with none and is kept",
         40089,
         [] { storeItemNumber(L"appyearformat", 0); },
         {},
         {IDC_APP_FORMAT_DMY, IDC_APP_FORMAT_YMD, IDC_APP_FORMAT_MDY},
         {},
         [] { EXPECT_EQ(storedItemNumber(L"appyearformat"), 0u); }},
        {"past days: the mark and a pen size",
         40093,
         [] {
             storeItemNumber(L"pastdaymark", 1);
             storeItemNumber(L"pastdaypsize", 3);
         },
         {IDC_PAST_MARK, IDC_PAST_PEN_3},
         {IDC_PAST_PEN_1},
         {IDC_PAST_MARK, IDC_PAST_PEN_2},
         [] {
             EXPECT_EQ(storedItemNumber(L"pastdaymark"), 0u);
             EXPECT_EQ(storedItemNumber(L"pastdaypsize"), 2u);
         }},
        {"past days: pen size 0 opens with none and is kept",
         40093,
         [] { storeItemNumber(L"pastdaypsize", 0); },
         {},
         {IDC_PAST_MARK, IDC_PAST_PEN_1, IDC_PAST_PEN_2, IDC_PAST_PEN_3},
         {IDC_PAST_MARK},
         [] {
             // The mark changes with its click while the pen size keeps its 0, so saving one does
             // not force a choice on the other.
             EXPECT_EQ(storedItemNumber(L"pastdaymark"), 1u);
             EXPECT_EQ(storedItemNumber(L"pastdaypsize"), 0u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deleteItemKey();
        g_settings = Settings{}; // what the registry lacks, memory would otherwise keep
        c.before();
        std::wstring title;
        EXPECT_TRUE(run(c.command, {act([&](HWND d) {
                                        for (int id : c.opensChecked) {
                                            // Checked before the clicks below, which would change
                                            // the state the dialog opened with.
                                            EXPECT_TRUE(controlChecked(d, id)) << id;
                                        }
                                        for (int id : c.opensUnchecked) {
                                            EXPECT_FALSE(controlChecked(d, id)) << id;
                                        }
                                        title = windowText(GetDlgItem(d, IDC_PAST_TITLE));
                                        for (int id : c.clicks) {
                                            clickControl(d, id);
                                        }
                                    }),
                                    okStep()}));
        c.after();
        // The title is compared only for the past-day dialog, which this command opens.
        if (c.command == 40093) {
            EXPECT_EQ(title, L"過ぎた日の表示設定");
        }
    }
}

// The numeric fields: what opens, what typing does, what OK saves.
struct FieldCase {
    const char* what;
    int command;
    int edit;
    const wchar_t* name;
    // In the registry before the dialog opens; it may lie outside what the field accepts.
    DWORD stored;
    // Changes the field as a user would. An empty function leaves the work to opening and OK,
    // which can already alter the stored number, as 5000 becomes 3000.
    void (*edits)(HWND dialog, int edit);
    DWORD saved;
};

// A field takes over a number while its text is valid and keeps the last valid one otherwise. OK
// saves that number, not the text on show, so a cleared box still saves 25.
TEST_F(MarkDialogTest, NumericFieldsFollowValidTextAndKeepTheLastNumberOtherwise) {
    const FieldCase cases[] = {
        {"5000 opens as 3000 and saves 3000", 40095, IDC_POS_XV, L"caledispxv", 5000,
         [](HWND, int) {}, 3000},
        {"40000 opens as 0", 40095, IDC_POS_YH, L"caledispyh", 40000, [](HWND, int) {}, 0},
        {"a cleared field keeps the last number", 40095, IDC_POS_YV, L"caledispyv", 25,
         [](HWND d, int e) { replaceText(d, e, L""); }, 25},
        {"keys typed one by one: the number as it grows", 40095, IDC_POS_XH, L"caledispxh", 5,
         [](HWND d, int e) {
             // Cleared first because the keys are added at the end: without this the 5 would stay
             // and the text would grow to 5123.
             replaceText(d, e, L"");
             typeKeys(d, e, L"123");
         },
         123},
        {"4000 at once keeps the previous value", 40098, IDC_APPPOS_XV, L"yoteidispxv", 60,
         [](HWND d, int e) { replaceText(d, e, L"4000"); }, 60},
        {"letters where any text is taken keep the previous value", 40098, IDC_APPPOS_YH,
         L"yoteidispyh", 61, [](HWND d, int e) { typeKeys(d, e, L"ab"); }, 61},
        {"a digits-only field takes no letters", 40098, IDC_APPPOS_YV, L"yoteidispyv", 62,
         [](HWND d, int e) { typeKeys(d, e, L"x9"); }, 629},
        {"the arrow key steps the number", 40098, IDC_APPPOS_XH, L"yoteidispxh", 70,
         [](HWND d, int e) {
             // The key goes to the edit box, not to the up-down control. With UDS_ARROWKEYS the
             // up-down control handles the arrow keys of its buddy and steps the number from 70 to
             // 71.
             SendMessageW(GetDlgItem(d, e), WM_KEYDOWN, VK_UP, 1);
             SendMessageW(GetDlgItem(d, e), WM_KEYUP, VK_UP, 1);
         },
         71},
        {"the height follows the field", 40100, IDC_HEIGHT_VALUE, L"heightvalue", 100,
         [](HWND d, int e) { replaceText(d, e, L"2500"); }, 2500},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        deleteItemKey();
        g_settings = Settings{}; // what the registry lacks, memory would otherwise keep
        storeItemNumber(c.name, c.stored);
        // The case is captured by reference, which holds because run() returns only after the
        // dialog has been driven to its end.
        EXPECT_TRUE(run(c.command, {act([&](HWND d) { c.edits(d, c.edit); }), okStep()}));
        EXPECT_EQ(storedItemNumber(c.name), c.saved);
    }
}

// The X field is saved even while the left alignment is chosen, and changing it does not switch
// the alignment.
TEST_F(MarkDialogTest, AChangedXWithLeftChosenIsSavedAndTheAlignmentStays) {
    storeItemText(L"aligntype", L"1");
    // No vertical choice stands for 7, so the checks in the dialog find the buttons unchecked, and
    // OK must write the 7 back.
    storeItemText(L"aligntypey", L"7");
    storeItemNumber(L"caledispxv", 30);
    EXPECT_TRUE(run(40095, {act([](HWND d) {
                                EXPECT_TRUE(controlChecked(d, IDC_POS_LEFT));
                                EXPECT_FALSE(controlChecked(d, IDC_POS_TOP));
                                EXPECT_FALSE(controlChecked(d, IDC_POS_CUSTOM_Y));
                                replaceText(d, IDC_POS_XV, L"45");
                            }),
                            okStep()}));
    EXPECT_EQ(storedItemNumber(L"caledispxv"), 45u);
    EXPECT_EQ(storedItemText(L"aligntype"), L"1");
    EXPECT_EQ(storedItemText(L"aligntypey"), L"7");
}

// Uses two dialogs in a row: the first leaves the unknown type alone, the second chooses a custom
// height, which the next query must hand to the host.
TEST_F(MarkDialogTest, TheHeightDialogKeepsAnUnknownTypeAndACustomHeightReachesTheHost) {
    storeItemText(L"heighttype", L"0");
    EXPECT_TRUE(run(40100, {act([](HWND d) {
                                EXPECT_FALSE(controlChecked(d, IDC_HEIGHT_DEFAULT));
                                EXPECT_FALSE(controlChecked(d, IDC_HEIGHT_CUSTOM));
                            }),
                            okStep()}));
    EXPECT_EQ(storedItemText(L"heighttype"), L"0");
    // Lets the host ask once between the two dialogs, so the later answer follows a query made
    // before the custom height was chosen.
    queryItemRefresh(item);
    EXPECT_TRUE(run(40100, {act([](HWND d) {
                                clickControl(d, IDC_HEIGHT_CUSTOM);
                                replaceText(d, IDC_HEIGHT_VALUE, L"150");
                            }),
                            okStep()}));
    EXPECT_EQ(storedItemText(L"heighttype"), L"2");
    // The query fills in the list item, so it has to come before the height is read from it.
    EXPECT_EQ(queryItemRefresh(item), TRUE);
    EXPECT_EQ(item.listItem.cyp, 150u);
}

} // namespace

namespace {

// On every screen, in the template that opens there: each numeric field's edit box takes digits
// only where its row says so, and its up-down control has the edit box as buddy, the range 0 to
// 3000 and writes its position into the box with thousands separators.
TEST(ScreenNumericFields, EachFieldIsAnEditBoxWithItsUpDownControl) {
    // This is a plain test without the fixture, so it opens its item here and closes it at the
    // end.
    DialogItem item;
    ASSERT_TRUE(openDialogItem(item));
    // The fields come from the dialog table itself, so a field added to a row is checked without a
    // change here.
    for (const OptionsDialog& row : kOptionsDialogs) {
        if (row.fields.empty()) {
            continue;
        }
        // Opens each row through its first command only.
        SCOPED_TRACE(row.commands[0]);
        EXPECT_TRUE(driveDialog(item.window, row.commands[0], [&](HWND dialog) {
            for (const NumericField& field : row.fields) {
                SCOPED_TRACE(field.edit);
                HWND edit = GetDlgItem(dialog, field.edit);
                HWND upDown = GetDlgItem(dialog, field.upDown);
                ASSERT_NE(edit, nullptr);
                ASSERT_NE(upDown, nullptr);
                EXPECT_EQ((GetWindowLongW(edit, GWL_STYLE) & ES_NUMBER) != 0, field.digitsOnly);
                const LONG style = GetWindowLongW(upDown, GWL_STYLE);
                constexpr LONG kWanted = UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT;
                // The mask also holds UDS_NOTHOUSANDS, which kWanted lacks. The result equals
                // kWanted only if the three wanted styles are set and that one is not.
                EXPECT_EQ(style & (kWanted | UDS_NOTHOUSANDS), kWanted);
                EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(upDown, UDM_GETBUDDY, 0, 0)), edit);
                // Both start outside the expected range, so a control that does not answer fails
                // the checks.
                int lowest = -1, highest = -1;
                SendMessageW(upDown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lowest),
                             reinterpret_cast<LPARAM>(&highest));
                EXPECT_EQ(lowest, 0);
                EXPECT_EQ(highest, 3000);
                // The control sits at the right edge of its box.
                RECT box{}, arrows{};
                // Both rectangles are in screen coordinates, so their edges can be compared
                // directly.
                GetWindowRect(edit, &box);
                GetWindowRect(upDown, &arrows);
                // UDS_ALIGNRIGHT narrows the edit box to make room for the arrows, so they begin
                // where the box now ends. Two pixels are allowed for borders.
                EXPECT_LE(std::abs(arrows.left - box.right), 2);
            }
            // Closes the dialog, so that the loop can open the next row's.
            pressOk(dialog);
        }));
    }
    closeDialogItem(item);
}

} // namespace
