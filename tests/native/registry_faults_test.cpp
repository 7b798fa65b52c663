// The registry refusing a call, as a device short of memory refuses it: each failable call of an
// item's life (creation, refresh queries, paints, a hold and a day-menu choice) failing in turn.
// Whatever failed, no stored value changes except as the user's choice changes it, and once the
// registry answers again the item shows what an item created afresh over the same key shows.
#include "item/commands.h"
#include "item/day_menu.h"
#include "item/lifecycle.h"
#include "item/paint_plan.h"
#include "item/user_files.h"
#include "settings/registry_memory.h"
#include "settings/value_table.h"

#include "stored_bytes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr LocalDate kToday = {2009, 3, 14, 6}; // a Saturday
constexpr int kTaggedDay = 10;

// A user's key: one month, the second holiday file, font size 7, English, the header colour
// picked, the second category named, with its background on and a mark on the 3rd.
void storeUsersKey() {
    const auto text = [](const char16_t* name, std::u16string_view value) {
        store(kItemKeyPath, name, kRegSz, utf16(value));
    };
    text(u"nummondisp", u"1");
    text(u"hdcountry", u"5");
    text(u"fonts", u"7");
    text(u"uilang", u"1");
    text(u"bkground", u"2");
    text(u"smonday", u"10");
    text(u"usdfclrhd", u"11");
    store(kItemKeyPath, u"hdclrd", kRegDword, dword(0x123456));
    store(kItemKeyPath, u"hdclrnd", kRegDword, dword(0x123456));
    store(kItemKeyPath, u"cday2bkclr", kRegDword, dword(0x00AA00));
    store(kItemKeyPath, u"cday2bkshape", kRegDword, dword(DayShapeSquare));
    store(kCategoryKeyPaths[1], u"cday2name", kRegSz, utf16(u"Gym"));
    store(u"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate2\\20093", u"cday2DWORD",
          kRegDword, dword(1u << 2));
}

struct RunningItem {
    ItemState item;
    Settings settings;
    uint32_t cyp = 0; // the host's list entry
    PaintPlan plan;
};

bool shellReady() {
    return true;
}

// The item's folder under a Program Files of the test's own, with the second holiday file: the
// 7th and the 20th of the month shown.
struct ProgramFiles {
    std::filesystem::path folder;
    std::u16string path;
    ProgramFiles() {
        folder = std::filesystem::temp_directory_path() /
                 ("moonleaf-faults-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "Moonleaf");
        std::ofstream(folder / "Moonleaf" / "fete2.txt", std::ios::binary)
            << "format=2 2009/3/7 2009/3/20\r\n";
        const std::string text = folder.string();
        path.assign(text.begin(), text.end());
    }
    ~ProgramFiles() { std::filesystem::remove_all(folder); }
};

const std::u16string& programFilesPath() {
    static const ProgramFiles files;
    return files.path;
}

// The item's own steps, as its window procedure runs them.
void create(RunningItem& run) {
    const std::u16string& folder = programFilesPath();
    folder.copy(run.item.programFilesPath, kProgramFilesCapacity - 1);
    runItemCreation(run.item, run.settings, 240, 320, kToday);
    run.item.layout.iconSize = 16;
    readUserFiles(run.item, run.settings);
}

void query(RunningItem& run) {
    recoverUnreadSettings(run.item, run.settings, kToday);
    answerRefreshQuery(run.item, run.settings, &run.cyp, shellReady);
}

void paint(RunningItem& run) {
    recoverUnreadSettings(run.item, run.settings, kToday);
    PaintInputs inputs;
    inputs.windowWidth = 240;
    inputs.windowHeight = run.item.layout.itemHeight;
    inputs.today = kToday;
    inputs.todayTextColour = 0x000000;
    // The painter measures its font; here the measure follows the size, so that a size read
    // wrong shows in the plan.
    const int size = run.settings.fonts + (run.settings.realvga ? 3 : 0);
    inputs.lineHeight = size + 4;
    inputs.charWidth = size / 2 + 1;
    planPaint(run.plan, run.item, run.settings, inputs);
}

// Held on the tagged day, then the day menu's tag of the second category chosen.
void tagDay(RunningItem& run) {
    for (const DayCell& cell : run.item.cells) {
        if (cell.day == kTaggedDay) {
            DayMenuPlan menu;
            holdOnItem(run.item, run.settings, cell.x + 1, cell.y + 1, menu);
            runItemCommand(run.item, CMD_TAG_CATEGORY2);
            return;
        }
    }
    ADD_FAILURE() << "day " << kTaggedDay << " was not painted";
}

// Creation, a refresh query, two paints, a refresh query and a day-menu choice.
void runPath(RunningItem& run) {
    create(run);
    query(run);
    paint(run);
    paint(run);
    query(run);
    tagDay(run);
}

std::string described(const PaintPlan& plan) {
    std::ostringstream out;
    for (const DrawRecord& r : plan.records) {
        out << static_cast<int>(r.kind) << ' ' << r.x << ',' << r.y;
        if (r.kind == DrawKind::Shape) {
            const ShapeRecord& s = r.shape;
            out << " shape " << static_cast<int>(s.kind) << ' ' << s.category << ' '
                << static_cast<int>(s.figure) << ' ' << s.left << ',' << s.top << ',' << s.right
                << ',' << s.bottom << " colour " << s.colour << " pen " << s.penWidth << ' '
                << s.nullBrush;
        } else if (r.kind == DrawKind::Text) {
            out << " text ";
            for (const char16_t* c = r.text.text; *c != u'\0'; ++c) {
                out << static_cast<unsigned>(*c) << '.';
            }
            out << ' ' << r.text.x << ',' << r.text.y << " colour " << r.text.colour;
        }
        out << '\n';
    }
    return out.str();
}

std::string shown(const MemoryEntry& e) {
    std::string out;
    for (char16_t c : e.key + u"\\" + e.name) {
        out += static_cast<char>(c);
    }
    return out;
}

const MemoryEntry* findEntry(const std::vector<MemoryEntry>& entries, const MemoryEntry& e) {
    for (const MemoryEntry& other : entries) {
        if (other.key == e.key && other.name == e.name) {
            return &other;
        }
    }
    return nullptr;
}

// Every value of after is as in before or as in chosen (the clean run's key); none is gone
// that both hold.
void expectOnlyChosenChanges(const std::vector<MemoryEntry>& before,
                             const std::vector<MemoryEntry>& chosen,
                             const std::vector<MemoryEntry>& after) {
    for (const MemoryEntry& e : after) {
        const MemoryEntry* was = findEntry(before, e);
        const MemoryEntry* clean = findEntry(chosen, e);
        EXPECT_TRUE((was != nullptr && was->value == e.value) ||
                    (clean != nullptr && clean->value == e.value))
            << shown(e) << " written with what the user never chose";
    }
    for (const MemoryEntry& e : before) {
        if (findEntry(chosen, e) != nullptr) {
            EXPECT_NE(findEntry(after, e), nullptr) << shown(e) << " is gone";
        }
    }
}

class RegistryFaults : public ::testing::Test {
  protected:
    void SetUp() override { memoryRegistryReset(); }
    void TearDown() override {
        EXPECT_EQ(memoryOpenKeyCount(), 0) << "a key stayed open";
        memoryRegistryReset();
    }
};

// The item as a clean run of the path leaves it, and what that run's failable calls were.
struct CleanRun {
    std::vector<MemoryEntry> before;
    std::vector<MemoryEntry> after;
    uint64_t failableCalls = 0;
};

CleanRun cleanRun() {
    CleanRun clean;
    memoryRegistryReset();
    storeUsersKey();
    clean.before = memoryRegistryEntries();
    memoryRegistryFailCall(0);
    RunningItem run;
    runPath(run);
    clean.failableCalls = memoryRegistryFailableCalls();
    clean.after = memoryRegistryEntries();
    return clean;
}

// After the failures: a refresh query and a paint with every call answered show what an item
// created afresh over the key as it now stands shows, and neither writes a value again.
void expectRecovered(RunningItem& run) {
    query(run);
    paint(run);
    const std::string recovered = described(run.plan);
    const char16_t* name = run.settings.categories[1].name;
    RunningItem fresh;
    Settings afresh;
    fresh.settings = afresh;
    create(fresh);
    query(fresh);
    paint(fresh);
    EXPECT_EQ(recovered, described(fresh.plan));
    EXPECT_EQ(std::u16string(name), std::u16string(fresh.settings.categories[1].name));
    EXPECT_EQ(run.settings.unread, 0u);
}

TEST_F(RegistryFaults, EachFailingCallOfCreationPaintsQueriesAndADayChoiceLosesNothing) {
    const CleanRun clean = cleanRun();
    // Creation's loads alone make more than a hundred calls.
    ASSERT_GT(clean.failableCalls, 100u);
    for (uint64_t n = 1; n <= clean.failableCalls; ++n) {
        SCOPED_TRACE(testing::Message()
                     << "call " << n << " of " << clean.failableCalls << " fails");
        memoryRegistryReset();
        storeUsersKey();
        memoryRegistryFailCall(n);
        RunningItem run;
        runPath(run);
        expectOnlyChosenChanges(clean.before, clean.after, memoryRegistryEntries());
        memoryRegistryFailCall(0);
        expectRecovered(run);
        expectOnlyChosenChanges(clean.before, clean.after, memoryRegistryEntries());
        if (HasFailure()) {
            break; // one failing call shown in full is enough
        }
    }
}

// Every open and create failing while the item is created, then the registry answering again:
// the first refresh query reads the settings, nothing that creation could not read is written
// over, and the paints show the user's settings without the item being created again.
TEST_F(RegistryFaults, ALoadThatFailedAtCreationIsReadAgainAndNeverWrittenOver) {
    const CleanRun clean = cleanRun();
    memoryRegistryReset();
    storeUsersKey();
    RunningItem run;
    memoryRegistryFailOpens(true);
    create(run);
    memoryRegistryFailOpens(false);
    EXPECT_NE(run.settings.unread, 0u);
    EXPECT_EQ(run.settings.nummondisp, 3) << "the defaults stand in while nothing was read";
    const std::vector<MemoryEntry> before = memoryRegistryEntries();
    query(run);
    EXPECT_EQ(run.settings.unread, 0u);
    EXPECT_EQ(run.settings.nummondisp, 1);
    EXPECT_EQ(run.settings.hdcountry, HolidayCountryFile2);
    EXPECT_EQ(run.settings.fonts, 7);
    EXPECT_EQ(run.settings.uilang, UiLanguageEnglish);
    EXPECT_EQ(std::u16string(run.settings.categories[1].name), u"Gym");
    paint(run);
    paint(run);
    query(run);
    tagDay(run);
    expectOnlyChosenChanges(before, clean.after, memoryRegistryEntries());
    expectRecovered(run);
}

// A main group whose load was refused (its key, a size query, a data read) is written neither by
// the theme colours of a paint nor by a colour pick: the record holds defaults where the key
// holds the user's values.
TEST_F(RegistryFaults, AGroupThatCouldNotBeReadIsNotWrittenBack) {
    for (uint64_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(testing::Message() << "call " << n << " of the load fails");
        memoryRegistryReset();
        storeUsersKey();
        const std::vector<MemoryEntry> before = memoryRegistryEntries();
        Settings settings;
        memoryRegistryFailCall(n);
        EXPECT_FALSE(loadSettingsGroup(settings, SettingsGroup::Main));
        memoryRegistryFailCall(0);
        applyThemeColours(settings, 0xFFFFFF);
        pickDayColour(settings, DayColourRow::Weekday, 0x0000FF);
        EXPECT_EQ(memoryRegistryEntries(), before);
        EXPECT_TRUE(loadSettingsGroup(settings, SettingsGroup::Main));
        EXPECT_EQ(settings.hdcountry, HolidayCountryFile2);
    }
}

// The OK of a dialog is the user's choice: it writes its group even when the dialog's own load
// could not read it, and the group counts as read from then on.
TEST_F(RegistryFaults, ADialogsOkWritesItsGroupWhateverTheLoadRead) {
    storeUsersKey();
    Settings settings;
    memoryRegistryFailOpens(true);
    EXPECT_FALSE(loadSettingsGroup(settings, SettingsGroup::Position));
    memoryRegistryFailOpens(false);
    settings.aligntype = 3;
    saveSettingsGroup(settings, SettingsGroup::Position);
    EXPECT_EQ(memoryValue(kItemKeyPath, u"aligntype"), nullptr);
    confirmSettingsGroup(settings, SettingsGroup::Position);
    const MemoryValue* stored = memoryValue(kItemKeyPath, u"aligntype");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->bytes, utf16(u"3"));
    EXPECT_EQ(settings.unread & unreadBit(SettingsGroup::Position), 0u);
}

// A day mask that could not be read is neither written back by a paint nor flipped by a tag:
// the marks of the month stay, and the tag can be tried again.
TEST_F(RegistryFaults, AMaskThatCouldNotBeReadKeepsTheMonthsMarks) {
    storeUsersKey();
    const char16_t* month = u"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate2\\20093";
    DayMarkStore marks;
    bool refreshPending = false;
    // The calls of the second category's load: its create, then its query.
    for (uint64_t n : {3u, 4u}) {
        SCOPED_TRACE(n);
        memoryRegistryFailCall(n);
        loadMonthMarks(marks, 2009, 3);
        memoryRegistryFailCall(0);
        EXPECT_TRUE(marks.unread[1]);
        storeMonthMark(marks, 2, 2009, 3);
        memoryRegistryFailCall(n);
        toggleDayMark(marks, refreshPending, 2, 2009, 3, kTaggedDay);
        memoryRegistryFailCall(0);
        ASSERT_NE(memoryValue(month, u"cday2DWORD"), nullptr);
        EXPECT_EQ(memoryValue(month, u"cday2DWORD")->bytes, dword(1u << 2));
    }
    toggleDayMark(marks, refreshPending, 2, 2009, 3, kTaggedDay);
    EXPECT_EQ(memoryValue(month, u"cday2DWORD")->bytes, dword((1u << 2) | (1u << 9)));
}

// A dialog's OK whose save could not write: the item shows the user's choice, and its next
// paint writes it, so that the key and the picture agree again.
TEST_F(RegistryFaults, AChoiceThatCouldNotBeSavedIsSavedAtTheNextPaint) {
    storeUsersKey();
    RunningItem run;
    create(run);
    query(run);
    paint(run);
    run.settings.aligntype = 3;
    memoryRegistryFailCall(1); // the save's create of the key
    confirmSettingsGroup(run.settings, SettingsGroup::Position);
    memoryRegistryFailCall(0);
    EXPECT_EQ(memoryValue(kItemKeyPath, u"aligntype"), nullptr);
    paint(run);
    const MemoryValue* stored = memoryValue(kItemKeyPath, u"aligntype");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->bytes, utf16(u"3"));
    EXPECT_EQ(run.settings.unsaved, 0u);
}

} // namespace
