// Stored values that do not fit their buffers, or that carry another registry type than the
// item writes: cut to the buffer, never read or written past it (run under ASan; the neighbours
// inside the record are checked too, where ASan cannot see an overrun).
#include "settings/registry.h"
#include "settings/registry_memory.h"
#include "settings/settings.h"
#include "settings/value_table.h"

#include "stored_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Registry types the item does not write itself; a stored value can still carry them, and the
// loads below must cope.
constexpr uint32_t kRegMultiSz = 7;
constexpr uint32_t kRegQword = 11;

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Points at the registry's own entry, null when the value is absent, so it is looked up anew after
// a save instead of being kept.
const MemoryValue* stored(const char16_t* name) {
    return memoryValue(kItemKeyPath, name);
}

// Gives each test an empty registry. The open-key count is checked before the final reset, so a
// load or save that forgets to close its key fails the test that ran it.
class OversizedValues : public ::testing::Test {
  protected:
    void SetUp() override { memoryRegistryReset(); }
    void TearDown() override {
        EXPECT_EQ(memoryOpenKeyCount(), 0);
        memoryRegistryReset();
    }
};

// As a number this would read 0x37373737, and as text a run of the character 0x3737, so a load
// that accepted it would show in the results below.
const Bytes kHuge(70000, 0x37); // beyond any sensible size

TEST_F(OversizedValues, TextValuesTakeTheirFirstNineCharacters) {
    // The text is the raw bytes taken as UTF-16 whatever the type, cut at nine characters or the
    // first null, with an odd last byte dropped. The setting is then converted from that cut text:
    // ten 3s become 333333333, which is no known language, so uilang falls back to English. The
    // DWORD bytes 32 00 00 00 read as the text "2".
    struct Case {
        const char* what;
        const char16_t* name;
        SettingsGroup group;
        uint32_t type;
        Bytes bytes;
        const char16_t* before; // loaded first, or null
        std::u16string text;    // the ValueText afterwards
        int32_t setting;
    } cases[] = {
        {"13 digits", u"aligntype", SettingsGroup::Position, kRegSz, utf16(u"1234567890123"),
         nullptr, u"123456789", 123456789},
        {"10 characters", u"uilang", SettingsGroup::Main, kRegSz, utf16(u"3333333333"), nullptr,
         u"333333333", UiLanguageEnglish},
        {"text, null, then garbage", u"uilang", SettingsGroup::Main, kRegSz,
         utf16(u"3") + Bytes{0, 0} + Bytes(600, 0x78), nullptr, u"3", UiLanguageFile},
        {"odd byte count", u"aligntype", SettingsGroup::Position, kRegSz,
         utf16(u"12") + Bytes{0x33}, nullptr, u"12", 12},
        {"a single byte", u"aligntype", SettingsGroup::Position, kRegSz, {0x35}, u"4", u"", 0},
        {"empty", u"heighttype", SettingsGroup::Height, kRegSz, {}, u"2", u"", 0},
        {"number as text",
         u"heighttype",
         SettingsGroup::Height,
         kRegDword,
         {0x32, 0, 0, 0},
         nullptr,
         u"2",
         2},
        {"number 2 as text",
         u"uilang",
         SettingsGroup::Main,
         kRegDword,
         {2, 0, 0, 0},
         nullptr,
         u"\x02",
         UiLanguageEnglish},
        {"binary switch", u"smonday", SettingsGroup::Main, kRegBinary, utf16(u"10"), nullptr, u"10",
         1},
        {"multi-string", u"heighttype", SettingsGroup::Height, kRegMultiSz,
         utf16(u"2") + Bytes{0, 0, 0, 0}, nullptr, u"2", 2},
        {"beyond any sensible size: as if absent", u"aligntype", SettingsGroup::Position, kRegSz,
         kHuge, u"4", u"4", 4},
    };
    for (const Case& c : cases) {
        memoryRegistryReset();
        Settings s;
        const SettingValue* r = nullptr;
        for (const SettingValue& candidate : settingValuesOf(c.group)) {
            if (std::u16string_view(candidate.name) == c.name) {
                // The name alone is enough here because the search stays inside one group; across
                // groups it would not be, as link exists in two.
                r = &candidate;
            }
        }
        ASSERT_NE(r, nullptr);
        if (c.before != nullptr) {
            // An earlier load leaves a text behind, which separates two outcomes: an empty or
            // one-byte value replaces the "4" with an empty text, while a value that is too large
            // counts as absent and leaves it.
            store(kItemKeyPath, c.name, kRegSz, utf16(c.before));
            loadSettingsGroup(s, c.group);
        }
        store(kItemKeyPath, c.name, c.type, c.bytes);
        loadSettingsGroup(s, c.group);
        const ValueText& text = s.texts.*r->text;
        // The last element has to stay null before the text is read as a string on the next line;
        // without that null the read would run on into the neighbouring text.
        EXPECT_EQ(text.text[kValueTextCapacity - 1], u'\0') << c.what;
        EXPECT_EQ(std::u16string(text.text), c.text) << c.what;
        // A switch keeps its result in a bool reached through flag, the other text forms in an
        // integer reached through number, so the form decides which accessor may be called.
        const int32_t setting =
            r->form == ValueForm::Switch ? (*r->flag(s) ? 1 : 0) : *r->number(s);
        EXPECT_EQ(setting, c.setting) << c.what;
        // Every other ValueText of the record is untouched (their values are absent).
        for (const SettingValue& other : kSettingValues) {
            if (other.text != nullptr && other.text != r->text) {
                EXPECT_EQ((s.texts.*other.text).text[0], u'\0') << c.what;
            }
        }
    }
}

// The cut is permanent: 14 digits go in, the first nine are kept and converted to 987654321, which
// still fits an int32_t, and the save replaces the longer stored text with those nine.
TEST_F(OversizedValues, CutTextIsWrittenBackAsCut) {
    Settings s;
    store(kItemKeyPath, u"aligntype", kRegSz, utf16(u"98765432109876"));
    loadSettingsGroup(s, SettingsGroup::Position);
    EXPECT_EQ(s.aligntype, 987654321);
    saveSettingsGroup(s, SettingsGroup::Position);
    ASSERT_NE(stored(u"aligntype"), nullptr);
    EXPECT_EQ(stored(u"aligntype")->bytes, utf16(u"987654321"));
}

TEST_F(OversizedValues, NumbersTakeTheirFirstFourBytes) {
    // Whatever the type, the first four bytes are taken with the lowest first, and missing bytes
    // count as 0: 34 12 gives 0x1234, and the text "5", bytes 35 00, gives 0x35. A value with no
    // bytes is present and gives 0, unlike the oversized one, which leaves the initial 30.
    struct Case {
        const char* what;
        const char16_t* name;
        SettingsGroup group;
        uint32_t type;
        Bytes bytes;
        uint32_t expected;
    } cases[] = {
        {"8 bytes",
         u"heightvalue",
         SettingsGroup::Height,
         kRegDword,
         {0x7B, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
         123},
        {"2 bytes, zero-extended",
         u"heightvalue",
         SettingsGroup::Height,
         kRegBinary,
         {0x34, 0x12},
         0x1234},
        {"no bytes", u"heightvalue", SettingsGroup::Height, kRegDword, {}, 0},
        {"text as a colour", u"hdclrd", SettingsGroup::Main, kRegSz, utf16(u"5"), 0x35},
        {"quad word",
         u"cday2bkclr",
         SettingsGroup::Category,
         kRegQword,
         {0x11, 0x22, 0x33, 0x00, 0x44, 0x55, 0x66, 0x77},
         0x332211},
        {"binary of 16 bytes", u"pastdayclr", SettingsGroup::PastDay, kRegBinary,
         Bytes{0xA6, 0xA6, 0xFF, 0x00} + Bytes(12, 0xEE), 0xFFA6A6},
        {"beyond any sensible size: as if absent", u"caledispxv", SettingsGroup::Position,
         kRegBinary, kHuge, 30},
    };
    for (const Case& c : cases) {
        memoryRegistryReset();
        Settings s;
        // Starting values that no case expects, so a load that leaves the field alone cannot pass;
        // the case without bytes must turn 999 into 0.
        s.heightvalue = 999;
        s.hdclrd = 0xABCDEF;
        store(kItemKeyPath, c.name, c.type, c.bytes);
        loadSettingsGroup(s, c.group);
        uint32_t value = 0;
        for (const SettingValue& r : settingValuesOf(c.group)) {
            if (std::u16string_view(r.name) == c.name) {
                // Rows of plain numbers have no colour accessor, so a null one sends the read to
                // number instead.
                value = r.colour ? *r.colour(s) : static_cast<uint32_t>(*r.number(s));
            }
        }
        EXPECT_EQ(value, c.expected) << c.what;
        // A save writes the 4 bytes the item holds, as REG_DWORD.
        saveSettingsGroup(s, c.group);
        ASSERT_NE(stored(c.name), nullptr);
        EXPECT_EQ(stored(c.name)->type, kRegDword) << c.what;
        EXPECT_EQ(stored(c.name)->bytes.size(), 4u) << c.what;
    }
}

TEST_F(OversizedValues, HeldNumbersOfOtherSizesDecideTheirFlagFromFourBytes) {
    Settings s;
    // The first 4 bytes are 0: off, whatever follows.
    store(kItemKeyPath, u"pastdaymark", kRegBinary, Bytes{0, 0, 0, 0, 1, 1, 1, 1});
    // One byte is enough: 01 is zero-extended to 1 and switches the flag on, while the eight-byte
    // value above gives 0 and leaves its flag off.
    store(kItemKeyPath, u"appointday", kRegBinary, Bytes{1});
    loadSettingsGroup(s, SettingsGroup::PastDay);
    loadSettingsGroup(s, SettingsGroup::Appointment);
    EXPECT_EQ(s.pastdaymark, 0);
    EXPECT_FALSE(s.pastdaymarkOn);
    EXPECT_EQ(s.appointday, 1);
    EXPECT_TRUE(s.appointdayOn);
}

TEST_F(OversizedValues, NamesTakeTheirFirst255Characters) {
    const std::u16string longName(300, u'N');
    const std::u16string exact(255, u'E');
    const std::u16string fullBuffer(256, u'F'); // 512 bytes without any null
    // The buffer holds 255 characters and a null. A stored name may lack its null or fill all 256
    // places, and then the last character gives way to the null. An odd last byte is dropped, so
    // "Ab" followed by 43 stays "Ab", and the number bytes 42 00 41 00 read as "BA".
    struct Case {
        const char* what;
        uint32_t type;
        Bytes bytes;
        std::u16string name;
    } cases[] = {
        {"300 characters", kRegSz, utf16(longName), longName.substr(0, 255)},
        {"255 characters, no null", kRegSz, utf16(exact), exact},
        {"512 bytes, no null", kRegSz, utf16(fullBuffer), fullBuffer.substr(0, 255)},
        {"odd byte count", kRegSz, utf16(u"Ab") + Bytes{0x43}, u"Ab"},
        {"a number", kRegDword, {0x42, 0x00, 0x41, 0x00}, u"BA"},
        {"empty", kRegSz, {}, u""},
        {"beyond any sensible size: as if absent", kRegSz, kHuge, u"Before"},
    };
    for (const Case& c : cases) {
        memoryRegistryReset();
        Settings s;
        // The first load puts "Before" in the name, so an empty value, which clears it, can be
        // told from an oversized one, which keeps it.
        store(kCategoryKeyPaths[0], u"cday1name", kRegSz, utf16(u"Before"));
        loadCategoryNames(s);
        // A marker in the field right behind the name: a write one character too long would change
        // it. It is set after the first load and checked after the second.
        s.categories[0].bkshape = 0x5A5A5A5A;
        store(kCategoryKeyPaths[0], u"cday1name", c.type, c.bytes);
        loadCategoryNames(s);
        EXPECT_EQ(s.categories[0].name[kCategoryNameCapacity - 1], u'\0') << c.what;
        EXPECT_EQ(std::u16string(s.categories[0].name), c.name) << c.what;
        EXPECT_EQ(s.categories[0].bkshape, 0x5A5A5A5A) << c.what << ": the field after the name";
        // The next category's name catches an overrun that goes beyond the fields of the first.
        EXPECT_EQ(s.categories[1].name[0], u'\0') << c.what;
    }
}

} // namespace
