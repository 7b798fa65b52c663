// The options dialogs' table and the decisions taken from it: which template opens, which radio
// and check box show checked for what the registry holds, what OK collects and the save writes,
// and what a colour pick stores and saves.
#include "dialogs/colour_targets.h"
#include "dialogs/dialog_table.h"
#include "settings/registry_memory.h"
#include "settings/settings.h"

#include "stored_bytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <string>

namespace {

// Each test drives the dialog logic against an in-memory registry. A case stores raw values, open
// loads the dialog's group into settings and returns the fill steps, confirm collects a set of
// checked controls into settings and saves the group, and stored reads back the bytes. Settings
// and registry are separate states: a value put in the registry after a load stays unseen until
// the next open, and a change made in settings reaches the registry at the next save.
class DialogTable : public ::testing::Test {
  protected:
    void SetUp() override { memoryRegistryReset(); }
    void TearDown() override {
        // The count is taken before the reset, so a key that the code under test left open fails
        // the test that opened it.
        EXPECT_EQ(memoryOpenKeyCount(), 0);
        memoryRegistryReset();
    }

    void storeText(const char16_t* name, std::u16string_view text) {
        store(kItemKeyPath, name, kRegSz, utf16(text));
    }
    // A missing value comes back as nullopt, so comparing it with expected bytes fails cleanly
    // instead of following a null pointer. The registry type is dropped: a text and a number are
    // told apart by their bytes alone.
    std::optional<Bytes> stored(const char16_t* name) {
        const MemoryValue* value = memoryValue(kItemKeyPath, name);
        return value != nullptr ? std::optional<Bytes>(value->bytes) : std::nullopt;
    }
    // The dialog opens: its group is loaded, then the steps that fill it.
    std::vector<FillStep> open(const OptionsDialog& dialog, int32_t category = 0) {
        // The steps are worked out from settings, so the load has to come first. usesGroup is not
        // consulted here, which suits the tests below because they open only dialogs whose row has
        // it set.
        loadSettingsGroup(settings, dialog.group);
        return dialogFillSteps(dialog, settings, category);
    }
    // OK with exactly these controls checked, then the group's save.
    void confirm(const OptionsDialog& dialog, std::set<uint16_t> checked, int32_t category = 0) {
        // Controls missing from the set answer as unchecked, so an empty set means OK with no
        // radio chosen and each box off. Nothing is loaded again here: the collected choices land
        // on whatever settings holds from the last open or from a direct change by the test.
        collectDialog(dialog, settings, category,
                      [&](uint16_t control) { return checked.count(control) != 0; });
        // The save writes the whole group, including values the dialog did not touch. Several
        // tests rely on this when they read a value that they had not stored themselves.
        saveSettingsGroup(settings, dialog.group);
    }

    Settings settings;
};

const OptionsDialog& dialogOf(uint32_t command) {
    const OptionsDialog* dialog = findOptionsDialog(command);
    // A fatal assertion cannot be used in a function that returns a value, so a missing row is
    // recorded as a failure and the first row of the table stands in to keep the returned
    // reference valid.
    EXPECT_NE(dialog, nullptr) << command;
    return dialog != nullptr ? *dialog : kOptionsDialogs[0];
}

// The radio the opening call checks over the range first..last, or nullopt without that call.
std::optional<uint16_t> radioChecked(const std::vector<FillStep>& steps, uint16_t first,
                                     uint16_t last) {
    for (const FillStep& step : steps) {
        // Both ends must match, because one dialog can hold several radio groups. The result may
        // be 0, meaning that the call was made but checks no radio; that differs from nullopt,
        // where no call over this range exists.
        if (step.kind == FillKind::CheckRadios && step.first == first && step.last == last) {
            return step.control;
        }
    }
    return std::nullopt;
}

// The check the opening gives a box, or nullopt when it gets none.
std::optional<bool> boxChecked(const std::vector<FillStep>& steps, uint16_t control) {
    // The three results matter: true and false both mean that the opening sets the box explicitly,
    // while nullopt means that it leaves the box alone. The past-day test depends on that
    // difference.
    for (const FillStep& step : steps) {
        if (step.kind == FillKind::SetCheck && step.control == control) {
            return step.checked;
        }
    }
    return std::nullopt;
}

TEST(DialogRows, EveryCommandReachesItsRowWithItsTemplatesGroupAndOkButton) {
    struct Row {
        uint16_t command;
        uint16_t portrait, landscape;
        bool usesGroup;
        SettingsGroup group;
        uint16_t ok;
    };
    using G = SettingsGroup;
    // The six category rows share one template pair, group and OK button, since a single dialog
    // serves them all. In the 40016 row the group is a filler that the loop skips, as usesGroup is
    // false there.
    const Row rows[] = {
        {40051, 111, 529, true, G::Main, 1035},
        {40055, 112, 513, true, G::Main, 1035},
        {40046, 113, 514, true, G::Main, 1035},
        {40054, 501, 509, true, G::Main, 1035},
        {40102, 531, 532, true, G::Main, 1035},
        {40016, 503, 508, false, G::Main, 1035},
        {40053, 502, 516, true, G::Main, 1041},
        {40077, 505, 512, true, G::Category, 1041},
        {40079, 505, 512, true, G::Category, 1041},
        {40081, 505, 512, true, G::Category, 1041},
        {40083, 505, 512, true, G::Category, 1041},
        {40085, 505, 512, true, G::Category, 1041},
        {40087, 505, 512, true, G::Category, 1041},
        {40089, 506, 527, true, G::Appointment, 1041},
        {40093, 507, 515, true, G::PastDay, 1041},
        {40095, 518, 528, true, G::Position, 1035},
        {40098, 520, 526, true, G::AppointmentPosition, 1041},
        {40100, 522, 523, true, G::Height, 1035},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        const OptionsDialog* dialog = findOptionsDialog(row.command);
        ASSERT_NE(dialog, nullptr);
        // The choice rests on comparing width with height and not on size: 240 by 320 and 480 by
        // 640 both give the portrait template. A square screen such as 240 by 240 counts as
        // landscape.
        EXPECT_EQ(dialogTemplate(*dialog, 240, 320), row.portrait);
        EXPECT_EQ(dialogTemplate(*dialog, 480, 640), row.portrait);
        EXPECT_EQ(dialogTemplate(*dialog, 320, 240), row.landscape);
        EXPECT_EQ(dialogTemplate(*dialog, 640, 480), row.landscape);
        EXPECT_EQ(dialogTemplate(*dialog, 240, 240), row.landscape);
        EXPECT_EQ(dialog->usesGroup, row.usesGroup);
        if (row.usesGroup) {
            EXPECT_EQ(dialog->group, row.group);
        }
        EXPECT_EQ(dialog->okButton, row.ok);
    }
    // These must find nothing. 40078 lies between the category commands 40077 and 40079, so the
    // lookup has to match listed commands and not a range from first to last.
    for (uint32_t other : {0u, 40042u, 40069u, 40070u, 40078u, 40101u, 40103u}) {
        EXPECT_EQ(findOptionsDialog(other), nullptr) << other;
    }
    // The category commands name categories 1 to 6 in order.
    const OptionsDialog& category = dialogOf(40077);
    ASSERT_EQ(category.commands.size(), 6u);
    // A command's index plus one is its category: index 2 holds 40081 for category 3, and index 5
    // holds 40087 for category 6. Reordering the list would make a menu entry edit another
    // category.
    EXPECT_EQ(category.commands[2], 40081);
    EXPECT_EQ(category.commands[5], 40087);
}

// Stored text, the radio the dialog opens with, and the value it stores after OK with a radio
// chosen (0: none).
struct RadioCase {
    uint16_t command;
    const char16_t* name;
    const char16_t* storedText; // null: a REG_DWORD of storedNumber
    uint32_t storedNumber;
    uint16_t first, last;
    uint16_t opensWith; // 0: no radio checked
    uint16_t choose;    // 0: OK without a choice
    Bytes saved;
};

TEST_F(DialogTable, RadiosOpenForTheStoredValueAndOkStoresTheChosenOne) {
    // The radios map to values in different ways. For fonts, 1009 to 1012 stand for 5 to 8, so a
    // stored 7 opens on 1011 and choosing 1012 saves 8. For the scheduler, 1097, 1098 and 1100
    // stand for 2, 3 and 4, and a stored 9 matches none of them, so no radio is checked until one
    // is chosen.
    const RadioCase cases[] = {
        // Months: 5 has no radio; OK without a choice keeps 5, which saves as "1".
        {40051, u"nummondisp", u"5", 0, 1002, 1004, 0, 0, utf16(u"1")},
        {40051, u"nummondisp", u"2", 0, 1002, 1004, 1003, 0, utf16(u"2")},
        {40051, u"nummondisp", u"1", 0, 1002, 1004, 1002, 1004, utf16(u"3")},
        {40051, u"fonts", u"7", 0, 1009, 1012, 1011, 1012, utf16(u"8")},
        {40051, u"fonts", u"9", 0, 1009, 1012, 1009, 1010, utf16(u"6")}, // "9" keeps 5
        // Holidays: every value but 1, 2, 4, 5, 6 opens with "祝日表示無し".
        {40055, u"hdcountry", u"3", 0, 1032, 1038, 1034, 1033, utf16(u"2")},
        // A stored "7" or "0" leaves the setting as it was (2).
        {40055, u"hdcountry", u"7", 0, 1032, 1038, 1033, 0, utf16(u"2")},
        {40055, u"hdcountry", u"0", 0, 1032, 1038, 1033, 1038, utf16(u"6")},
        {40055, u"hdcountry", u"4", 0, 1032, 1038, 1036, 1032, utf16(u"1")},
        {40055, u"uilang", u"3", 0, 1000, 1002, 1002, 1000, utf16(u"1")},
        {40055, u"uilang", u"9", 0, 1000, 1002, 1000, 1001, utf16(u"2")},
        // Day background: "背景を■にする" (1015) stands for the square, stored as 3.
        {40054, u"bkground", u"3", 0, 1013, 1016, 1015, 1014, utf16(u"2")},
        {40054, u"bkground", u"2", 0, 1013, 1016, 1014, 1015, utf16(u"3")},
        {40054, u"bkground", u"1", 0, 1013, 1016, 1013, 1016, utf16(u"4")},
        // Linked scheduler: 0 opens with none and is written back unchanged.
        {40102, u"yoteihyotype", nullptr, 0, 1034, 1100, 0, 0, dword(0)},
        {40102, u"yoteihyotype", nullptr, 4, 1034, 1100, 1100, 1097, dword(2)},
        {40102, u"yoteihyotype", nullptr, 9, 1034, 1100, 0, 1098, dword(3)},
    };
    for (const RadioCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.command << " stored " << c.storedNumber << " choose " << c.choose);
        memoryRegistryReset();
        // A stored value that the load rejects leaves the setting as it was, so the defaults must
        // be restored for each case. Without this, the fonts case storing 9 would start from the 8
        // chosen in the case before it and open on 1012 instead of 1009.
        settings = Settings{};
        if (c.storedText != nullptr) {
            storeText(c.name, c.storedText);
        } else {
            store(kItemKeyPath, c.name, kRegDword, dword(c.storedNumber));
        }
        const OptionsDialog& dialog = dialogOf(c.command);
        // An expected 0 still requires the radio call to be present with control 0; a dialog that
        // made no call over the range would return nullopt and fail.
        EXPECT_EQ(radioChecked(open(dialog), c.first, c.last), c.opensWith);
        confirm(dialog, c.choose != 0 ? std::set<uint16_t>{c.choose} : std::set<uint16_t>{});
        EXPECT_EQ(stored(c.name), c.saved);
    }
}

// The two lookups are checked as inverses of each other: radio to value for OK, and value to radio
// for opening. The fallback -7 belongs to no radio, so getting it back proves that no entry
// matched.
TEST_F(DialogTable, EachRadioOfAGroupGivesItsOwnValue) {
    struct Choice {
        uint16_t command;
        size_t group;
        uint16_t radio;
        int32_t value;
    };
    // Values do not follow the order of the control numbers: in the category dialog 1045 gives 2
    // and 1046 gives 1. Numbers are also reused between dialogs, as 1034 gives 3 among the
    // holidays but 10 among the tap actions, so a radio has meaning only together with its command
    // and group.
    const Choice choices[] = {
        {40055, 1, 1032, 1},
        {40055, 1, 1033, 2},
        {40055, 1, 1036, 4},
        {40055, 1, 1037, 5},
        {40055, 1, 1038, 6},
        {40055, 1, 1034, 3},
        {40054, 0, 1013, DayShapeCircle},
        {40054, 0, 1014, DayShapeRoundedSquare},
        {40054, 0, 1015, DayShapeSquare},
        {40054, 0, 1016, DayShapeBrush},
        {40077, 0, 1044, 0},
        {40077, 0, 1045, 2},
        {40077, 0, 1046, 1},
        {40077, 0, 1047, 3},
        {40089, 0, 1034, 10},
        {40089, 0, 1066, 11},
        {40089, 0, 1072, 12},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.radio);
        const RadioGroup& group = dialogOf(c.command).radios[c.group];
        EXPECT_EQ(valueOfCheckedRadio(group, c.radio, -7), c.value);
        EXPECT_EQ(radioForValue(group, c.value), c.radio);
        // A control outside the group (or none) keeps the value.
        EXPECT_EQ(valueOfCheckedRadio(group, 0, -7), -7);
        // 1035 lies inside the holiday range 1032 to 1038 but is that dialog's OK button, so
        // belonging to a group must be decided by its entries and not by its first and last
        // number.
        EXPECT_EQ(valueOfCheckedRadio(group, 1035, -7), -7);
    }
    // Every holiday value in memory without a radio of its own opens with "祝日表示無し".
    const RadioGroup& holidays = dialogOf(40055).radios[1];
    for (int32_t value : {3, 7, 0, -1, 12}) {
        EXPECT_EQ(radioForValue(holidays, value), 1034) << value;
    }
    // Groups without a fallback radio answer 0 for an unknown value, where the holiday group
    // answers 1034.
    EXPECT_EQ(radioForValue(dialogOf(40051).radios[0], 5), 0);
    EXPECT_EQ(radioForValue(dialogOf(40102).radios[0], 0), 0);
}

// One box covers a setting with three values. Checked stands for 10 alone, and unchecked saves 12,
// so pressing OK with the box off turns a stored 11 into 12: opening this dialog and confirming it
// does not preserve 11.
TEST_F(DialogTable, TheLinkBoxShowsTenAndStoresTenOrTwelve) {
    const OptionsDialog& misc = dialogOf(40046);
    struct Case {
        const char16_t* stored;
        bool opensChecked;
        bool check;
        const char16_t* saved;
    };
    const Case cases[] = {
        {u"10", true, true, u"10"},  {u"10", true, false, u"12"},  {u"11", false, false, u"12"},
        {u"11", false, true, u"10"}, {u"12", false, false, u"12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stored 1" << static_cast<char>(c.stored[1]) << " check " << c.check);
        memoryRegistryReset();
        storeText(u"link", c.stored);
        EXPECT_EQ(boxChecked(open(misc), 1009), c.opensChecked);
        confirm(misc, c.check ? std::set<uint16_t>{1009} : std::set<uint16_t>{});
        EXPECT_EQ(stored(u"link"), utf16(c.saved));
    }
}

TEST_F(DialogTable, SwitchBoxesFollowTheirSwitches) {
    // Switches are stored as text, 10 for on and 11 for off. So smonday opens box 1013 checked and
    // startlastm opens box 1014 unchecked, and the OK below reverses both.
    storeText(u"smonday", u"10");
    storeText(u"startlastm", u"11");
    storeText(u"realvga", u"10");
    const OptionsDialog& misc = dialogOf(40046);
    const std::vector<FillStep> steps = open(misc);
    EXPECT_EQ(boxChecked(steps, 1013), true);
    EXPECT_EQ(boxChecked(steps, 1014), false);
    EXPECT_EQ(boxChecked(steps, 1010), false);
    EXPECT_EQ(boxChecked(steps, 1012), true);
    // OK turns exactly the checked ones on.
    confirm(misc, {1014, 1011});
    EXPECT_EQ(stored(u"smonday"), utf16(u"11"));
    EXPECT_EQ(stored(u"startlastm"), utf16(u"10"));
    // Nothing was stored under this name before; it appears because the save writes the full
    // group, with the value taken from box 1011.
    EXPECT_EQ(stored(u"jiconoff"), utf16(u"10"));
    EXPECT_EQ(stored(u"realvga"), utf16(u"11"));

    const OptionsDialog& background = dialogOf(40054);
    storeText(u"bkoffho", u"10");
    // The text was stored after the last load, so settings does not know it yet; the load inside
    // open brings it in before the boxes are worked out.
    EXPECT_EQ(boxChecked(open(background), 1011), true);
    confirm(background, {1010});
    EXPECT_EQ(stored(u"bkoffwe"), utf16(u"10"));
    EXPECT_EQ(stored(u"bkoffho"), utf16(u"11"));
}

TEST_F(DialogTable, RadioCallsComeBeforeTheCheckBoxesTheyMayCover) {
    // The appointment dialog's tap radios span 1034-1072, which holds its check box 1054.
    store(kItemKeyPath, u"appointday", kRegDword, dword(1));
    const std::vector<FillStep> steps = open(dialogOf(40089));
    ASSERT_FALSE(steps.empty());
    // The index starts at 0, which would look the same as a radio call in the first step. The last
    // assertion of this test therefore confirms separately that a call over 1034 to 1072 was made.
    size_t lastRadioCall = 0;
    // The step count serves as the mark for a box that was not found. It is one past the end, so
    // the assertion below must stop the test before steps is indexed with it.
    size_t markBox = steps.size();
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].kind == FillKind::CheckRadios) {
            lastRadioCall = i;
        } else if (steps[i].control == 1054) {
            markBox = i;
        }
    }
    ASSERT_LT(markBox, steps.size());
    // A radio call acts on a whole range of control numbers, so one made after the box was set
    // could take its check away again. Comparing with the last such call covers each radio group
    // of the dialog.
    EXPECT_GT(markBox, lastRadioCall);
    EXPECT_TRUE(steps[markBox].checked);
    EXPECT_TRUE(radioChecked(steps, 1034, 1072).has_value());
}

TEST_F(DialogTable, ThePastDayMarkIsOnlyEverSetAtOpening) {
    const OptionsDialog& past = dialogOf(40093);
    store(kItemKeyPath, u"pastdaymark", kRegDword, dword(0));
    // A stored 0 must yield no step at all for the box, which is why nullopt is expected here and
    // not false. A stored 5 shows that values other than 1 also count as on.
    EXPECT_EQ(boxChecked(open(past), 1057), std::nullopt);
    store(kItemKeyPath, u"pastdaymark", kRegDword, dword(5));
    EXPECT_EQ(boxChecked(open(past), 1057), true);
    // OK stores the box as 1 or 0.
    confirm(past, {});
    EXPECT_EQ(stored(u"pastdaymark"), dword(0));
    // This second OK follows without another open and works on the settings left by the first one,
    // so the box alone decides the result; the 5 that was loaded earlier does not come back.
    confirm(past, {1057});
    EXPECT_EQ(stored(u"pastdaymark"), dword(1));
}

TEST_F(DialogTable, TheCategoryDialogEditsTheCategoryOfItsCommand) {
    // Six commands lead to this same dialog, so the row found cannot tell which category is meant.
    // The number 3 is passed alongside it to both open and confirm, and the two must agree.
    const OptionsDialog& dialog = dialogOf(40081);
    store(kItemKeyPath, u"cday3bkshape", kRegDword, dword(2));
    store(kItemKeyPath, u"cday3offbkcolor", kRegDword, dword(1));
    // Category 1 gets a shape different from that of category 3, so that reading or writing the
    // wrong category shows up. It also supplies the answer for the out-of-range number at the end.
    store(kItemKeyPath, u"cday1bkshape", kRegDword, dword(3));
    const std::vector<FillStep> steps = open(dialog, 3);
    EXPECT_EQ(radioChecked(steps, 1044, 1047), 1045);
    EXPECT_EQ(boxChecked(steps, 1048), true);
    EXPECT_EQ(boxChecked(steps, 1052), false);
    confirm(dialog, {1046, 1053}, 3);
    EXPECT_EQ(stored(u"cday3bkshape"), dword(1));
    EXPECT_EQ(stored(u"cday3offbkcolor"), dword(0));
    EXPECT_EQ(stored(u"cday3showinmenu"), dword(1));
    // Category 1 keeps its 3 although the save covers the shared group, because the load had
    // brought that value into settings first.
    EXPECT_EQ(stored(u"cday1bkshape"), dword(3));
    // A category number outside 1-6 stands for category 1 rather than reaching past the six.
    EXPECT_EQ(radioChecked(dialogFillSteps(dialog, settings, 9), 1044, 1047), 1047);
}

struct PickCase {
    int32_t code;
    std::vector<const char16_t*> written; // the values that take the colour
    const char16_t* flag;                 // the use-theme flag turned off, or null
    SettingsGroup group;                  // the group saved at once
};

TEST_F(DialogTable, APickStoresItsTargetAndSavesItsGroupAtOnce) {
    using G = SettingsGroup;
    // Codes 1 to 10 write the colour under two names and turn one theme flag off. The codes from
    // 100 up write a single value and have no flag; for 100 and 101 the category passed to the
    // pick, here 4, selects the name.
    const PickCase cases[] = {
        {1, {u"wdclrd", u"wdclrnd"}, u"usdfclrwd", G::Main},
        {2, {u"tdclrd", u"tdclrnd"}, u"usdfclrtd", G::Main},
        {3, {u"stclrd", u"stclrnd"}, u"usdfclrst", G::Main},
        {4, {u"suclrd", u"suclrnd"}, u"usdfclrsu", G::Main},
        {5, {u"hlclrd", u"hlclrnd"}, u"usdfclrhl", G::Main},
        {6, {u"tdbkclrd", u"tdbkclrnd"}, u"usdfclrtdbg", G::Main},
        {7, {u"stbkclrd", u"stbkclrnd"}, u"usdfclrstbg", G::Main},
        {8, {u"subkclrd", u"subkclrnd"}, u"usdfclrsubg", G::Main},
        {9, {u"hlbkclrd", u"hlbkclrnd"}, u"usdfclrhlbg", G::Main},
        {10, {u"hdclrd", u"hdclrnd"}, u"usdfclrhd", G::Main},
        {100, {u"cday4txclr"}, nullptr, G::Category},
        {101, {u"cday4bkclr"}, nullptr, G::Category},
        {150, {u"appointclr"}, nullptr, G::Appointment},
        {160, {u"pastdayclr"}, nullptr, G::PastDay},
        {170, {u"appheaderclr"}, nullptr, G::Appointment},
        {180, {u"appactualclr"}, nullptr, G::Appointment},
    };
    const char16_t* flags[] = {u"usdfclrhd",   u"usdfclrwd",  u"usdfclrst",   u"usdfclrsu",
                               u"usdfclrhl",   u"usdfclrtd",  u"usdfclrstbg", u"usdfclrsubg",
                               u"usdfclrhlbg", u"usdfclrtdbg"};
    // One value of each group, present after a save of that group only.
    const std::pair<SettingsGroup, const char16_t*> members[] = {
        {G::Main, u"uilang"},
        {G::Category, u"cday1bkshape"},
        {G::Appointment, u"appyearformat"},
        {G::PastDay, u"pastdaypsize"},
        {G::Position, u"aligntype"},
        {G::Height, u"heightvalue"},
        {G::AppointmentPosition, u"yoteidispxv"},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.code);
        memoryRegistryReset();
        settings = Settings{};
        ASSERT_TRUE(storePickedColour(settings, c.code, 0x123456, 4));
        for (const char16_t* name : c.written) {
            EXPECT_EQ(stored(name), dword(0x123456));
        }
        for (const char16_t* flag : flags) {
            // The flags are read only for codes that have one. The other codes save a group
            // without these flags, so after the reset no flag is present to compare.
            if (c.flag != nullptr) {
                // The flag of the picked colour must be off, saved as 11, while the other nine
                // stay on at their default, saved as 10. A pick that cleared a neighbour's flag
                // would fail here.
                const bool cleared = std::u16string_view(flag) == c.flag;
                EXPECT_EQ(stored(flag), utf16(cleared ? u"11" : u"10"));
            }
        }
        for (const auto& [group, member] : members) {
            // Because the registry was emptied at the start of the case, the presence of a group's
            // sample value shows that the group was saved, and its absence shows that it was not.
            EXPECT_EQ(stored(member).has_value(), group == c.group);
        }
        // The picker starts from the colour now stored, in either set.
        EXPECT_EQ(targetColour(settings, c.code, true, 4), 0x123456u);
        EXPECT_EQ(targetColour(settings, c.code, false, 4), 0x123456u);
    }
    memoryRegistryReset();
    // 0 and 11 sit just outside the codes 1 to 10. A rejected code must return false before
    // anything is saved, so not even the item's key may exist afterwards.
    EXPECT_FALSE(storePickedColour(settings, 11, 0x123456, 1));
    EXPECT_FALSE(storePickedColour(settings, 0, 0x123456, 1));
    EXPECT_FALSE(memoryKeyExists(kItemKeyPath));
    EXPECT_EQ(targetColour(settings, 99, true, 1), 0u);
}

TEST_F(DialogTable, SwatchesShowTheSetInUse) {
    settings.wdclrd = 0x000011;
    settings.wdclrnd = 0x002200;
    settings.stbkclrd = 0x330000;
    settings.stbkclrnd = 0x440000;
    // The array counts from 0 and the category argument from 1: this entry is category 2 and the
    // next line sets category 1.
    settings.categories[1].txclr = 0x55;
    settings.categories[0].txclr = 0x66;
    EXPECT_EQ(targetColour(settings, 1, true, 0), 0x000011u);
    EXPECT_EQ(targetColour(settings, 1, false, 0), 0x002200u);
    EXPECT_EQ(targetColour(settings, 7, true, 0), 0x330000u);
    EXPECT_EQ(targetColour(settings, 7, false, 0), 0x440000u);
    EXPECT_EQ(targetColour(settings, 100, true, 2), 0x55u);
    EXPECT_EQ(targetColour(settings, 100, false, 0), 0x66u); // out of range: category 1
    // A pick writes both sets whichever is in use.
    settings.wdclrd = 0;
    // With one set cleared beforehand, both must hold the new colour after the pick. Only the flag
    // of the picked colour goes off; the neighbouring one checked last stays on.
    ASSERT_TRUE(storePickedColour(settings, 1, 0x0A0B0C, 0));
    EXPECT_EQ(settings.wdclrd, 0x0A0B0Cu);
    EXPECT_EQ(settings.wdclrnd, 0x0A0B0Cu);
    EXPECT_FALSE(settings.usdfclrwd);
    EXPECT_TRUE(settings.usdfclrst);
}

TEST_F(DialogTable, TheSameShapeCaptionStoresItsDayShapeInACategoryAndOneMoreInTheBackground) {
    // The radios of one caption in the category dialog and in the day background dialog.
    struct Shape {
        const char* caption;
        uint16_t categoryRadio;
        uint16_t backgroundRadio;
        uint32_t categoryValue;
        const char16_t* backgroundText;
    };
    // The background text is the category value plus one: the square is 2 in a category and 3 in
    // the background. The radio order differs as well, since the square comes before the rounded
    // square in the category dialog (1045, 1046) but after it in the background dialog (1014,
    // 1015).
    const Shape shapes[] = {
        {"背景を●にする", 1044, 1013, 0, u"1"},
        {"背景を■にする", 1045, 1015, 2, u"3"},
        {"背景を角が丸い■にする", 1046, 1014, 1, u"2"},
        {"背景をブラシにする", 1047, 1016, 3, u"4"},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.caption);
        memoryRegistryReset();
        settings = Settings{};
        const OptionsDialog& category = dialogOf(40083);
        // The returned steps are not needed; the call is made for its load, so that confirm starts
        // from what a real opening would leave in settings.
        open(category, 4);
        confirm(category, {shape.categoryRadio}, 4);
        EXPECT_EQ(stored(u"cday4bkshape"), dword(shape.categoryValue));
        const OptionsDialog& background = dialogOf(40054);
        open(background);
        confirm(background, {shape.backgroundRadio});
        EXPECT_EQ(stored(u"bkground"), utf16(shape.backgroundText));
        // Each opens again on the radio of its caption.
        EXPECT_EQ(radioChecked(open(category, 4), 1044, 1047), shape.categoryRadio);
        EXPECT_EQ(radioChecked(open(background), 1013, 1016), shape.backgroundRadio);
    }
}

TEST_F(DialogTable, TheAppointmentDialogOpensFromWhatItsGroupLoads) {
    struct Case {
        const char* what;
        const char16_t* link;
        uint32_t yearFormat;
        uint16_t tapRadio;    // checked over 1034-1072
        uint16_t formatRadio; // checked over 1094-1096 (0: none)
        std::set<uint16_t> chosen;
        const char16_t* savedLink;
        uint32_t savedFormat;
    };
    // The load already turns link 11 into 12, so OK without a choice saves 12, and 11 is saved
    // only when 1066 is chosen. A year format without a radio, 0 or 7 here, opens with none
    // checked and is kept until a radio is chosen, as 1096 replaces 7 with 3.
    const Case cases[] = {
        {"link 11 opens as 12 and stays 12", u"11", 2, 1072, 1095, {}, u"12", 2},
        {"showing the day's appointments stores 11", u"11", 2, 1072, 1095, {1066}, u"11", 2},
        {"format 0 opens with none and is kept", u"10", 0, 1034, 0, {}, u"10", 0},
        {"a chosen format and tap action", u"12", 7, 1072, 0, {1034, 1096}, u"10", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        memoryRegistryReset();
        settings = Settings{};
        storeText(u"link", c.link);
        store(kItemKeyPath, u"appyearformat", kRegDword, dword(c.yearFormat));
        const OptionsDialog& dialog = dialogOf(40089);
        const std::vector<FillStep> steps = open(dialog);
        EXPECT_EQ(radioChecked(steps, 1034, 1072), c.tapRadio);
        EXPECT_EQ(radioChecked(steps, 1094, 1096), c.formatRadio);
        confirm(dialog, c.chosen);
        EXPECT_EQ(stored(u"link"), utf16(c.savedLink));
        EXPECT_EQ(stored(u"appyearformat"), dword(c.savedFormat));
    }
}

TEST(NumericFields, OpenOnTheLowSixteenBitsOfTheStoredValueHeldToTheRange) {
    // The low sixteen bits are read as a signed number and then held to 0 to 3000. So 40000
    // becomes -25536 and gives 0, 65543 leaves 7, and INT32_MAX leaves -1 and gives 0.
    const std::pair<int32_t, int32_t> cases[] = {
        {5000, 3000}, {40000, 0},     {-1, 0},        {123, 123},        {0, 0},
        {3000, 3000}, {3001, 3000},   {65536 + 7, 7}, {-65536 + 12, 12}, {32767, 3000},
        {32768, 0},   {INT32_MIN, 0}, {INT32_MAX, 0},
    };
    for (const auto& [stored, position] : cases) {
        EXPECT_EQ(fieldPosition(stored), position) << stored;
    }
}

TEST(NumericFields, TheSettingFollowsTheUpDownPositionUnlessItCannotAnswer) {
    struct Case {
        const char* what;
        bool empty;
        uint32_t answer; // UDM_GETPOS: error flag in the high word, position in the low one
        int32_t after;   // the setting was 42
    };
    // The old setting, 42, survives an empty field or any bit set in the high word. Otherwise the
    // low word is taken as signed and held to the range: 3001 gives 3000, and 0xFFFF is -1 and
    // gives 0. Emptiness has to be passed separately, because an answer of 0 alone cannot be told
    // from a typed zero.
    const Case cases[] = {
        {"a number", false, 7, 7},
        {"zero typed", false, 0, 0},
        {"the top of the range", false, 3000, 3000},
        {"the control's error flag", false, 0x10000u | 3000, 42},
        {"the error flag with a low word of 0", false, 0x10000u, 42},
        {"any bit of the high word", false, 0x80000000u | 12, 42},
        {"an empty field, which the control reads as 0", true, 0, 42},
        {"an empty field, whatever the answer", true, 1500, 42},
        {"a position out of the range", false, 3001, 3000},
        {"a negative position", false, 0xFFFFu, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fieldValueOfPosition(c.empty, c.answer, 42), c.after);
    }
}

TEST_F(DialogTable, ThePositionFieldsPairEditAndUpDownAndOkKeepsAnUnchosenAlignment) {
    const OptionsDialog& position = dialogOf(40095);
    const std::pair<const char16_t*, int32_t Settings::*> order[] = {
        {u"caledispxv", &Settings::caledispxv},
        {u"caledispyv", &Settings::caledispyv},
        {u"caledispxh", &Settings::caledispxh},
        {u"caledispyh", &Settings::caledispyh},
    };
    ASSERT_EQ(position.fields.size(), 4u);
    for (const NumericField& field : position.fields) {
        // The index comes from the edit control's number, so the table may list its fields in any
        // order. Both bounds are asserted before the index is used on order.
        const int i = field.edit - 1080;
        ASSERT_GE(i, 0);
        ASSERT_LT(i, 4);
        SCOPED_TRACE(i);
        EXPECT_EQ(field.upDown, 1084 + i);
        // Addresses are compared, not values: the field must point at the member of the very
        // settings object passed in, since equal contents would also match a wrong member.
        EXPECT_EQ(field.setting(settings, 0), &(settings.*order[i].second));
        EXPECT_EQ(field.digitsOnly, i < 2) << "the portrait fields take digits only";
    }
    // "左" stays chosen while X changes in memory; OK saves both.
    storeText(u"aligntype", u"1");
    store(kItemKeyPath, u"caledispxv", kRegDword, dword(30));
    EXPECT_EQ(radioChecked(open(position), 1006, 1009), 1006);
    // The change must follow open, whose load would put 30 back. It is made directly in settings
    // because confirm reports only which controls are checked and carries no numbers from the edit
    // fields.
    settings.caledispxv = 77;
    confirm(position, {1006});
    EXPECT_EQ(stored(u"aligntype"), utf16(u"1"));
    EXPECT_EQ(stored(u"caledispxv"), dword(77));
    // No radio chosen: both alignments keep what they were.
    storeText(u"aligntypey", u"2");
    // This open loads the newly stored vertical alignment. Without it, the save in confirm would
    // write the older value from settings over the stored 2.
    open(position);
    confirm(position, {});
    EXPECT_EQ(stored(u"aligntype"), utf16(u"1"));
    EXPECT_EQ(stored(u"aligntypey"), utf16(u"2"));
}

TEST_F(DialogTable, TheHeightDialogOpensWithNoRadioForAnUnknownTypeAndKeepsIt) {
    const OptionsDialog& height = dialogOf(40100);
    storeText(u"heighttype", u"0");
    // The load accepts 0 for this setting although no radio stands for it, so the radio call is
    // made with control 0. OK without a choice then writes the 0 back, and choosing 1091 replaces
    // it with 2.
    EXPECT_EQ(radioChecked(open(height), 1090, 1091), 0);
    confirm(height, {});
    EXPECT_EQ(settings.heighttype, 0);
    EXPECT_EQ(stored(u"heighttype"), utf16(u"0"));
    confirm(height, {1091});
    EXPECT_EQ(stored(u"heighttype"), utf16(u"2"));
    ASSERT_EQ(height.fields.size(), 1u);
    EXPECT_EQ(height.fields[0].setting(settings, 0), &settings.heightvalue);
}

} // namespace
