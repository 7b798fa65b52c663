/*
 * Checks how the settings record travels to and from the registry, using an in-memory registry.
 * The value table drives the work: a row gives a value's name, group, form and accessors, and the
 * helpers use the row to reach the matching field whatever its type. A typical test stores raw
 * bytes, loads a group and compares fields, or sets fields, saves a group and compares bytes. Two
 * things in the record outlive a single load or save: the text kept for each text value, and the
 * remembered stored value that lets a save skip unchanged bytes. A new Settings starts with
 * neither, so tests that need a clean start build one.
 */
#include "settings/registry.h"
#include "settings/registry_memory.h"
#include "settings/settings.h"
#include "settings/value_table.h"

#include "stored_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// Stored UTF-16 bytes as text, up to the first null.
std::u16string textUpToNull(const Bytes& bytes) {
    std::u16string text;
    // Two bytes make one character, low byte first. Testing i + 1 handles empty input and leaves
    // out an odd last byte; the bytes 37 00 00 00 give "7".
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char16_t c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (c == u'\0') {
            break;
        }
        text += c;
    }
    return text;
}

// For failure messages: each character is narrowed to one byte, so text beyond ASCII comes out
// garbled. The text must end in a null and must not be a null pointer.
std::string show(const char16_t* text) {
    std::string out;
    for (; *text; ++text) {
        out += static_cast<char>(*text);
    }
    return out;
}

using ::store;

// A value of the item key.
void store(const char16_t* name, uint32_t type, const Bytes& bytes) {
    // This overload would hide the four-argument helper of the same name; the using-declaration
    // above keeps both visible, and the number of arguments picks between them.
    store(kItemKeyPath, name, type, bytes);
}

// Stores the characters without a terminating null, which is also how the item's own saves leave
// them.
void storeText(const char16_t* name, std::u16string_view text) {
    store(name, kRegSz, utf16(text));
}

// Removes one value and leaves the key in place. The ASSERT leaves this helper, not the calling
// test, when the key cannot be opened. Closing the key matters because the fixture counts open
// keys at the end of a test.
void erase(const char16_t* name) {
    RegKey key;
    ASSERT_EQ(regCreateKey(kItemKeyPath, key), RegStatus::Ok);
    regDeleteValue(key, name);
    regCloseKey(key);
}

// Hands out a copy, so the result stays usable after a later save or a registry reset. An empty
// optional means that the value is absent, which differs from a value stored with no bytes.
std::optional<MemoryValue> stored(const char16_t* name) {
    const MemoryValue* v = memoryValue(kItemKeyPath, name);
    if (v == nullptr) {
        return std::nullopt;
    }
    return *v;
}

// The group is part of the lookup because link has a row in both the main and the appointment
// group, with different load rules. An unknown name marks the test as failed and returns the first
// row, so the caller still gets a valid reference.
const SettingValue& row(const char16_t* name, SettingsGroup group) {
    for (const SettingValue& r : settingValuesOf(group)) {
        if (std::u16string_view(r.name) == name) {
            return r;
        }
    }
    ADD_FAILURE() << "no row " << show(name);
    return kSettingValues[0];
}

// The setting of a row as a number: switches 1/0, colours and numbers as held.
int64_t valueOf(Settings& s, const SettingValue& r) {
    // The form has to be tested before an accessor is called, since a row is only sure to have the
    // one of its form. The wide result keeps both number kinds intact: a colour stays unsigned,
    // and a number such as -7 stays negative.
    if (r.form == ValueForm::Switch) {
        return *r.flag(s) ? 1 : 0;
    }
    if (r.form == ValueForm::Colour) {
        return *r.colour(s);
    }
    return *r.number(s);
}

// The counterpart of valueOf. For a number that has a flag as well, this changes the number alone;
// the flag keeps its state until a load derives it again. The text kept for a text value is not
// changed either, which the save tests rely on.
void setValue(Settings& s, const SettingValue& r, int64_t value) {
    if (r.form == ValueForm::Switch) {
        *r.flag(s) = value != 0;
    } else if (r.form == ValueForm::Colour) {
        *r.colour(s) = static_cast<uint32_t>(value);
    } else {
        *r.number(s) = static_cast<int32_t>(value);
    }
}

// For rows that have a text: the pointer to member must not be null, so a caller walking the whole
// table has to test it first.
std::u16string textOf(const Settings& s, const SettingValue& r) {
    return std::u16string((s.texts.*r.text).text);
}

// Main stands before Appointment, so a loop over this list treats link in the same order as the
// creation load, and the appointment group has the last word on it.
const SettingsGroup kAllGroups[] = {
    SettingsGroup::Main,     SettingsGroup::Position,    SettingsGroup::Height,
    SettingsGroup::Category, SettingsGroup::Appointment, SettingsGroup::AppointmentPosition,
    SettingsGroup::PastDay,
};

// Every field, flag, text and name of two records agree.
void expectSameSettings(Settings& a, Settings& b) {
    // Walking the table covers new rows without a change here. Names have no row in the table and
    // need the loop of their own below. The remembered stored values in the record are not
    // compared.
    for (const SettingValue& r : kSettingValues) {
        EXPECT_EQ(valueOf(a, r), valueOf(b, r)) << show(r.name);
        if (r.text != nullptr) {
            EXPECT_EQ(textOf(a, r), textOf(b, r)) << show(r.name);
        }
        // valueOf has compared just the number of such a row, so its flag is checked here; the
        // flag of a switch was already the compared value.
        if (r.load == LoadRule::StoredWithFlag) {
            EXPECT_EQ(*r.flag(a), *r.flag(b)) << show(r.name);
        }
    }
    for (int i = 0; i < kCategoryCount; ++i) {
        EXPECT_EQ(std::u16string(a.categories[i].name), std::u16string(b.categories[i].name));
    }
}

// Starts each test with an empty registry and a record that has no kept texts and no remembered
// stored values.
class SettingsStore : public ::testing::Test {
  protected:
    void SetUp() override { memoryRegistryReset(); }
    void TearDown() override {
        // Checked before the reset, so that keys left open are still counted.
        EXPECT_EQ(memoryOpenKeyCount(), 0) << "a group operation left the key open";
        memoryRegistryReset();
    }
    // Belongs to one test, as the framework builds a new fixture object for each. Table-driven
    // tests make a fresh record for every case instead, so that no text carries over from the case
    // before.
    Settings settings;
};

// The value table against the groups and their save order as this item stores them.
TEST(SettingsTable, GroupsHoldTheirValuesInSaveOrder) {
    struct Case {
        SettingsGroup group;
        std::vector<std::u16string> names;
    };
    // The category names are built in table order, with the field as the outer loop and the
    // category as the inner one: cday1bkshape to cday6bkshape, then cday1bkclr and so on. Swapping
    // the loops would give the same 36 names in the wrong save order.
    std::vector<std::u16string> category;
    for (const char* stem :
         {"bkshape", "bkclr", "txclr", "dontchangecolor", "offbkcolor", "showinmenu"}) {
        for (int n = 1; n <= 6; ++n) {
            std::u16string name = u"cday";
            name += static_cast<char16_t>(u'0' + n);
            // The stems are plain ASCII, so widening them one character at a time gives the right
            // UTF-16 text.
            for (const char* c = stem; *c; ++c) {
                name += static_cast<char16_t>(*c);
            }
            category.push_back(name);
        }
    }
    const Case cases[] = {
        {SettingsGroup::Main,
         {u"uilang",      u"hdcountry",   u"fonts",       u"nummondisp",  u"link",
          u"smonday",     u"bkoffwe",     u"bkoffho",     u"bkoffto",     u"bkground",
          u"ciconoff",    u"startlastm",  u"jiconoff",    u"realvga",     u"usdfclrhd",
          u"usdfclrwd",   u"usdfclrst",   u"usdfclrsu",   u"usdfclrhl",   u"usdfclrtd",
          u"usdfclrstbg", u"usdfclrsubg", u"usdfclrhlbg", u"usdfclrtdbg", u"hdclrd",
          u"hdclrnd",     u"tdclrd",      u"tdclrnd",     u"wdclrd",      u"wdclrnd",
          u"stclrd",      u"stclrnd",     u"suclrd",      u"suclrnd",     u"hlclrd",
          u"hlclrnd",     u"stbkclrd",    u"stbkclrnd",   u"subkclrd",    u"subkclrnd",
          u"hlbkclrd",    u"hlbkclrnd",   u"tdbkclrd",    u"tdbkclrnd",   u"yoteihyotype"}},
        {SettingsGroup::Position,
         {u"aligntype", u"caledispxv", u"caledispyv", u"caledispxh", u"caledispyh", u"aligntypey"}},
        {SettingsGroup::Height, {u"heighttype", u"heightvalue"}},
        {SettingsGroup::Category, category},
        {SettingsGroup::Appointment,
         {u"appointclr", u"appointday", u"appheaderclr", u"appactualclr", u"link",
          u"appyearformat"}},
        {SettingsGroup::AppointmentPosition,
         {u"yoteidispxv", u"yoteidispyv", u"yoteidispxh", u"yoteidispyh"}},
        {SettingsGroup::PastDay, {u"pastdaypsize", u"pastdayclr", u"pastdaymark"}},
    };
    std::size_t total = 0;
    for (const Case& c : cases) {
        std::vector<std::u16string> names;
        for (const SettingValue& r : settingValuesOf(c.group)) {
            names.emplace_back(r.name);
            EXPECT_EQ(r.group, c.group);
        }
        // Comparing the vectors checks order as well as content, so a row that is moved within its
        // group fails here, as does one that is added or removed.
        EXPECT_EQ(names, c.names) << "group " << static_cast<int>(c.group);
        total += names.size();
    }
    // The groups add up to 45 + 6 + 2 + 36 + 6 + 4 + 3 = 102 rows. Equality with the table size
    // shows that no row belongs to a group this test leaves out, and that no row is counted twice.
    EXPECT_EQ(total, std::size(kSettingValues));
    EXPECT_EQ(settingValuesOf(SettingsGroup::Main).size(), 45u);
    EXPECT_EQ(settingValuesOf(SettingsGroup::Category).size(), 36u);
}

TEST(SettingsTable, RowsCarryTheAccessorsOfTheirForm) {
    // The other tests call an accessor by form without a null check, so this is the condition that
    // makes those calls valid. A new form needs its own case here.
    for (const SettingValue& r : kSettingValues) {
        switch (r.form) {
        case ValueForm::DigitText:
        case ValueForm::TwoDigitText:
        case ValueForm::Number:
            EXPECT_NE(r.number, nullptr) << show(r.name);
            break;
        case ValueForm::Switch:
            EXPECT_NE(r.flag, nullptr) << show(r.name);
            break;
        case ValueForm::Colour:
            EXPECT_NE(r.colour, nullptr) << show(r.name);
            break;
        }
        // This works in both directions: a number row with a flag must use the rule that derives
        // the flag on load, and no other row may use it. A switch also has a flag accessor, but
        // there the flag is the setting itself.
        EXPECT_EQ(r.load == LoadRule::StoredWithFlag, r.form == ValueForm::Number && r.flag)
            << show(r.name);
    }
}

TEST(SettingsTable, DecimalValueFollowsTheWideStringConversion) {
    // Leading white space is skipped, one sign is accepted, and digits are read up to the first
    // other character: "1 2" gives 1. Text without digits gives 0. Values out of range stop at the
    // int32_t limits instead of wrapping, so 2147483648 gives 2147483647. The lowest value is
    // written as -2147483647 - 1 because the literal 2147483648 does not fit an int. In the cases
    // with an escaped space the digit is a separate literal, as a hexadecimal escape would
    // otherwise take it in.
    struct Case {
        const char16_t* text;
        int32_t value;
    } cases[] = {
        {u"", 0},
        {u"5", 5},
        {u"  42", 42},
        {u"\t\r\n-17abc", -17},
        {u"+8", 8},
        {u"-", 0},
        {u"abc", 0},
        {u"1 2", 1},
        {u"007", 7},
        {u"2147483647", 2147483647},
        {u"2147483648", 2147483647},
        {u"99999999999999999999", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"-99999999999", -2147483647 - 1},
        // The runtime's white space is skipped, the Unicode spaces among it; a zero-width
        // space is none.
        {u"\x3000"
         u"5",
         5},
        {u"\u00A0\u2009+6", 6},
        {u"\u200B"
         u"7",
         0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decimalValueOfText(c.text), c.value) << show(c.text);
    }
}

// The first creation after the library was loaded, with nothing stored in the key.
TEST_F(SettingsStore, EmptyKeyAtFirstCreation) {
    // Makes sure that the key found after the load was created by the load.
    ASSERT_FALSE(memoryKeyExists(kItemKeyPath));
    loadAllSettingsAtCreation(settings);
    EXPECT_TRUE(memoryKeyExists(kItemKeyPath));

    // Where nothing is stored, numbers and colours keep the initial values of the record, while
    // text values still go through their load rule with an empty text. That is how uilang gets its
    // 1. link is looked up in the appointment group since that group is loaded last: the main rule
    // turns an empty text into 12, then the appointment rule turns it into 0.
    struct Expected {
        const char16_t* name;
        SettingsGroup group;
        int64_t value;
    } expected[] = {
        {u"uilang", SettingsGroup::Main, 1},
        {u"hdcountry", SettingsGroup::Main, 2},
        {u"fonts", SettingsGroup::Main, 5},
        {u"nummondisp", SettingsGroup::Main, 0},
        {u"link", SettingsGroup::Appointment, 0},
        {u"smonday", SettingsGroup::Main, 0},
        {u"bkoffwe", SettingsGroup::Main, 0},
        {u"bkoffho", SettingsGroup::Main, 0},
        {u"bkoffto", SettingsGroup::Main, 0},
        {u"bkground", SettingsGroup::Main, DayShapeBrush},
        {u"ciconoff", SettingsGroup::Main, 0},
        {u"startlastm", SettingsGroup::Main, 0},
        {u"jiconoff", SettingsGroup::Main, 0},
        {u"realvga", SettingsGroup::Main, 0},
        {u"usdfclrhd", SettingsGroup::Main, 1},
        {u"usdfclrwd", SettingsGroup::Main, 1},
        {u"usdfclrst", SettingsGroup::Main, 1},
        {u"usdfclrsu", SettingsGroup::Main, 1},
        {u"usdfclrhl", SettingsGroup::Main, 1},
        {u"usdfclrtd", SettingsGroup::Main, 1},
        {u"usdfclrstbg", SettingsGroup::Main, 1},
        {u"usdfclrsubg", SettingsGroup::Main, 1},
        {u"usdfclrhlbg", SettingsGroup::Main, 1},
        {u"usdfclrtdbg", SettingsGroup::Main, 1},
        {u"hdclrd", SettingsGroup::Main, 0},
        {u"hdclrnd", SettingsGroup::Main, 0},
        {u"tdclrd", SettingsGroup::Main, 0},
        {u"tdclrnd", SettingsGroup::Main, 0},
        {u"wdclrd", SettingsGroup::Main, 0},
        {u"wdclrnd", SettingsGroup::Main, 0},
        {u"stclrd", SettingsGroup::Main, 0},
        {u"stclrnd", SettingsGroup::Main, 0},
        {u"suclrd", SettingsGroup::Main, 0},
        {u"suclrnd", SettingsGroup::Main, 0},
        {u"hlclrd", SettingsGroup::Main, 0},
        {u"hlclrnd", SettingsGroup::Main, 0},
        {u"stbkclrd", SettingsGroup::Main, 0xFFA6A6},
        {u"stbkclrnd", SettingsGroup::Main, 0xFF0000},
        {u"subkclrd", SettingsGroup::Main, 0xFF80FF},
        {u"subkclrnd", SettingsGroup::Main, 0x0000FF},
        {u"hlbkclrd", SettingsGroup::Main, 0xFF80FF},
        {u"hlbkclrnd", SettingsGroup::Main, 0x0000FF},
        {u"tdbkclrd", SettingsGroup::Main, 0x80FF80},
        {u"tdbkclrnd", SettingsGroup::Main, 0x00C400},
        {u"yoteihyotype", SettingsGroup::Main, 1},
        {u"aligntype", SettingsGroup::Position, 0},
        {u"caledispxv", SettingsGroup::Position, 30},
        {u"caledispyv", SettingsGroup::Position, 10},
        {u"caledispxh", SettingsGroup::Position, 50},
        {u"caledispyh", SettingsGroup::Position, 10},
        {u"aligntypey", SettingsGroup::Position, 0},
        {u"heighttype", SettingsGroup::Height, 0},
        {u"heightvalue", SettingsGroup::Height, 100},
        {u"appointclr", SettingsGroup::Appointment, 0},
        {u"appointday", SettingsGroup::Appointment, 0},
        {u"appheaderclr", SettingsGroup::Appointment, 0x0000FF},
        {u"appactualclr", SettingsGroup::Appointment, 0x00FF00},
        {u"appyearformat", SettingsGroup::Appointment, 2},
        {u"yoteidispxv", SettingsGroup::AppointmentPosition, 10},
        {u"yoteidispyv", SettingsGroup::AppointmentPosition, 10},
        {u"yoteidispxh", SettingsGroup::AppointmentPosition, 50},
        {u"yoteidispyh", SettingsGroup::AppointmentPosition, 50},
        {u"pastdaypsize", SettingsGroup::PastDay, 1},
        {u"pastdayclr", SettingsGroup::PastDay, 0xFFA6A6},
        {u"pastdaymark", SettingsGroup::PastDay, 0},
    };
    for (const Expected& e : expected) {
        // Comparing through the row also checks the table, as a row whose accessor points at a
        // neighbouring field would report that field's value.
        EXPECT_EQ(valueOf(settings, row(e.name, e.group)), e.value) << show(e.name);
    }
    // These flags have no value of their own in the registry; they follow from the numbers, which
    // are 0 here.
    EXPECT_FALSE(settings.appointdayOn);
    EXPECT_FALSE(settings.pastdaymarkOn);
    for (const CustomDayCategory& c : settings.categories) {
        EXPECT_EQ(c.name[0], u'\0');
        EXPECT_EQ(c.bkshape, 0);
        EXPECT_EQ(c.bkclr, 0u);
        EXPECT_EQ(c.txclr, 0u);
        EXPECT_FALSE(c.dontchangecolorOn || c.offbkcolorOn || c.showinmenuOn);
    }
    // A load writes nothing.
    for (const SettingValue& r : kSettingValues) {
        // The key itself exists by now, since the load opens it by creating it, so the absence of
        // each value has to be checked by name.
        EXPECT_FALSE(stored(r.name)) << show(r.name);
    }
}

// The first paint after that creation saves the main group; these are the bytes it writes.
TEST_F(SettingsStore, FirstPaintAfterEmptyKeyWritesTheseBytes) {
    loadAllSettingsAtCreation(settings);
    // In a new record each row of day colours follows the theme, so this fills in the twelve text
    // colours, puts the background rows at their fixed defaults and saves the main group.
    applyThemeColours(settings, 0x123456);
    // Switches are stored as two digits that read the wrong way round at first sight: "10" is on
    // and "11" is off.
    const Bytes off = utf16(u"11");
    const Bytes on = utf16(u"10");
    const Bytes theme = dword(0x123456);
    // The bytes can differ from a plain print of the setting. nummondisp holds 0 after the load
    // and is written as "1". link holds 0 with an empty text and is written as two null
    // characters. Colours are written lowest byte first, so 0xFFA6A6 becomes A6 A6 FF 00.
    struct Case {
        const char16_t* name;
        uint32_t type;
        Bytes bytes;
    } cases[] = {
        {u"uilang", kRegSz, utf16(u"1")},
        {u"hdcountry", kRegSz, utf16(u"2")},
        {u"fonts", kRegSz, utf16(u"5")},
        {u"nummondisp", kRegSz, utf16(u"1")},
        {u"link", kRegSz, {0, 0, 0, 0}},
        {u"smonday", kRegSz, off},
        {u"bkoffwe", kRegSz, off},
        {u"bkoffho", kRegSz, off},
        {u"bkoffto", kRegSz, off},
        {u"bkground", kRegSz, utf16(u"4")},
        {u"ciconoff", kRegSz, off},
        {u"startlastm", kRegSz, off},
        {u"jiconoff", kRegSz, off},
        {u"realvga", kRegSz, off},
        {u"usdfclrhd", kRegSz, on},
        {u"usdfclrwd", kRegSz, on},
        {u"usdfclrst", kRegSz, on},
        {u"usdfclrsu", kRegSz, on},
        {u"usdfclrhl", kRegSz, on},
        {u"usdfclrtd", kRegSz, on},
        {u"usdfclrstbg", kRegSz, on},
        {u"usdfclrsubg", kRegSz, on},
        {u"usdfclrhlbg", kRegSz, on},
        {u"usdfclrtdbg", kRegSz, on},
        {u"hdclrd", kRegDword, theme},
        {u"hdclrnd", kRegDword, theme},
        {u"tdclrd", kRegDword, theme},
        {u"tdclrnd", kRegDword, theme},
        {u"wdclrd", kRegDword, theme},
        {u"wdclrnd", kRegDword, theme},
        {u"stclrd", kRegDword, theme},
        {u"stclrnd", kRegDword, theme},
        {u"suclrd", kRegDword, theme},
        {u"suclrnd", kRegDword, theme},
        {u"hlclrd", kRegDword, theme},
        {u"hlclrnd", kRegDword, theme},
        {u"stbkclrd", kRegDword, {0xA6, 0xA6, 0xFF, 0x00}},
        {u"stbkclrnd", kRegDword, {0x00, 0x00, 0xFF, 0x00}},
        {u"subkclrd", kRegDword, {0xFF, 0x80, 0xFF, 0x00}},
        {u"subkclrnd", kRegDword, {0xFF, 0x00, 0x00, 0x00}},
        {u"hlbkclrd", kRegDword, {0xFF, 0x80, 0xFF, 0x00}},
        {u"hlbkclrnd", kRegDword, {0xFF, 0x00, 0x00, 0x00}},
        {u"tdbkclrd", kRegDword, {0x80, 0xFF, 0x80, 0x00}},
        {u"tdbkclrnd", kRegDword, {0x00, 0xC4, 0x00, 0x00}},
        {u"yoteihyotype", kRegDword, {1, 0, 0, 0}},
    };
    // The main group has 45 rows, so this ties the list above to the whole group; a value added to
    // the group but not to the list stops the test here.
    ASSERT_EQ(std::size(cases), 45u);
    for (const Case& c : cases) {
        auto v = stored(c.name);
        // The value has to exist before its type and bytes are read through the optional, hence an
        // ASSERT that ends the test instead of an EXPECT.
        ASSERT_TRUE(v) << show(c.name);
        EXPECT_EQ(v->type, c.type) << show(c.name);
        EXPECT_EQ(v->bytes, c.bytes) << show(c.name);
    }
    // Only the main group was written.
    EXPECT_FALSE(stored(u"aligntype"));
    EXPECT_FALSE(stored(u"heighttype"));
    EXPECT_FALSE(stored(u"appointday"));
}

// A stored text through each load rule, starting from a known previous setting.
TEST_F(SettingsStore, TextLoadRules) {
    // The previous setting matters where a rule keeps it. hdcountry with "9" stays at 4, and a
    // switch with "1", neither "10" nor "11", stays as it was. uilang does not keep it: "7" gives
    // 1 even after 2. link depends on the group: "11" stays 11 through main but becomes 12 through
    // appointment, and "42" passes through appointment unchanged, while main turns an unknown "13"
    // into 12.
    struct Case {
        const char16_t* name;
        SettingsGroup group;
        Bytes stored;
        int64_t previous;
        int64_t expected;
    } cases[] = {
        {u"uilang", SettingsGroup::Main, utf16(u"2"), 1, 2},
        {u"uilang", SettingsGroup::Main, utf16(u"3"), 1, 3},
        {u"uilang", SettingsGroup::Main, utf16(u"7"), 2, 1},
        {u"uilang", SettingsGroup::Main, utf16(u""), 3, 1},
        {u"uilang", SettingsGroup::Main, utf16(u"22"), 3, 1},
        {u"uilang", SettingsGroup::Main, utf16(std::u16string(u"3\0", 2)), 1, 3}, // with its null
        {u"hdcountry", SettingsGroup::Main, utf16(u"9"), 4, 4},
        {u"hdcountry", SettingsGroup::Main, utf16(u"0"), 4, 4},
        {u"hdcountry", SettingsGroup::Main, utf16(u"1"), 4, 1},
        {u"hdcountry", SettingsGroup::Main, utf16(u"3"), 4, 3},
        {u"hdcountry", SettingsGroup::Main, utf16(u"6"), 2, 6},
        {u"hdcountry", SettingsGroup::Main, utf16(u"12"), 5, 5},
        {u"fonts", SettingsGroup::Main, utf16(u"8"), 5, 8},
        {u"fonts", SettingsGroup::Main, utf16(u"4"), 6, 6},
        {u"fonts", SettingsGroup::Main, utf16(u"9"), 6, 6},
        {u"nummondisp", SettingsGroup::Main, utf16(u"5"), 3, 5},
        {u"nummondisp", SettingsGroup::Main, utf16(u" -7x"), 3, -7},
        {u"nummondisp", SettingsGroup::Main, utf16(u"two"), 3, 0},
        {u"link", SettingsGroup::Main, utf16(u"10"), 0, 10},
        {u"link", SettingsGroup::Main, utf16(u"11"), 0, 11},
        {u"link", SettingsGroup::Main, utf16(u"13"), 10, 12},
        {u"link", SettingsGroup::Main, utf16(u""), 10, 12},
        {u"link", SettingsGroup::Appointment, utf16(u"11"), 0, 12},
        {u"link", SettingsGroup::Appointment, utf16(u"10"), 0, 10},
        {u"link", SettingsGroup::Appointment, utf16(u"42"), 0, 42},
        {u"link", SettingsGroup::Appointment, utf16(u""), 10, 0},
        {u"bkground", SettingsGroup::Main, utf16(u"0"), DayShapeSquare, DayShapeSquare},
        {u"bkground", SettingsGroup::Main, utf16(u"1"), DayShapeBrush, DayShapeCircle},
        {u"bkground", SettingsGroup::Main, utf16(u"2"), DayShapeBrush, DayShapeRoundedSquare},
        {u"bkground", SettingsGroup::Main, utf16(u"4"), DayShapeCircle, DayShapeBrush},
        {u"bkground", SettingsGroup::Main, utf16(u"5"), DayShapeSquare, DayShapeSquare},
        {u"smonday", SettingsGroup::Main, utf16(u"1"), 1, 1},
        {u"smonday", SettingsGroup::Main, utf16(u"1"), 0, 0},
        {u"smonday", SettingsGroup::Main, utf16(u"10"), 0, 1},
        {u"smonday", SettingsGroup::Main, utf16(u"11"), 1, 0},
        {u"realvga", SettingsGroup::Main, utf16(u"100"), 0, 0},
        {u"usdfclrtdbg", SettingsGroup::Main, utf16(u"11"), 1, 0},
        {u"aligntype", SettingsGroup::Position, utf16(u"9"), 2, 9},
        {u"aligntype", SettingsGroup::Position, utf16(u"4"), 2, 4},
        {u"aligntypey", SettingsGroup::Position, utf16(u"2"), 1, 2},
        {u"aligntypey", SettingsGroup::Position, utf16(u"x"), 1, 0},
        {u"heighttype", SettingsGroup::Height, utf16(u"2"), 1, 2},
        {u"heighttype", SettingsGroup::Height, utf16(u"3"), 1, 3},
    };
    for (const Case& c : cases) {
        memoryRegistryReset();
        // A fresh record for each case, because a text kept from the case before could otherwise
        // take part in the conversion.
        Settings s;
        const SettingValue& r = row(c.name, c.group);
        // Set before the load, so that a result equal to it means the rule kept the setting, and a
        // different one means the rule replaced it.
        setValue(s, r, c.previous);
        store(c.name, kRegSz, c.stored);
        loadSettingsGroup(s, c.group);
        EXPECT_EQ(valueOf(s, r), c.expected)
            << show(c.name) << " group " << static_cast<int>(c.group) << " previous " << c.previous;
    }
}

// The setting (after an optional earlier load that leaves its text) through each save rule.
TEST_F(SettingsStore, TextSaveRulesWriteNoTerminatingNull) {
    // A setting outside the known choices is handled per value. uilang 9 is written as "1" and
    // hdcountry 7 as "3", whereas fonts 12 falls back on the kept text, here the "6" loaded
    // before. The length varies too: link 7 is written as the digit and a null, four bytes, and
    // aligntype with an empty text as one null character.
    struct Case {
        const char16_t* name;
        SettingsGroup group;
        const char16_t* loadedBefore; // stored and loaded first, or null
        int64_t setting;
        Bytes written;
    } cases[] = {
        {u"uilang", SettingsGroup::Main, nullptr, 2, utf16(u"2")},
        {u"uilang", SettingsGroup::Main, nullptr, 3, utf16(u"3")},
        {u"uilang", SettingsGroup::Main, nullptr, 0, utf16(u"1")},
        {u"uilang", SettingsGroup::Main, nullptr, 9, utf16(u"1")},
        {u"hdcountry", SettingsGroup::Main, nullptr, 0, utf16(u"3")},
        {u"hdcountry", SettingsGroup::Main, nullptr, 5, utf16(u"5")},
        {u"hdcountry", SettingsGroup::Main, nullptr, 1, utf16(u"1")},
        {u"hdcountry", SettingsGroup::Main, nullptr, 7, utf16(u"3")},
        {u"fonts", SettingsGroup::Main, nullptr, 8, utf16(u"8")},
        {u"fonts", SettingsGroup::Main, u"6", 12, utf16(u"6")},
        {u"nummondisp", SettingsGroup::Main, u"5", 5, utf16(u"1")},
        {u"nummondisp", SettingsGroup::Main, nullptr, 2, utf16(u"2")},
        {u"nummondisp", SettingsGroup::Main, nullptr, 3, utf16(u"3")},
        {u"link", SettingsGroup::Main, nullptr, 10, utf16(u"10")},
        {u"link", SettingsGroup::Main, nullptr, 12, utf16(u"12")},
        {u"link", SettingsGroup::Main, nullptr, 0, {0, 0, 0, 0}},
        {u"link", SettingsGroup::Appointment, u"7", 7, {u'7', 0, 0, 0}},
        {u"link", SettingsGroup::Appointment, u"42", 42, utf16(u"42")},
        {u"bkground", SettingsGroup::Main, nullptr, DayShapeCircle, utf16(u"1")},
        {u"bkground", SettingsGroup::Main, nullptr, DayShapeBrush, utf16(u"4")},
        {u"bkground", SettingsGroup::Main, u"2", 7, utf16(u"2")},
        {u"smonday", SettingsGroup::Main, nullptr, 1, utf16(u"10")},
        {u"smonday", SettingsGroup::Main, nullptr, 0, utf16(u"11")},
        {u"smonday", SettingsGroup::Main, u"1", 0, utf16(u"11")},
        {u"aligntype", SettingsGroup::Position, u"9", 9, utf16(u"9")},
        {u"aligntype", SettingsGroup::Position, u"9", 3, utf16(u"3")},
        {u"aligntype", SettingsGroup::Position, nullptr, 0, {0, 0}},
        {u"aligntypey", SettingsGroup::Position, u"1", 3, utf16(u"1")},
        {u"aligntypey", SettingsGroup::Position, nullptr, 2, utf16(u"2")},
        {u"heighttype", SettingsGroup::Height, nullptr, 2, utf16(u"2")},
        {u"heighttype", SettingsGroup::Height, u"35", 35, utf16(u"35")},
    };
    for (const Case& c : cases) {
        memoryRegistryReset();
        Settings s;
        const SettingValue& r = row(c.name, c.group);
        if (c.loadedBefore != nullptr) {
            // Loading is what fills the kept text, so the text goes through the registry and is
            // not written into the record directly.
            storeText(c.name, c.loadedBefore);
            loadSettingsGroup(s, c.group);
        }
        // This must follow the load, which would otherwise replace the setting with the number
        // converted from the loaded text. Setting the field leaves the kept text alone, so the two
        // can disagree: aligntype has the text "9" and the setting 3, and the save writes "3".
        setValue(s, r, c.setting);
        saveSettingsGroup(s, c.group);
        // Where the loaded bytes already equal the expected ones, the save may leave the value as
        // it is; the check looks at what the key holds, not at whether a write took place.
        auto v = stored(c.name);
        ASSERT_TRUE(v) << show(c.name);
        EXPECT_EQ(v->type, kRegSz) << show(c.name);
        EXPECT_EQ(v->bytes, c.written) << show(c.name) << " setting " << c.setting;
        // The text written is the text kept for the next save.
        EXPECT_EQ(textOf(s, r), textUpToNull(c.written)) << show(c.name);
    }
}

TEST_F(SettingsStore, CreationLoadsEveryGroupAndTheNames) {
    // At least one value is stored for each group, and one category name in its own subkey, all
    // different from the defaults, so a group that the creation load skips leaves a default behind
    // and fails.
    storeText(u"fonts", u"8");
    storeText(u"realvga", u"10");
    store(u"caledispxv", kRegDword, dword(5));
    store(kCategoryKeyPaths[1], u"cday2name", kRegSz, utf16(u"Gym"));
    store(u"cday4txclr", kRegDword, dword(0x0000C0));
    store(u"appointday", kRegDword, dword(1));
    store(u"yoteidispxh", kRegDword, dword(77));
    store(u"pastdaypsize", kRegDword, dword(3));
    storeText(u"heighttype", u"2");
    store(u"heightvalue", kRegDword, dword(123));
    storeText(u"link", u"11");
    loadAllSettingsAtCreation(settings);
    EXPECT_EQ(settings.fonts, 8);
    EXPECT_TRUE(settings.realvga);
    EXPECT_EQ(settings.caledispxv, 5);
    EXPECT_EQ(std::u16string(settings.categories[1].name), u"Gym");
    // Stored names count categories from 1 and the array from 0, so cday4txclr lands in element 3.
    EXPECT_EQ(settings.categories[3].txclr, 0x0000C0u);
    EXPECT_TRUE(settings.appointdayOn);
    EXPECT_EQ(settings.yoteidispxh, 77);
    EXPECT_EQ(settings.pastdaypsize, 3);
    EXPECT_EQ(settings.heighttype, 2);
    EXPECT_EQ(settings.heightvalue, 123);
    EXPECT_EQ(settings.link, TapActionNothing); // appointment after main
}

TEST_F(SettingsStore, LinkElevenThroughMainThenAppointment) {
    // The same stored "11" means different things to the two groups: main reads it as 11, the
    // appointment rule turns it into 12. The setting therefore depends on which group was loaded
    // last.
    storeText(u"link", u"11");
    loadAllSettingsAtCreation(settings);
    EXPECT_EQ(settings.link, TapActionNothing); // the appointment group is loaded after main

    loadSettingsGroup(settings, SettingsGroup::Main); // a dialog that edits the main group
    EXPECT_EQ(settings.link, TapActionAppointments);
    // Saved while the setting is still 11, so the stored text stays "11". Had the 12 from the
    // creation load been saved, the next load through main would no longer find the appointments
    // action.
    saveSettingsGroup(settings, SettingsGroup::Main);
    EXPECT_EQ(stored(u"link")->bytes, utf16(u"11"));

    loadSettingsGroup(settings, SettingsGroup::Appointment);
    EXPECT_EQ(settings.link, TapActionNothing);

    // Whichever group is saved last decides the stored text.
    settings.link = TapActionOpenScheduler;
    // Both groups write the same stored value, so a save through one replaces what the other
    // stored: "10" from the appointment group here, then "12" from main.
    saveSettingsGroup(settings, SettingsGroup::Appointment);
    EXPECT_EQ(stored(u"link")->bytes, utf16(u"10"));
    settings.link = TapActionNothing;
    saveSettingsGroup(settings, SettingsGroup::Main);
    EXPECT_EQ(stored(u"link")->bytes, utf16(u"12"));
}

// The ValueTexts outlive the item window: a second creation in the same library load converts
// the text of the last load or save of a value that has since disappeared.
TEST_F(SettingsStore, ValueTextsSurviveASecondCreation) {
    // These four texts enter the record through the load. The text of uilang comes from the save
    // instead, so both ways of filling a kept text are covered.
    storeText(u"aligntype", u"9");
    storeText(u"heighttype", u"2");
    storeText(u"link", u"10");
    storeText(u"smonday", u"10");
    loadAllSettingsAtCreation(settings);
    settings.uilang = UiLanguageFile;
    // Writes the text "3" for uilang and keeps it in the record; setting the field alone would not
    // have changed the kept text.
    saveSettingsGroup(settings, SettingsGroup::Main);

    // With the stored values gone, a later load has nothing to convert but the texts in the
    // record.
    for (const char16_t* name : {u"aligntype", u"heighttype", u"link", u"smonday", u"uilang"}) {
        erase(name);
    }
    // Each setting is moved away from the value its text stands for, so the results after the
    // second creation can come only from the kept texts: aligntype must go from 1 back to 9.
    settings.aligntype = 1;
    settings.heighttype = 1;
    settings.link = 0;
    settings.smonday = false;
    settings.uilang = UiLanguageJapanese;
    loadAllSettingsAtCreation(settings); // the item window created again
    EXPECT_EQ(settings.aligntype, 9);
    EXPECT_EQ(settings.heighttype, 2);
    EXPECT_EQ(settings.link, TapActionOpenScheduler);
    EXPECT_TRUE(settings.smonday);
    EXPECT_EQ(settings.uilang, UiLanguageFile);

    // A new library load starts from empty texts.
    Settings fresh;
    // Same registry, same absent values, but a record without texts: aligntype becomes 0 here,
    // where the older record gave 9. The difference lies in the record alone.
    loadAllSettingsAtCreation(fresh);
    EXPECT_EQ(fresh.aligntype, 0);
    EXPECT_EQ(fresh.heighttype, 0);
    EXPECT_EQ(fresh.link, 0);
    EXPECT_FALSE(fresh.smonday);
    EXPECT_EQ(fresh.uilang, UiLanguageEnglish);
}

TEST_F(SettingsStore, KeyThatCannotBeOpenedChangesNothing) {
    // A text, a switch, a number and a name are loaded first, so the record has something to lose
    // in each kind of value.
    storeText(u"nummondisp", u"2");
    storeText(u"smonday", u"10");
    store(u"cday3txclr", kRegDword, dword(0xABCDEF));
    store(kCategoryKeyPaths[1], u"cday2name", kRegSz, utf16(u"Gym"));
    loadAllSettingsAtCreation(settings);
    // Copied before the stored values change; the copy carries the kept texts as well, which
    // expectSameSettings compares.
    Settings before = settings;

    // The stored values now differ from the loaded ones, so a load that got through in spite of
    // the failing opens would show: nummondisp would turn from 2 to 1.
    storeText(u"nummondisp", u"1");
    store(u"cday3txclr", kRegDword, dword(0x111111));
    store(kCategoryKeyPaths[1], u"cday2name", kRegSz, utf16(u"Swim"));
    memoryRegistryFailOpens(true);
    loadAllSettingsAtCreation(settings);
    // The groups are also loaded one at a time, as opening the key can fail there just as in the
    // creation load.
    for (SettingsGroup g : kAllGroups) {
        loadSettingsGroup(settings, g);
    }
    expectSameSettings(settings, before);

    // Nor does a fresh record take the load rules of absent values: nothing was converted.
    Settings fresh;
    // Two new records, one of them put through the failed load. If absent values were assumed when
    // the key cannot be opened, the load rules would run on empty texts and could change the
    // settings.
    Settings untouched;
    loadAllSettingsAtCreation(fresh);
    expectSameSettings(fresh, untouched);

    // Saves write nothing.
    memoryRegistryFailOpens(false);
    // Empties the registry while opens still work, so the check at the end tells whether any of
    // the saves below created the key.
    memoryRegistryReset();
    memoryRegistryFailOpens(true);
    settings.uilang = 3;
    for (SettingsGroup g : kAllGroups) {
        saveSettingsGroup(settings, g);
    }
    // The theme and the colour pick save the main group themselves, so they have to cope with the
    // failing key as well.
    applyThemeColours(settings, 0xFFFFFF);
    pickDayColour(settings, DayColourRow::Header, 0x00FF00);
    memoryRegistryFailOpens(false);
    EXPECT_FALSE(memoryKeyExists(kItemKeyPath));
}

// Every number and colour row reaches its own field and comes back from a save unchanged.
TEST_F(SettingsStore, NumbersAndColoursRoundTripThroughTheirOwnFields) {
    Settings source;
    // Each number and colour gets a different value, and the four bytes within a value differ too,
    // so swapped rows and swapped bytes both show. The values run 0x01020304, 0x02030405 and so
    // on; even with all 102 rows the last would be 0x66676869, so no byte carries over and the
    // cast to int32_t stays positive.
    uint32_t next = 0x01020304;
    for (const SettingValue& r : kSettingValues) {
        if (r.form == ValueForm::Number || r.form == ValueForm::Colour) {
            setValue(source, r, static_cast<int32_t>(next));
            next += 0x01010101;
        }
    }
    for (SettingsGroup g : kAllGroups) {
        saveSettingsGroup(source, g);
    }
    // The second pass repeats the sequence, so it must walk the same table with the same condition
    // as the first; otherwise the expected numbers shift against the rows.
    next = 0x01020304;
    for (const SettingValue& r : kSettingValues) {
        if (r.form == ValueForm::Number || r.form == ValueForm::Colour) {
            auto v = stored(r.name);
            ASSERT_TRUE(v) << show(r.name);
            EXPECT_EQ(v->type, kRegDword) << show(r.name);
            EXPECT_EQ(v->bytes, dword(next)) << show(r.name);
            next += 0x01010101;
        }
    }
    // A new record, so the values compared below must have come from the registry and not from the
    // record that was saved.
    Settings loaded;
    for (SettingsGroup g : kAllGroups) {
        loadSettingsGroup(loaded, g);
    }
    for (const SettingValue& r : kSettingValues) {
        if (r.form == ValueForm::Number || r.form == ValueForm::Colour) {
            EXPECT_EQ(valueOf(loaded, r), valueOf(source, r)) << show(r.name);
        }
    }
}

TEST_F(SettingsStore, CategoryValuesReachTheirCategory) {
    // Reads the fields directly instead of through the table, so a table row that points at the
    // wrong category or field cannot hide its own mistake. The flag is null for the three fields
    // that have no flag.
    struct Stem {
        const char16_t* stem;
        int64_t (*field)(const CustomDayCategory&);
        bool (*flag)(const CustomDayCategory&);
    } stems[] = {
        {u"bkshape", [](const CustomDayCategory& c) -> int64_t { return c.bkshape; }, nullptr},
        {u"bkclr", [](const CustomDayCategory& c) -> int64_t { return c.bkclr; }, nullptr},
        {u"txclr", [](const CustomDayCategory& c) -> int64_t { return c.txclr; }, nullptr},
        {u"dontchangecolor",
         [](const CustomDayCategory& c) -> int64_t { return c.dontchangecolor; },
         [](const CustomDayCategory& c) { return c.dontchangecolorOn; }},
        {u"offbkcolor", [](const CustomDayCategory& c) -> int64_t { return c.offbkcolor; },
         [](const CustomDayCategory& c) { return c.offbkcolorOn; }},
        {u"showinmenu", [](const CustomDayCategory& c) -> int64_t { return c.showinmenu; },
         [](const CustomDayCategory& c) { return c.showinmenuOn; }},
    };
    for (int n = 1; n <= 6; ++n) {
        for (std::size_t s = 0; s < std::size(stems); ++s) {
            std::u16string name = u"cday";
            name += static_cast<char16_t>(u'0' + n);
            name += stems[s].stem;
            // Category 3 stores 0 in its flags; the others a number other than 1.
            const uint32_t value = n == 3 ? 0 : static_cast<uint32_t>(n * 100 + s);
            // The value is the category times 100 plus the position of the field, which names its
            // origin in a failure: 504 is category 5, offbkcolor. The lowest is 100, so a flag
            // that is on has been switched by a number that is not 1.
            store(name.c_str(), kRegDword, dword(value));
        }
    }
    settings.categories[2].dontchangecolorOn = true; // the flag follows the stored number
    loadSettingsGroup(settings, SettingsGroup::Category);
    for (int n = 1; n <= 6; ++n) {
        for (std::size_t s = 0; s < std::size(stems); ++s) {
            const CustomDayCategory& c = settings.categories[n - 1];
            const int64_t value = n == 3 ? 0 : n * 100 + static_cast<int64_t>(s);
            EXPECT_EQ(stems[s].field(c), value) << n << show(stems[s].stem);
            if (stems[s].flag != nullptr) {
                // The flags are on for each category but the third, whose stored numbers are 0.
                EXPECT_EQ(stems[s].flag(c), n != 3) << n << show(stems[s].stem);
            }
        }
    }
    // A save writes the stored number, not the flag (into an emptied key, of which the settings,
    // as a library loaded afresh, know nothing).
    memoryRegistryReset();
    // Without this the record would still remember the loaded bytes, take the values as already
    // stored and skip the writes, and the lookups below would find nothing in the emptied key.
    std::fill(std::begin(settings.stored), std::end(settings.stored), StoredValue{});
    saveSettingsGroup(settings, SettingsGroup::Category);
    // A flag written in place of the number would give 1 here; 504 shows that the number itself
    // goes back.
    EXPECT_EQ(stored(u"cday5offbkcolor")->bytes, dword(504));
    EXPECT_EQ(stored(u"cday3dontchangecolor")->bytes, dword(0));
}

TEST_F(SettingsStore, ASaveWritesOnlyTheValuesWhoseStoredBytesWouldChange) {
    // With 0, the first save would store a text of nulls, the later load through main would turn
    // it into 12, and the save after that would make one write more than the two expected there.
    settings.link = TapActionOpenScheduler; // the initial 0 would read back as 12
    saveSettingsGroup(settings, SettingsGroup::Main);
    // The counter runs on through the test, so later checks compare against a saved count. The 45
    // needs the counter to start at zero for this test.
    const uint64_t first = memoryWriteCount();
    EXPECT_EQ(first, 45u); // the first save writes the whole group
    saveSettingsGroup(settings, SettingsGroup::Main);
    // Nothing has changed since the last save, and the remembered stored values show it, so the
    // count stands still.
    EXPECT_EQ(memoryWriteCount(), first);

    // One changed number, one changed text: two writes, and the key holds both.
    settings.hdclrd = 0x123456;
    // The two changed settings are of different kinds, a colour and a text, as the decision to
    // skip a write has to work for both encodings.
    settings.uilang = UiLanguageEnglish;
    saveSettingsGroup(settings, SettingsGroup::Main);
    EXPECT_EQ(memoryWriteCount(), first + 2);
    EXPECT_EQ(stored(u"hdclrd")->bytes, dword(0x123456));
    EXPECT_EQ(stored(u"uilang")->bytes, utf16(u"1"));

    // A load remembers what it read: a value of another type or size is written back in the
    // item's own encoding, one that already matches is not.
    store(u"hdclrd", kRegBinary, dword(0x123456));
    // Three neighbouring cases: hdclrd has the right bytes but the wrong type, hdclrnd the right
    // type but two bytes, and wdclrd matches in both. The first two are written back and the third
    // is not, which makes two writes.
    store(u"hdclrnd", kRegDword, Bytes{1, 2});
    store(u"wdclrd", kRegDword, dword(settings.wdclrd));
    loadSettingsGroup(settings, SettingsGroup::Main);
    // Read after the stores above, so the difference below measures the save alone.
    const uint64_t loaded = memoryWriteCount();
    saveSettingsGroup(settings, SettingsGroup::Main);
    EXPECT_EQ(memoryWriteCount(), loaded + 2);
    EXPECT_EQ(stored(u"hdclrd")->type, kRegDword);
    // The short value 01 02 was loaded as 0x0201 and goes back as the four bytes 01 02 00 00.
    EXPECT_EQ(stored(u"hdclrnd")->bytes, dword(0x0201));

    // link is one value in two groups: a save through either keeps the other's knowledge true.
    settings.link = TapActionNothing;
    // The appointment group writes "12". The save through main that follows must already know
    // this; if it remembered the old "10", it would write the same text once more.
    saveSettingsGroup(settings, SettingsGroup::Appointment);
    const uint64_t linked = memoryWriteCount();
    saveSettingsGroup(settings, SettingsGroup::Main);
    EXPECT_EQ(memoryWriteCount(), linked);
    EXPECT_EQ(stored(u"link")->bytes, utf16(u"12"));
}

TEST_F(SettingsStore, HeldNumbersTurnTheirFlagOnWhenNotZero) {
    // An absent number leaves the previous one in place, and the flag still follows from it:
    // absent with a previous 1 gives on. Any number but 0 counts as on, also 7 and 0xFFFFFFFF,
    // which is held as -1.
    struct Case {
        const char16_t* name;
        SettingsGroup group;
        std::optional<uint32_t> storedNumber; // nullopt: absent
        int32_t previous;
        int32_t number;
        bool on;
    } cases[] = {
        {u"appointday", SettingsGroup::Appointment, 1, 0, 1, true},
        {u"appointday", SettingsGroup::Appointment, 0, 1, 0, false},
        {u"appointday", SettingsGroup::Appointment, 7, 0, 7, true},
        {u"appointday", SettingsGroup::Appointment, 0xFFFFFFFF, 0, -1, true},
        {u"appointday", SettingsGroup::Appointment, std::nullopt, 0, 0, false},
        {u"appointday", SettingsGroup::Appointment, std::nullopt, 1, 1, true},
        {u"pastdaymark", SettingsGroup::PastDay, 1, 0, 1, true},
        {u"pastdaymark", SettingsGroup::PastDay, 0, 1, 0, false},
        {u"pastdaymark", SettingsGroup::PastDay, std::nullopt, 0, 0, false},
    };
    for (const Case& c : cases) {
        memoryRegistryReset();
        Settings s;
        const SettingValue& r = row(c.name, c.group);
        *r.number(s) = c.previous;
        *r.flag(s) = !c.on; // the flag is derived, whatever it was
        // No store at all in the absent case, which differs from storing 0: the 0 would replace
        // the previous number.
        if (c.storedNumber) {
            store(c.name, kRegDword, dword(*c.storedNumber));
        }
        loadSettingsGroup(s, c.group);
        EXPECT_EQ(*r.number(s), c.number) << show(c.name);
        EXPECT_EQ(*r.flag(s), c.on) << show(c.name);
        saveSettingsGroup(s, c.group);
        // The number goes back as it is held, 7 as 7 and not as 1. A value that was absent is
        // created here with the number the record kept.
        EXPECT_EQ(stored(c.name)->bytes, dword(static_cast<uint32_t>(c.number))) << show(c.name);
    }
}

TEST_F(SettingsStore, CategoryNamesComeFromTheirSubkeys) {
    // As the rename program writes them: the whole 256-character buffer, 512 bytes.
    std::u16string buffer(256, u'\0');
    // The replacements have the same length as what they replace, so the buffer stays at 256
    // characters: "Work" fills places 0 to 3, place 4 stays null, and the leftover text begins at
    // 5. The name has to end at the first null.
    buffer.replace(0, 4, u"Work");
    buffer.replace(5, 7, u"garbage");
    store(kCategoryKeyPaths[0], u"cday1name", kRegSz, utf16(buffer));
    store(kCategoryKeyPaths[3], u"cday4name", kRegSz, utf16(u"Birthdays"));
    store(kCategoryKeyPaths[5], u"cday6name", kRegSz, utf16(u"\u4F11\u307F"));
    // A name under another category's subkey is not that category's name.
    store(kCategoryKeyPaths[1], u"cday1name", kRegSz, utf16(u"Wrong"));
    std::u16string previous = u"Kept";
    // copy adds no null, so the end of "Kept" depends on the rest of the name being null in a new
    // record.
    previous.copy(settings.categories[2].name, previous.size());

    loadCategoryNames(settings);
    EXPECT_EQ(std::u16string(settings.categories[0].name), u"Work");
    EXPECT_EQ(std::u16string(settings.categories[1].name), u"");
    EXPECT_EQ(std::u16string(settings.categories[2].name), u"Kept"); // absent keeps it
    EXPECT_EQ(std::u16string(settings.categories[3].name), u"Birthdays");
    EXPECT_EQ(std::u16string(settings.categories[5].name), u"\u4F11\u307F");
    // Every subkey exists afterwards (create-or-open), and the item never writes a name.
    for (int i = 0; i < kCategoryCount; ++i) {
        // Holds also for the subkeys in which this test stored nothing, so the load itself must
        // have created them.
        EXPECT_TRUE(memoryKeyExists(kCategoryKeyPaths[i]));
    }
    // The third category has a name in the record but none in the registry; the load must not have
    // stored the kept one.
    EXPECT_EQ(memoryValue(kCategoryKeyPaths[2], u"cday3name"), nullptr);
}

TEST_F(SettingsStore, ThemeColoursFollowTheFlags) {
    // A grey that differs from the defaults and from the marker colours below, so each result
    // shows where it came from.
    const uint32_t text = 0x7C7C7C;
    // One text row and one background row leave the theme. Their four colours are set to markers
    // that must survive, while stbkclrd gets a marker that must not, since its row still follows
    // the theme.
    settings.usdfclrwd = false;
    settings.usdfclrsubg = false;
    settings.wdclrd = 0x010101;
    settings.wdclrnd = 0x020202;
    settings.subkclrd = 0x030303;
    settings.subkclrnd = 0x040404;
    settings.stbkclrd = 0x050505;
    applyThemeColours(settings, text);
    EXPECT_EQ(settings.hdclrd, text);
    EXPECT_EQ(settings.hdclrnd, text);
    EXPECT_EQ(settings.tdclrnd, text);
    EXPECT_EQ(settings.hlclrd, text);
    EXPECT_EQ(settings.wdclrd, 0x010101u);
    EXPECT_EQ(settings.wdclrnd, 0x020202u);
    EXPECT_EQ(settings.subkclrd, 0x030303u);
    EXPECT_EQ(settings.subkclrnd, 0x040404u);
    // Background rows do not take the text colour passed in; they go back to a fixed colour,
    // different for the dark and the other case.
    EXPECT_EQ(settings.stbkclrd, 0xFFA6A6u);
    EXPECT_EQ(settings.stbkclrnd, 0xFF0000u);
    EXPECT_EQ(settings.tdbkclrnd, 0x00C400u);
    ASSERT_TRUE(stored(u"hdclrd"));
    EXPECT_EQ(stored(u"hdclrd")->bytes, dword(text));
    // The save covers the whole main group, so the switch that is off is stored along with the
    // colours, as "11".
    EXPECT_EQ(stored(u"usdfclrwd")->bytes, utf16(u"11"));

    // With every flag off nothing is touched and nothing saved.
    memoryRegistryReset();
    // The table of day colour rows reaches the flag of each row, so a row added to it is switched
    // off here too.
    for (const DayColourRowFields& r : kDayColourRows) {
        settings.*r.useTheme = false;
    }
    Settings before = settings;
    applyThemeColours(settings, 0xFFFFFF);
    expectSameSettings(settings, before);
    EXPECT_FALSE(stored(u"hdclrd"));
}

TEST_F(SettingsStore, PickedColourLeavesTheThemeAndResetBringsItBack) {
    // Pointers to members let one loop check several rows. The list has three text rows and two
    // background rows, since the theme treats the two kinds differently.
    struct Case {
        DayColourRow row;
        uint32_t Settings::*dark;
        uint32_t Settings::*notDark;
        bool Settings::*flag;
        const char16_t* darkName;
        const char16_t* flagName;
    } cases[] = {
        {DayColourRow::Header, &Settings::hdclrd, &Settings::hdclrnd, &Settings::usdfclrhd,
         u"hdclrd", u"usdfclrhd"},
        {DayColourRow::Today, &Settings::tdclrd, &Settings::tdclrnd, &Settings::usdfclrtd,
         u"tdclrd", u"usdfclrtd"},
        {DayColourRow::Sunday, &Settings::suclrd, &Settings::suclrnd, &Settings::usdfclrsu,
         u"suclrd", u"usdfclrsu"},
        {DayColourRow::HolidayBackground, &Settings::hlbkclrd, &Settings::hlbkclrnd,
         &Settings::usdfclrhlbg, u"hlbkclrd", u"usdfclrhlbg"},
        {DayColourRow::TodayBackground, &Settings::tdbkclrd, &Settings::tdbkclrnd,
         &Settings::usdfclrtdbg, u"tdbkclrd", u"usdfclrtdbg"},
    };
    for (const Case& c : cases) {
        memoryRegistryReset();
        Settings s;
        // One pick does three things: it sets the dark and the other colour to the same value,
        // takes the row out of the theme by clearing its flag, and saves the main group.
        pickDayColour(s, c.row, 0x00AA55);
        EXPECT_EQ(s.*c.dark, 0x00AA55u);
        EXPECT_EQ(s.*c.notDark, 0x00AA55u);
        EXPECT_FALSE(s.*c.flag);
        // Ends the test if the pick stored nothing, as the next two lines read through the
        // optional.
        ASSERT_TRUE(stored(c.darkName));
        EXPECT_EQ(stored(c.darkName)->bytes, dword(0x00AA55));
        EXPECT_EQ(stored(c.flagName)->bytes, utf16(u"11"));

        // The other rows of this record still follow the theme, so the call does its work and
        // saves; the picked row alone must stay as it is.
        applyThemeColours(s, 0x101010);
        EXPECT_EQ(s.*c.dark, 0x00AA55u) << "the theme no longer touches a picked row";

        // Clears what the pick and the theme call stored, so that a value found after the reset
        // could only come from the reset.
        memoryRegistryReset();
        resetDayColours(s, 0x202020);
        // The flag is on again, so the row will follow the next theme change; a caller that wants
        // this to last has to save the group itself.
        EXPECT_TRUE(s.*c.flag);
        EXPECT_FALSE(stored(c.darkName)) << "the reset saves nothing";
    }
    Settings s;
    // Each row starts out of the theme with colours that no default uses, and different ones for
    // dark and not dark, so a field the reset misses is easy to spot.
    for (const DayColourRowFields& r : kDayColourRows) {
        s.*r.useTheme = false;
        s.*r.dark = 0x333333;
        s.*r.notDark = 0x444444;
    }
    resetDayColours(s, 0x202020);
    // Text rows take the colour passed in for both cases, background rows their fixed defaults.
    // The eight checks sample header, weekday, Saturday or Sunday and holiday rows on both sides.
    EXPECT_EQ(s.hdclrd, 0x202020u);
    EXPECT_EQ(s.wdclrnd, 0x202020u);
    EXPECT_EQ(s.stclrd, 0x202020u);
    EXPECT_EQ(s.hlclrnd, 0x202020u);
    EXPECT_EQ(s.stbkclrd, 0xFFA6A6u);
    EXPECT_EQ(s.subkclrnd, 0x0000FFu);
    EXPECT_EQ(s.hlbkclrd, 0xFF80FFu);
    EXPECT_EQ(s.tdbkclrnd, 0x00C400u);
    for (const DayColourRowFields& r : kDayColourRows) {
        EXPECT_TRUE(s.*r.useTheme);
    }
}

} // namespace
