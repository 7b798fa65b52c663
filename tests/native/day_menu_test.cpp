#include "item/commands.h"
#include "item/day_menu.h"
#include "settings/registry.h"
#include "settings/registry_memory.h"
#include "painted_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

namespace {

// The decimal digits of a number, as menu text.
std::u16string digits(int number) {
    const std::string text = std::to_string(number);
    return std::u16string(text.begin(), text.end());
}

// The menu as a reader sees it, one line each: "[x] caption 40073" for a listed category
// (checked or "[ ]"), "-" for the separator, "> caption" for the submenu, "  caption 40077" for
// an entry of the submenu, "caption 40069" for an entry of the menu.
std::vector<std::u16string> shown(const DayMenuPlan& plan) {
    std::vector<std::u16string> lines;
    for (std::size_t i = 0; i < plan.count; ++i) {
        const DayMenuLine& line = plan.lines[i];
        const char16_t* text = dayMenuCaption(plan, line);
        const std::u16string caption = text != nullptr ? text : u"";
        const std::u16string command = u" " + digits(line.command);
        switch (line.kind) {
        case DayMenuKind::TagCategory:
            lines.push_back((line.checked ? u"[x] " : u"[ ] ") + caption + command);
            break;
        case DayMenuKind::Separator:
            lines.push_back(u"-");
            break;
        case DayMenuKind::CategorySubmenu:
            lines.push_back(u"> " + caption);
            break;
        case DayMenuKind::CategoryDialog:
            lines.push_back(u"  " + caption + command);
            break;
        case DayMenuKind::Entry:
            lines.push_back(caption + command);
            break;
        }
    }
    return lines;
}

void setName(Settings& settings, int category, const char16_t* name) {
    char16_t(&field)[kCategoryNameCapacity] = settings.categories[category - 1].name;
    std::memset(field, 0, sizeof field);
    for (std::size_t i = 0; name[i] != u'\0'; ++i) {
        field[i] = name[i];
    }
}

// The submenu and the four entries that every day menu ends with, for these six captions.
std::vector<std::u16string> tail(const std::vector<std::u16string>& names) {
    std::vector<std::u16string> lines = {u"> カスタム日の設定"};
    for (int n = 1; n <= 6; ++n) {
        lines.push_back(u"  " + names[n - 1] + u" " + digits(40075 + 2 * n));
    }
    lines.insert(lines.end(), {u"カスタム日の名前の変更... 40069", u"予定の設定... 40089",
                               u"過ぎた日の表示設定... 40093", u"予定の表示位置設定... 40098"});
    return lines;
}

const std::vector<std::u16string> kUnnamed = {u"カテゴリ1", u"カテゴリ2", u"カテゴリ3",
                                              u"カテゴリ4", u"カテゴリ5", u"カテゴリ6"};
constexpr const char16_t* kNames[] = {u"Birthdays", u"Paydays",  u"誕生日",
                                      u"Dentist",   u"Football", u"Trips away"};
const std::vector<std::u16string> kNamed(std::begin(kNames), std::end(kNames));

struct MenuCase {
    const char* what;
    unsigned listed;  // bit N - 1: showinmenu of category N on
    unsigned carried; // bit N - 1: the held day carries category N
    bool named;       // the six names of kNamed, otherwise all empty
    bool onDay;
    std::vector<std::u16string> head; // the lines before the tail
};

const MenuCase kMenuCases[] = {
    {"no category listed", 0, 0x3F, true, true, {}},
    {"1 and 4 listed, the day carries 2 and 4",
     0x09,
     0x0A,
     false,
     true,
     {u"[ ] カテゴリ1 40070", u"[x] カテゴリ4 40073", u"-"}},
    {"all six listed",
     0x3F,
     0x25,
     true,
     true,
     {u"[x] Birthdays 40070", u"[ ] Paydays 40071", u"[x] 誕生日 40072", u"[ ] Dentist 40073",
      u"[ ] Football 40074", u"[x] Trips away 40075", u"-"}},
    {"a hold outside any day", 0x3F, 0x3F, true, false, {}},
};

TEST(DayMenu, ListsTheCategoriesShownInTheMenuCheckedByTheDaysMarks) {
    for (const MenuCase& c : kMenuCases) {
        SCOPED_TRACE(c.what);
        Settings settings;
        DayMarkStore marks;
        for (int n = 1; n <= 6; ++n) {
            settings.categories[n - 1].showinmenuOn = (c.listed >> (n - 1) & 1) != 0;
            settings.categories[n - 1].showinmenu = settings.categories[n - 1].showinmenuOn;
            // The days around the held day 25 carry every category; they check nothing.
            marks.masks[n - 1] = 1u << 23 | 1u << 25 | ((c.carried >> (n - 1) & 1) << 24);
        }
        for (int n = 1; c.named && n <= 6; ++n) {
            setName(settings, n, kNames[n - 1]);
        }
        DayMenuPlan plan;
        planDayMenu(plan, settings, marks, c.onDay, 25, InterfaceLanguage::Japanese);
        std::vector<std::u16string> expected = c.head;
        const std::vector<std::u16string> rest = tail(c.named ? kNamed : kUnnamed);
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(shown(plan), expected);
    }
}

TEST(DayMenu, EmptyNamesTakeTheirNumberAndAmpersandsShowAsWritten) {
    Settings settings;
    for (CustomDayCategory& category : settings.categories) {
        category.showinmenuOn = true;
    }
    setName(settings, 2, u"Work & play");
    setName(settings, 5, u"&");
    // The longest name, all ampersands: 510 characters in the menu.
    std::u16string longest(kCategoryNameCapacity - 1, u'&');
    setName(settings, 6, longest.c_str());
    DayMarkStore marks;
    DayMenuPlan plan;
    planDayMenu(plan, settings, marks, true, 1, InterfaceLanguage::Japanese);
    const std::vector<std::u16string> lines = shown(plan);
    const std::vector<std::u16string> listed(lines.begin(), lines.begin() + 5);
    EXPECT_EQ(listed, (std::vector<std::u16string>{
                          u"[ ] カテゴリ1 40070", u"[ ] Work && play 40071", u"[ ] カテゴリ3 40072",
                          u"[ ] カテゴリ4 40073", u"[ ] && 40074"}));
    ASSERT_EQ(plan.lines[5].category, 6);
    EXPECT_EQ(std::u16string(dayMenuCaption(plan, plan.lines[5])),
              std::u16string(2 * (kCategoryNameCapacity - 1), u'&'));
    // The submenu's entries take the same captions.
    EXPECT_EQ(lines[9], u"  Work && play 40079");
    EXPECT_EQ(lines[12], u"  && 40085");
}

// In English the stand-ins of empty names and the entries take their English captions; a name
// stays as it is written, and the lines, commands and checks are those of the Japanese menu.
TEST(DayMenu, InEnglishTheCaptionsAreTheEnglishOnes) {
    Settings settings;
    DayMarkStore marks;
    settings.categories[0].showinmenuOn = true;
    settings.categories[1].showinmenuOn = true;
    setName(settings, 2, u"誕生日");
    marks.masks[1] = 1u << 24;
    DayMenuPlan plan;
    planDayMenu(plan, settings, marks, true, 25, InterfaceLanguage::English);
    const std::vector<std::u16string> expected = {
        u"[ ] Category 1 40070",
        u"[x] 誕生日 40071",
        u"-",
        u"> Custom days",
        u"  Category 1 40077",
        u"  誕生日 40079",
        u"  Category 3 40081",
        u"  Category 4 40083",
        u"  Category 5 40085",
        u"  Category 6 40087",
        u"Rename custom days... 40069",
        u"Appointments... 40089",
        u"Past days... 40093",
        u"Appointment position... 40098",
    };
    EXPECT_EQ(shown(plan), expected);
}

TEST(DayMenu, CaptionsOfTextsAreBoundedByTheirBuffers) {
    char16_t caption[6];
    EXPECT_TRUE(menuCaptionOfText(u"a&b", 4, caption, 6));
    EXPECT_EQ(std::u16string(caption), u"a&&b");
    // Five characters and the null do not fit in six.
    EXPECT_FALSE(menuCaptionOfText(u"a&b&", 5, caption, 6));
    EXPECT_EQ(caption[0], u'\0');
    // A text without a null within its capacity ends there.
    const char16_t unterminated[3] = {u'x', u'y', u'z'};
    EXPECT_TRUE(menuCaptionOfText(unterminated, 3, caption, 6));
    EXPECT_EQ(std::u16string(caption), u"xyz");
    EXPECT_FALSE(menuCaptionOfText(u"x", 2, caption, 0));
}

// A measure of menu text for the tests: 6 pixels a character, 12 for one of the wide (CJK)
// characters, 8 for the "…"; surrogates 6 each. Counts its calls.
struct FakeMenuFont {
    int calls = 0;
};

int fakeWidth(const char16_t* text, std::size_t length, void* context) {
    ++static_cast<FakeMenuFont*>(context)->calls;
    int width = 0;
    for (std::size_t i = 0; i < length; ++i) {
        width += text[i] == u'\u2026' ? 8 : text[i] >= 0x3000 && text[i] < 0xD800 ? 12 : 6;
    }
    return width;
}

struct FitCase {
    const char* what;
    const char16_t* name;
    int budget;
    const char16_t* shown;
};

TEST(DayMenu, NamesTooWideForTheScreenAreCutWithAnEllipsis) {
    const std::u16string longest(kCategoryNameCapacity - 1, u'x');
    const std::u16string longestShown = std::u16string(20, u'x') + u"\u2026";
    const FitCase cases[] = {
        {"a name that fits exactly stays whole", u"Birthdays", 54, u"Birthdays"},
        {"one pixel short: cut", u"Birthdays", 53, u"Birthda\u2026"},
        {"Japanese characters are wider", u"誕生日のお祝い", 50, u"誕生日\u2026"},
        {"no space before the ellipsis", u"Work and play", 40, u"Work\u2026"},
        {"no surrogate pair split", u"ab\U0001F382cd", 28, u"ab\u2026"},
        {"the pair kept whole where it fits", u"ab\U0001F382cd", 32, u"ab\U0001F382\u2026"},
        {"not even one character: the ellipsis alone", u"Birthdays", 9, u"\u2026"},
        {"an empty name stays empty", u"", 0, u""},
        {"255 characters", longest.c_str(), 128, longestShown.c_str()},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMenuFont font;
        const MenuTextFit fit = {fakeWidth, &font, c.budget};
        char16_t out[kCategoryNameCapacity + 2];
        fitMenuName(c.name, kCategoryNameCapacity, fit, out, std::size(out));
        EXPECT_EQ(std::u16string(out), c.shown);
        // Halving the lengths: a handful of measures, not one for each character.
        EXPECT_LE(font.calls, 10);
    }
}

TEST(DayMenu, FittingNeverWritesPastItsBuffers) {
    FakeMenuFont font;
    const MenuTextFit fit = {fakeWidth, &font, 20};
    // A name without a null within its capacity ends there; an output too small for it and the
    // ellipsis is left empty, one of size 0 untouched.
    const char16_t unterminated[4] = {u'a', u'b', u'c', u'd'};
    char16_t out[8];
    std::fill(std::begin(out), std::end(out), u'#');
    fitMenuName(unterminated, 4, fit, out, 6);
    EXPECT_EQ(std::u16string(out), u"ab\u2026");
    EXPECT_EQ(out[5], u'#');
    fitMenuName(unterminated, 4, fit, out, 5);
    EXPECT_EQ(out[0], u'\0');
    out[0] = u'#';
    fitMenuName(unterminated, 4, fit, out, 0);
    EXPECT_EQ(out[0], u'#');
}

// The menu's lines of the categories show the fitted names, ampersands still doubled; without a
// measure every name is whole.
TEST(DayMenu, ThePlanShowsEachNameFittedToTheMenu) {
    Settings settings;
    settings.categories[0].showinmenuOn = true;
    setName(settings, 1, u"Tom & Jerry's birthday");
    setName(settings, 3, u"Dentist");
    FakeMenuFont font;
    const MenuTextFit fit = {fakeWidth, &font, 60};
    DayMarkStore marks;
    DayMenuPlan plan;
    planDayMenu(plan, settings, marks, true, 1, InterfaceLanguage::English, fit);
    std::vector<std::u16string> lines = shown(plan);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], u"[ ] Tom && Je\u2026 40070");
    EXPECT_EQ(lines[3], u"  Tom && Je\u2026 40077");
    EXPECT_EQ(lines[5], u"  Dentist 40081");
    EXPECT_EQ(lines[4], u"  Category 2 40079");
    planDayMenu(plan, settings, marks, true, 1, InterfaceLanguage::English);
    lines = shown(plan);
    EXPECT_EQ(lines[0], u"[ ] Tom && Jerry's birthday 40070");
}

// Every command that the item window accepts is on one of the two menus, each once.
TEST(DayMenu, TheTwoMenusOfferEveryCommand) {
    std::vector<uint16_t> offered;
    for (const TapMenuItem& row : kTapMenu) {
        if (row.kind == TapMenuKind::Entry) {
            offered.push_back(row.command);
        }
    }
    for (const TapMenuItem& row : kDayKindSubmenu) {
        offered.push_back(row.command);
    }
    for (const DayMenuItem& row : kDayMenu) {
        if (row.command != 0) {
            offered.push_back(row.command);
        }
    }
    for (const ItemCommand& command : kItemCommands) {
        EXPECT_EQ(std::count(offered.begin(), offered.end(), command.id), 1) << command.id;
    }
    EXPECT_EQ(offered.size(), std::size(kItemCommands));
}

// The item after a paint of December 2008 on a large screen (painted_item.h): day 25 at
// (100, 100), day 12 at (168, 45).
ItemState paintedItem() {
    ItemState item = paintedLargeItem();
    item.cells[dayCellIndex(0, 4, 4)] = {25, 100, 100};
    item.cells[dayCellIndex(0, 3, 1)] = {12, 168, 45};
    return item;
}

void storeName(int category, const char16_t* name) {
    std::u16string path = std::u16string(kItemKeyPath) + u"\\customdate";
    path += static_cast<char16_t>(u'0' + category);
    std::u16string value = u"cday";
    value += static_cast<char16_t>(u'0' + category);
    value += u"name";
    char16_t buffer[kCategoryNameCapacity] = {};
    for (std::size_t i = 0; name[i] != u'\0'; ++i) {
        buffer[i] = name[i];
    }
    RegKey key;
    ASSERT_EQ(regCreateKey(path.c_str(), key), RegStatus::Ok);
    regSetValue(key, value.c_str(), kRegSz, buffer, sizeof buffer);
    regCloseKey(key);
}

void storeMask(int category, uint32_t mask) {
    std::u16string path = std::u16string(kItemKeyPath) + u"\\customdate";
    path += static_cast<char16_t>(u'0' + category);
    path += u"\\200812";
    std::u16string value = u"cday";
    value += static_cast<char16_t>(u'0' + category);
    value += u"DWORD";
    RegKey key;
    ASSERT_EQ(regCreateKey(path.c_str(), key), RegStatus::Ok);
    regSetValue(key, value.c_str(), kRegDword, &mask, sizeof mask);
    regCloseKey(key);
}

TEST(DayMenu, AHoldOnADaySelectsItAndReadsItsMarksAndTheNamesAsStoredNow) {
    memoryRegistryReset();
    ItemState item = paintedItem();
    Settings settings;
    settings.nummondisp = 3;
    settings.link = TapActionOpenScheduler;
    settings.categories[1].showinmenuOn = true;
    settings.categories[4].showinmenuOn = true;
    storeName(2, u"Paydays");
    storeMask(2, 1u << 24);
    storeMask(5, 1u << 11);

    DayMenuPlan plan;
    holdOnItem(item, settings, 101, 101, plan);
    EXPECT_TRUE(item.selected.chosen);
    EXPECT_EQ(item.selected.year, 2008);
    EXPECT_EQ(item.selected.month, 12);
    EXPECT_EQ(item.selected.day, 25);
    std::vector<std::u16string> lines = shown(plan);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::u16string>(lines.begin(), lines.begin() + 3),
              (std::vector<std::u16string>{u"[x] Paydays 40071", u"[ ] カテゴリ5 40074", u"-"}));

    // The menu's choice untags the day; labelsmith renames meanwhile; the next hold on another
    // day shows both.
    runItemCommand(item, 40071);
    storeName(2, u"Salary");
    holdOnItem(item, settings, 169, 46, plan);
    EXPECT_EQ(item.selected.day, 12);
    lines = shown(plan);
    EXPECT_EQ(std::vector<std::u16string>(lines.begin(), lines.begin() + 3),
              (std::vector<std::u16string>{u"[ ] Salary 40071", u"[x] カテゴリ5 40074", u"-"}));
    holdOnItem(item, settings, 101, 101, plan);
    EXPECT_EQ(shown(plan)[0], u"[ ] Salary 40071");

    // Off the days (the icon row, a cell's edge, the space between cells): no category, no
    // separator, and the selected day stays.
    for (auto [x, y] : {std::pair{10, 10}, std::pair{100, 101}, std::pair{140, 100}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        holdOnItem(item, settings, x, y, plan);
        EXPECT_EQ(shown(plan), tail({u"カテゴリ1", u"Salary", u"カテゴリ3", u"カテゴリ4",
                                     u"カテゴリ5", u"カテゴリ6"}));
        EXPECT_EQ(item.selected.day, 25);
    }
    EXPECT_EQ(memoryOpenKeyCount(), 0);
    memoryRegistryReset();
}

} // namespace
