// Hostile stored values: every value of the item key, the category names and the day marks
// stored absent, empty, too short, of another type, huge, with embedded nulls and at the limits
// of 32 bits. Each reads as the settled rules say (a text as its first nine UTF-16 characters, a
// number as its first four bytes zero-extended, anything over 64 KiB as absent), and the item
// built from them paints, answers taps over its whole area and answers the refresh query without
// reading or writing past a buffer or overflowing (ASan and UBSan).
#include "item/layout.h"
#include "item/lifecycle.h"
#include "item/month_view.h"
#include "item/paint_plan.h"
#include "item/taps.h"
#include "settings/day_marks.h"
#include "settings/registry.h"
#include "settings/registry_memory.h"
#include "settings/settings.h"
#include "settings/value_table.h"

#include "stored_bytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One way a value can be stored: absent, or a type and bytes. A text value and a number value
// of the same case get bytes of their own kind where the case says so.
struct Hostile {
    const char* what;
    bool absent;
    uint32_t textType;
    Bytes textBytes;
    uint32_t numberType;
    Bytes numberBytes;
};

Bytes dwordOf(int32_t value) {
    return dword(static_cast<uint32_t>(value));
}

const std::vector<Hostile>& hostileCases() {
    static const std::vector<Hostile> cases = {
        {"absent", true, 0, {}, 0, {}},
        {"empty", false, kRegSz, {}, kRegDword, {}},
        {"1 byte", false, kRegSz, {0x39}, kRegDword, {0x39}},
        {"3 bytes", false, kRegSz, {0x31, 0x00, 0x32}, kRegDword, {0x01, 0x02, 0x03}},
        {"binary for a text, text for a number", false, kRegBinary, utf16(u"2"), kRegSz,
         utf16(u"12")},
        {"number for a text", false, kRegDword, dword(0x32), kRegBinary, dword(7)},
        {"1 KiB of 0xFF", false, kRegSz, Bytes(1024, 0xFF), kRegDword, Bytes(1024, 0xFF)},
        {"70 KiB", false, kRegSz, Bytes(70 * 1024, 0x33), kRegDword, Bytes(70 * 1024, 0x33)},
        {"embedded nulls", false, kRegSz, utf16(u"1") + Bytes{0, 0} + utf16(u"2"), kRegDword,
         Bytes{0, 0, 0, 1, 0, 0}},
        {"negative", false, kRegSz, utf16(u"-5"), kRegDword, dwordOf(-5)},
        {"INT_MIN", false, kRegSz, utf16(u"-2147483648"), kRegDword, dwordOf(INT32_MIN)},
        {"INT_MAX", false, kRegSz, utf16(u"2147483647"), kRegDword, dwordOf(INT32_MAX)},
    };
    return cases;
}

bool isTextForm(ValueForm form) {
    return form == ValueForm::DigitText || form == ValueForm::TwoDigitText ||
           form == ValueForm::Switch;
}

// What a whole-value read gives: nothing for an absent value or one over 64 KiB.
std::optional<Bytes> readable(const Hostile& c, bool text) {
    const Bytes& bytes = text ? c.textBytes : c.numberBytes;
    if (c.absent || bytes.size() > 64 * 1024) {
        return std::nullopt;
    }
    return bytes;
}

// The text of stored bytes: UTF-16 units (an odd last byte dropped), at most capacity - 1, read
// up to the first null.
std::u16string textOf(const Bytes& bytes, std::size_t capacity) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size() && text.size() < capacity - 1; i += 2) {
        text.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
    }
    return text.substr(0, text.find(u'\0'));
}

// The number of stored bytes: the first four, little-endian, a shorter value zero-extended.
uint32_t numberOf(const Bytes& bytes) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < bytes.size() && i < 4; ++i) {
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    return value;
}

void storeHostile(const char16_t* path, const char16_t* name, const Hostile& c, bool text) {
    if (!c.absent) {
        store(path, name, text ? c.textType : c.numberType, text ? c.textBytes : c.numberBytes);
    }
}

class HostileSettings : public ::testing::Test {
  protected:
    void SetUp() override { memoryRegistryReset(); }
    void TearDown() override {
        EXPECT_EQ(memoryOpenKeyCount(), 0);
        memoryRegistryReset();
    }
};

TEST_F(HostileSettings, EveryValueReadsAsTheRulesSay) {
    for (const Hostile& c : hostileCases()) {
        for (const SettingValue& row : kSettingValues) {
            memoryRegistryReset();
            const bool text = isTextForm(row.form);
            storeHostile(kItemKeyPath, row.name, c, text);
            Settings s;
            Settings initial;
            loadAllSettingsAtCreation(s);
            const std::optional<Bytes> bytes = readable(c, text);
            const std::string where =
                std::string(c.what) + " in " +
                std::string(row.name, row.name + std::char_traits<char16_t>::length(row.name));
            if (text) {
                const ValueText& got = s.texts.*row.text;
                EXPECT_EQ(got.text[kValueTextCapacity - 1], u'\0') << where;
                EXPECT_EQ(std::u16string(got.text),
                          bytes ? textOf(*bytes, kValueTextCapacity) : u"")
                    << where;
            } else if (row.form == ValueForm::Colour) {
                EXPECT_EQ(*row.colour(s), bytes ? numberOf(*bytes) : *row.colour(initial)) << where;
            } else {
                EXPECT_EQ(*row.number(s),
                          bytes ? static_cast<int32_t>(numberOf(*bytes)) : *row.number(initial))
                    << where;
            }
        }
    }
}

TEST_F(HostileSettings, CategoryNamesAndDayMarksReadAsTheRulesSay) {
    for (const Hostile& c : hostileCases()) {
        memoryRegistryReset();
        for (int n = 0; n < kCategoryCount; ++n) {
            storeHostile(kCategoryKeyPaths[n], kCategoryNameValues[n], c, true);
        }
        char16_t monthKey[96];
        char16_t valueName[16];
        ASSERT_TRUE(monthMarkKeyPath(monthKey, std::size(monthKey), 4, 2009, 2));
        ASSERT_TRUE(monthMarkValueName(valueName, std::size(valueName), 4));
        storeHostile(monthKey, valueName, c, false);

        Settings s;
        loadCategoryNames(s);
        const std::optional<Bytes> name = readable(c, true);
        for (int n = 0; n < kCategoryCount; ++n) {
            EXPECT_EQ(s.categories[n].name[kCategoryNameCapacity - 1], u'\0') << c.what;
            EXPECT_EQ(std::u16string(s.categories[n].name),
                      name ? textOf(*name, kCategoryNameCapacity) : u"")
                << c.what;
        }
        DayMarkStore marks;
        loadMonthMarks(marks, 2009, 2);
        const std::optional<Bytes> mask = readable(c, false);
        EXPECT_EQ(marks.masks[3], mask ? numberOf(*mask) : 0u) << c.what;
        // A mask with bits beyond day 31 marks no day beyond it.
        EXPECT_FALSE(dayCarriesMark(marks, 4, 32));
    }
}

struct Screen {
    int width, height;
};
constexpr Screen kScreens[] = {{240, 320}, {320, 240}, {480, 640}, {640, 480}};

// The item built from hostile settings paints on every screen with one to three months (and with
// the custom positions in use), answers taps over its whole area and the refresh query.
TEST_F(HostileSettings, TheItemRunsCleanOnEveryHostileRecord) {
    for (const Hostile& c : hostileCases()) {
        memoryRegistryReset();
        for (const SettingValue& row : kSettingValues) {
            storeHostile(kItemKeyPath, row.name, c, isTextForm(row.form));
        }
        for (int n = 0; n < kCategoryCount; ++n) {
            storeHostile(kCategoryKeyPaths[n], kCategoryNameValues[n], c, true);
        }
        for (const Screen& screen : kScreens) {
            for (int months = 1; months <= 3; ++months) {
                for (int32_t aligntype : {0, 4}) {
                    ItemState item;
                    Settings settings;
                    runItemCreation(item, settings, screen.width, screen.height,
                                    LocalDate{2009, 2, 14, 6});
                    refreshScreenFacts(item.layout, screen.width, screen.height);
                    settings.nummondisp = months;
                    if (aligntype == 4) {
                        settings.aligntype = 4;
                        settings.aligntypey = 2;
                    }
                    uint32_t cyp = 0;
                    answerRefreshQuery(item, settings, &cyp, [] { return true; });
                    EXPECT_GE(cyp, 1u) << c.what;
                    EXPECT_LE(cyp, static_cast<uint32_t>(kMaximumItemHeight)) << c.what;

                    PaintInputs inputs;
                    inputs.windowWidth = screen.width;
                    inputs.windowHeight = static_cast<int32_t>(cyp);
                    inputs.today = {2009, 2, 14, 6};
                    inputs.lineHeight = item.layout.lineHeight;
                    inputs.charWidth = item.layout.charWidth;
                    PaintPlan plan;
                    planPaint(plan, item, settings, inputs);
                    EXPECT_GE(item.layout.iconY, 4) << c.what;
                    for (int y = 0; y < static_cast<int>(cyp) && y < 400; y += 7) {
                        for (int x = 0; x < screen.width; x += 7) {
                            decideTap(item, settings, x, y);
                        }
                    }
                }
            }
        }
    }
}

// Positions at the limits of 32 bits place the calendar off the screen without overflowing; the
// icon row stays at y 4 or below it.
TEST_F(HostileSettings, PositionsAtTheLimitsStayOffTheScreen) {
    for (int32_t position : {INT32_MIN, INT32_MIN + 1, -100000, 100000, INT32_MAX - 1, INT32_MAX}) {
        for (int months = 1; months <= 3; ++months) {
            ItemState item;
            Settings settings;
            settings.aligntype = 4;
            settings.aligntypey = 2;
            settings.caledispxv = settings.caledispxh = position;
            settings.caledispyv = settings.caledispyh = position;
            settings.nummondisp = months;
            refreshScreenFacts(item.layout, 480, 640);
            estimateMetrics(item.layout, settings);
            PaintInputs inputs;
            inputs.windowWidth = 480;
            inputs.windowHeight = 300;
            inputs.lineHeight = 16;
            inputs.charWidth = 6;
            PaintPlan plan;
            planPaint(plan, item, settings, inputs);
            for (const DayCell& cell : item.cells) {
                if (cell.day != 0) {
                    EXPECT_TRUE(cell.x < 0 || cell.x >= 480 || cell.y < 0 || cell.y >= 300)
                        << position;
                }
            }
            EXPECT_EQ(item.layout.iconY, position < 0 ? 4 : item.layout.gridTop - 20) << position;
        }
    }
}

TEST_F(HostileSettings, ThreeMonthsStartLastMonthWhateverNummondispSays) {
    Settings settings;
    settings.startlastm = true;
    const LocalDate today{2009, 1, 14, 3};
    for (int32_t nummondisp : {3, 4, 9, INT32_MAX}) {
        settings.nummondisp = nummondisp;
        MonthView view;
        resetToToday(view, settings, today);
        EXPECT_EQ(view.firstYear, 2008) << nummondisp;
        EXPECT_EQ(view.firstMonth, 12) << nummondisp;
    }
    for (int32_t nummondisp : {INT32_MIN, 0, 1, 2}) {
        settings.nummondisp = nummondisp;
        MonthView view;
        resetToToday(view, settings, today);
        EXPECT_EQ(view.firstMonth, 1) << nummondisp;
    }
}

} // namespace
