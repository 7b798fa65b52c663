// labelsmith's core: the layout of the six rows on every screen, the taps on their buttons, the
// launch code on the command line, and the names as the registry holds them.
#include "labelsmith/launch_code.h"
#include "labelsmith/layout.h"
#include "labelsmith/names.h"
#include "settings/registry_memory.h"
#include "settings/value_table.h"

#include "stored_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ScreenLayout {
    int32_t width, height;
    int32_t tops[kLabelsmithRows];
    int32_t buttonLeft, buttonRight; // the tap span, both inclusive
    int32_t rowHeight;               // taps from the row top to top + rowHeight
};

constexpr ScreenLayout kScreenLayouts[] = {
    {240, 320, {30, 68, 106, 144, 182, 220}, 185, 235, 18},  // narrow portrait
    {320, 240, {15, 46, 77, 108, 139, 170}, 185, 235, 18},   // narrow landscape: below 325
    {480, 640, {60, 133, 206, 279, 352, 425}, 360, 460, 36}, // wide portrait
    {640, 480, {30, 79, 128, 177, 226, 275}, 360, 460, 36},  // wide landscape
    {324, 400, {30, 68, 106, 144, 182, 220}, 185, 235, 18},  // the widest narrow screen
    {325, 400, {60, 133, 206, 279, 352, 425}, 360, 460, 36}, // the narrowest wide screen
    {400, 400, {60, 133, 206, 279, 352, 425}, 360, 460, 36}, // square: portrait
    {326, 325, {30, 79, 128, 177, 226, 275}, 360, 460, 36},  // one wider than high: landscape
};

TEST(LabelsmithLayout, RowsAndButtonsOfEveryScreen) {
    for (const ScreenLayout& screen : kScreenLayouts) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        const LayoutMetrics& layout = layoutFor(screen.width, screen.height);
        EXPECT_EQ(layout.nameLeft, 10);
        for (int k = 1; k <= kLabelsmithRows; ++k) {
            const int32_t top = screen.tops[k - 1];
            EXPECT_EQ(rowTop(layout, k), top) << "row " << k;
            // Drawn: the tap span's width, and two pixels taller than the tap range.
            const ButtonPlacement button = buttonOf(layout, top);
            EXPECT_EQ(button.left, screen.buttonLeft);
            EXPECT_EQ(button.right, screen.buttonRight);
            EXPECT_EQ(button.top, top);
            EXPECT_EQ(button.bottom, top + screen.rowHeight + 2);
            EXPECT_EQ(button.captionLeft, screen.buttonLeft + 7);
            EXPECT_EQ(button.captionTop, top + 3);
        }
        // The tap range of each row, at its corners and just outside them.
        RecordedRows rows;
        for (int k = 1; k <= kLabelsmithRows; ++k) {
            rows.top[k - 1] = rowTop(layout, k);
        }
        for (int k = 1; k <= kLabelsmithRows; ++k) {
            const int32_t top = screen.tops[k - 1];
            const int32_t bottom = top + screen.rowHeight;
            EXPECT_EQ(hitRow(layout, rows, screen.buttonLeft, top), k);
            EXPECT_EQ(hitRow(layout, rows, screen.buttonRight, bottom), k);
            EXPECT_EQ(hitRow(layout, rows, screen.buttonLeft - 1, top), 0);
            EXPECT_EQ(hitRow(layout, rows, screen.buttonRight + 1, bottom), 0);
            EXPECT_EQ(hitRow(layout, rows, screen.buttonLeft, top - 1), 0);
            EXPECT_EQ(hitRow(layout, rows, screen.buttonRight, bottom + 1), 0);
        }
    }
}

TEST(LabelsmithLayout, TapsAgainstTheRecordedRowsOfASmallScreen) {
    const LayoutMetrics& layout = layoutFor(240, 320);
    RecordedRows rows;
    for (int k = 1; k <= kLabelsmithRows; ++k) {
        rows.top[k - 1] = rowTop(layout, k);
    }
    struct Tap {
        int32_t x, y;
        int row;
    } taps[] = {
        {235, 48, 1}, // the last pixel of the button's tap range
        {236, 48, 0}, // right of it
        {200, 49, 0}, // below the tap range, still inside the drawn button
        {200, 50, 0}, // between the rows
        {10, 40, 0},  // on the name
        {-5, 40, 0},  {200, 230, 6}, {200, 239, 0},
    };
    for (const Tap& tap : taps) {
        EXPECT_EQ(hitRow(layout, rows, tap.x, tap.y), tap.row) << tap.x << ", " << tap.y;
    }
    // Rows are tested against the tops the paint recorded, not the layout's.
    rows.top[2] = 300;
    EXPECT_EQ(hitRow(layout, rows, 200, 110), 0);
    EXPECT_EQ(hitRow(layout, rows, 200, 310), 3);
}

TEST(LabelsmithLaunchCode, TheCommandLineReadsAsADecimalNumber) {
    static_assert(kLaunchCode == 57, "the cases below write the launch code out");
    struct Case {
        const char16_t* commandLine;
        int32_t code;
        bool fromItem;
    } cases[] = {
        {u"57", 57, true},    {u"57abc", 57, true}, // the digits up to the first other character
        {u"  57", 57, true},                        // leading white space
        {u"\t57", 57, true},  {u"+57", 57, true},   // a sign
        {u"57 57", 57, true}, {u"0x39", 0, false},  // hexadecimal is not read as such
        {u"", 0, false},      {u"5", 5, false},     {u"570", 570, false},
        {u"-57", -57, false}, {u"abc57", 0, false}, {u"99999999999", 2147483647, false},
    };
    for (const Case& c : cases) {
        const std::u16string line = c.commandLine;
        SCOPED_TRACE(std::string(line.begin(), line.end()));
        EXPECT_EQ(launchCodeOf(c.commandLine), c.code);
        EXPECT_EQ(isLaunchCode(launchCodeOf(c.commandLine)), c.fromItem);
    }
    EXPECT_FALSE(isLaunchCode(launchCodeOf(nullptr)));
}

class LabelsmithNames : public ::testing::Test {
  protected:
    void SetUp() override { memoryRegistryReset(); }
    void TearDown() override {
        EXPECT_EQ(memoryOpenKeyCount(), 0);
        memoryRegistryFailOpens(false);
        memoryRegistryReset();
    }
    void type(int index, const std::u16string& text) {
        // What the edit box hands over: the text and its terminating null, the rest of the
        // buffer as an earlier name left it.
        text.copy(names.name[index], text.size());
        names.name[index][text.size()] = u'\0';
    }
    static Bytes storedName(int index) {
        const MemoryValue* value =
            memoryValue(kCategoryKeyPaths[index], kCategoryNameValues[index]);
        return value != nullptr && value->type == kRegSz ? value->bytes : Bytes{};
    }
    // The 512 bytes of a stored name: its characters, then nulls.
    static Bytes wholeBuffer(const std::u16string& text) {
        Bytes bytes = utf16(text);
        bytes.resize(2 * kCategoryNameCapacity, 0);
        return bytes;
    }
    CategoryNames names;
};

TEST_F(LabelsmithNames, ARenameStoresTheNameItsNullAndNullsTo512Bytes) {
    const std::u16string longName(200, u'L');
    type(2, longName);
    ASSERT_TRUE(storeCategoryName(names, 2));
    EXPECT_EQ(storedName(2), wholeBuffer(longName));
    // A shorter name leaves nothing of the longer one behind.
    type(2, u"Paydays");
    ASSERT_TRUE(storeCategoryName(names, 2));
    EXPECT_EQ(storedName(2), wholeBuffer(u"Paydays"));
    EXPECT_EQ(std::u16string(names.name[2], kCategoryNameCapacity),
              u"Paydays" + std::u16string(kCategoryNameCapacity - 7, u'\0'));
    // An empty name is stored empty; only that one name is written.
    type(4, u"");
    ASSERT_TRUE(storeCategoryName(names, 4));
    EXPECT_EQ(storedName(4), wholeBuffer(u""));
    for (int i : {0, 1, 3, 5}) {
        EXPECT_EQ(memoryValue(kCategoryKeyPaths[i], kCategoryNameValues[i]), nullptr) << i;
    }
    // The item reads back what was stored.
    Settings settings;
    loadCategoryNames(settings);
    EXPECT_EQ(std::u16string(settings.categories[2].name), u"Paydays");
    EXPECT_EQ(std::u16string(settings.categories[4].name), u"");
}

TEST_F(LabelsmithNames, AFullBufferIsStoredCutTo255Characters) {
    for (char16_t& c : names.name[0]) {
        c = u'\u8A95'; // no terminating null anywhere
    }
    ASSERT_TRUE(storeCategoryName(names, 0));
    EXPECT_EQ(storedName(0), wholeBuffer(std::u16string(255, u'\u8A95')));
    EXPECT_EQ(names.name[0][kCategoryNameCapacity - 1], u'\0');
}

TEST_F(LabelsmithNames, NamesAreReadWholeAndCutTo255) {
    const std::u16string tooLong(300, u'x');
    store(kCategoryKeyPaths[1], kCategoryNameValues[1], kRegSz, utf16(tooLong));
    store(kCategoryKeyPaths[5], kCategoryNameValues[5], kRegSz, wholeBuffer(u"\u4F11\u307F"));
    type(3, u"Kept");
    readCategoryNames(names);
    EXPECT_EQ(std::u16string(names.name[1]), tooLong.substr(0, 255));
    EXPECT_EQ(names.name[1][kCategoryNameCapacity - 1], u'\0');
    EXPECT_EQ(names.name[2][0], u'\0') << "the buffer after the long name";
    EXPECT_EQ(std::u16string(names.name[3]), u"Kept") << "an absent name keeps the buffer";
    EXPECT_EQ(std::u16string(names.name[5]), u"\u4F11\u307F");
    // Missing keys are created.
    for (int i = 0; i < kCategoryCount; ++i) {
        EXPECT_TRUE(memoryKeyExists(kCategoryKeyPaths[i])) << i;
    }
}

TEST_F(LabelsmithNames, AKeyThatCannotBeHadStoresAndReadsNothing) {
    type(0, u"New");
    memoryRegistryFailOpens(true);
    EXPECT_FALSE(storeCategoryName(names, 0));
    readCategoryNames(names);
    EXPECT_EQ(std::u16string(names.name[0]), u"New");
    memoryRegistryFailOpens(false);
    EXPECT_FALSE(memoryKeyExists(kCategoryKeyPaths[0]));
    EXPECT_FALSE(storeCategoryName(names, 6));
    EXPECT_FALSE(storeCategoryName(names, -1));
}

// The rename dialog's OK after the reads of its name: the user's text is stored, but a name that
// no read could have, left as shown (empty), is never written over what the key may hold.
TEST_F(LabelsmithNames, AnOkNeverWritesTheEmptyBufferOfANameThatCouldNotBeRead) {
    struct Case {
        const char* what;
        bool storedBefore;       // the key holds "Gym" before the reads
        bool readAtStart;        // the window's read at start answers
        bool readAtDialog;       // the dialog's read answers
        std::u16string typed;    // what the edit box holds at OK
        std::u16string expected; // the name stored after OK (absent: no value)
        bool stored;
    };
    const Case cases[] = {
        {"both reads refused, left as shown", true, false, false, u"", u"Gym", false},
        {"both reads refused, a new name typed", true, false, false, u"Swim", u"Swim", true},
        {"read at start, the dialog's read refused", true, true, false, u"Gym", u"Gym", true},
        {"read, cleared by the user", true, true, true, u"", u"", true},
        {"absent, left empty", false, true, true, u"", u"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        memoryRegistryReset();
        names = CategoryNames{};
        if (c.storedBefore) {
            store(kCategoryKeyPaths[1], kCategoryNameValues[1], kRegSz, wholeBuffer(u"Gym"));
        }
        for (bool answers : {c.readAtStart, c.readAtDialog}) {
            memoryRegistryFailOpens(!answers);
            readCategoryNames(names);
        }
        memoryRegistryFailOpens(false);
        char16_t typed[kCategoryNameCapacity] = {};
        c.typed.copy(typed, c.typed.size());
        EXPECT_EQ(confirmCategoryName(names, 1, typed), c.stored);
        EXPECT_EQ(storedName(1), wholeBuffer(c.expected));
        for (int i : {0, 2, 3, 4, 5}) {
            EXPECT_EQ(memoryValue(kCategoryKeyPaths[i], kCategoryNameValues[i]), nullptr) << i;
        }
    }
}

} // namespace
