/*
 * Runs the item command identifiers through runItemCommand on a fresh ItemState and compares the
 * returned plan, the changed state and the dialog template picked for a screen size. The tag
 * commands also write day masks, so their test reads the result back from the in-memory registry
 * through storedMask. That registry outlives a single test, so the one test that writes to it
 * resets it at its start and end. The last tests tie the command table to the tap menu tables, so
 * a command offered in one and missing from the other fails here.
 */
#include "item/commands.h"
#include "settings/registry_memory.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct DialogCase {
    uint16_t command;
    bool onTapMenu;
    // Expected template numbers: portrait for a screen taller than it is wide, landscape for the
    // other shapes.
    uint16_t portrait, landscape;
};

// The options dialogs and their templates.
constexpr DialogCase kDialogs[] = {
    {40051, true, 111, 529},  {40095, true, 518, 528},  {40100, true, 522, 523},
    {40055, true, 112, 513},  {40053, true, 502, 516},  {40054, true, 501, 509},
    {40102, true, 531, 532},  {40046, true, 113, 514},  {40016, true, 503, 508},
    {40089, false, 506, 527}, {40093, false, 507, 515}, {40098, false, 520, 526},
};

TEST(CommandTable, DialogCommandsOpenTheirTemplateByScreenShape) {
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.command);
        ItemState item;
        // A value other than the starting 0, so that a dialog command that cleared or set the
        // category would show.
        item.currentCategory = 4;
        CommandPlan plan = runItemCommand(item, c.command);
        EXPECT_EQ(plan.step, CommandStep::OpenDialog);
        EXPECT_EQ(plan.command, c.command);
        EXPECT_EQ(item.currentCategory, 4); // only the category commands change it
        const ItemCommand* command = findItemCommand(c.command);
        // Stops the test here on null, since the next line reads through the pointer.
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->onTapMenu, c.onTapMenu);
        EXPECT_EQ(optionsDialogTemplate(c.command, 240, 320), c.portrait);
        EXPECT_EQ(optionsDialogTemplate(c.command, 480, 640), c.portrait);
        EXPECT_EQ(optionsDialogTemplate(c.command, 320, 240), c.landscape);
        EXPECT_EQ(optionsDialogTemplate(c.command, 640, 480), c.landscape);
        // Equal sides count as landscape: portrait needs a height strictly greater than the width.
        EXPECT_EQ(optionsDialogTemplate(c.command, 240, 240), c.landscape);
    }
}

// Category n belongs to commands[n - 1], so n = 3 runs 40081. All six share the templates 505 and
// 512, so the template number does not tell the categories apart; currentCategory has to be set by
// the time the plan is returned.
TEST(CommandTable, CategoryCommandsMakeTheirCategoryCurrentBeforeTheDialog) {
    const uint16_t commands[] = {40077, 40079, 40081, 40083, 40085, 40087};
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        ItemState item;
        CommandPlan plan = runItemCommand(item, commands[n - 1]);
        EXPECT_EQ(item.currentCategory, n);
        EXPECT_EQ(plan.step, CommandStep::OpenDialog);
        EXPECT_EQ(plan.command, commands[n - 1]);
        EXPECT_EQ(optionsDialogTemplate(commands[n - 1], 240, 320), 505);
        EXPECT_EQ(optionsDialogTemplate(commands[n - 1], 320, 240), 512);
        EXPECT_FALSE(findItemCommand(commands[n - 1])->onTapMenu);
    }
}

// The stored mask of category n for December 2008, or -1 when it is absent.
int64_t storedMask(int n) {
    std::u16string path = u"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate";
    path += static_cast<char16_t>(u'0' + n);
    path += u"\\200812";
    std::u16string name = u"cday";
    name += static_cast<char16_t>(u'0' + n);
    name += u"DWORD";
    const MemoryValue* value = memoryValue(path, name);
    // A mask read into 64 bits lies between 0 and 4294967295, so -1 cannot be mistaken for one.
    if (value == nullptr || value->bytes.size() != 4) {
        return -1;
    }
    // The bytes are stored lowest first: 0, 0, 0, 1 gives 1 << 24. The top byte is widened before
    // its shift, because as an int a byte of 0x80 or more would reach the sign bit and make the
    // mask negative.
    return value->bytes[0] | value->bytes[1] << 8 | value->bytes[2] << 16 |
           static_cast<int64_t>(value->bytes[3]) << 24;
}

TEST(CommandTable, TagCommandsToggleTheSelectedDayOfTheirCategory) {
    memoryRegistryReset();
    ItemState item;
    item.refreshPending = false;
    for (uint16_t command = 40070; command <= 40075; ++command) {
        EXPECT_EQ(runItemCommand(item, command).step, CommandStep::Nothing) << command;
    }
    // No day selected yet: no mark written, no refresh asked for.
    EXPECT_FALSE(item.refreshPending);
    // Not even a month key may appear, although a real toggle creates the keys as it loads the
    // month.
    EXPECT_TRUE(memorySubkeys(kItemKeyPath).empty());

    item.selected = {true, 2008, 12, 25};
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        uint16_t command = static_cast<uint16_t>(40069 + n);
        // Cleared on each pass; otherwise the true left by the previous command would hide one
        // that asks for no refresh.
        item.refreshPending = false;
        EXPECT_EQ(runItemCommand(item, command).step, CommandStep::Nothing);
        EXPECT_TRUE(item.refreshPending);
        // Day d is bit d - 1, so the 25th is bit 24.
        EXPECT_EQ(storedMask(n), int64_t{1} << 24);
        EXPECT_EQ(optionsDialogTemplate(command, 240, 320), 0);
    }
    // The same command again removes the tag of its own category only.
    runItemCommand(item, 40072);
    // 40072 is 40069 + 3. The value stays in the registry with mask 0; a deleted value would read
    // as -1.
    EXPECT_EQ(storedMask(3), 0);
    EXPECT_EQ(storedMask(2), int64_t{1} << 24);
    item.selected = {true, 2008, 12, 1};
    runItemCommand(item, 40071);
    // Day 1 adds bit 0 and keeps the 25th: 16777216 + 1.
    EXPECT_EQ(storedMask(2), (int64_t{1} << 24) | 1);
    EXPECT_EQ(item.currentCategory, 0);
    memoryRegistryReset();
}

TEST(CommandTable, LabelsmithAndUnknownCommands) {
    ItemState item;
    EXPECT_EQ(runItemCommand(item, 40069).step, CommandStep::StartLabelsmith);
    EXPECT_EQ(optionsDialogTemplate(40069, 240, 320), 0);
    // Neighbours of the table's identifiers, and identifiers beyond a word, do nothing.
    item.selected = {true, 2008, 12, 25};
    // The last identifier is 105587, whose low 16 bits equal 40051. A lookup that cut it to a word
    // would open that command's dialog.
    for (uint32_t id : {0u, 40042u, 40015u, 40052u, 40076u, 40078u, 40088u, 40101u, 40103u, 65535u,
                        40051u + 65536u}) {
        SCOPED_TRACE(id);
        ItemState before = item;
        CommandPlan plan = runItemCommand(item, id);
        EXPECT_EQ(plan.step, CommandStep::Nothing);
        // Tag commands return Nothing as well, so only the null lookup proves that the identifier
        // is unknown.
        EXPECT_EQ(findItemCommand(id), nullptr);
        EXPECT_EQ(optionsDialogTemplate(id, 240, 320), 0);
        EXPECT_EQ(item.currentCategory, before.currentCategory);
    }
}

TEST(CommandTable, EveryIdentifierOnce) {
    std::set<uint16_t> seen;
    for (const ItemCommand& command : kItemCommands) {
        EXPECT_TRUE(seen.insert(command.id).second) << command.id;
    }
    // 12 dialog, 6 category and 6 tag commands, and the one that starts Labelsmith.
    EXPECT_EQ(seen.size(), 25u);
}

TEST(TapMenuTable, EntriesAreMenuCommandsInTheirOrder) {
    // The zeros stand at the submenu and the separator, which carry no command of their own.
    const uint16_t order[] = {40051, 40095, 40100, 40055, 0, 40102, 40046, 0, 40016};
    ASSERT_EQ(std::size(kTapMenu), std::size(order));
    std::set<uint16_t> onMenu;
    for (std::size_t i = 0; i < std::size(kTapMenu); ++i) {
        EXPECT_EQ(kTapMenu[i].command, order[i]) << i;
        // Without this test the zeros would enter the set and the comparison with the table would
        // fail.
        if (kTapMenu[i].kind == TapMenuKind::Entry) {
            onMenu.insert(kTapMenu[i].command);
        }
    }
    EXPECT_EQ(kTapMenu[4].kind, TapMenuKind::DayKindSubmenu);
    EXPECT_EQ(kTapMenu[7].kind, TapMenuKind::Separator);
    // These entries have to supply 40053 and 40054, the two menu commands absent from the top
    // level.
    for (const TapMenuItem& entry : kDayKindSubmenu) {
        onMenu.insert(entry.command);
    }
    // Exactly the commands that the table marks as offered by the menu.
    std::set<uint16_t> offered;
    for (const ItemCommand& command : kItemCommands) {
        if (command.onTapMenu) {
            offered.insert(command.id);
        }
    }
    EXPECT_EQ(onMenu, offered);
    // In a Windows menu a doubled ampersand shows as one; a single one would underline the next
    // character.
    EXPECT_EQ(std::u16string(kTapMenu[0].caption.japanese),
              u"カレンダーの表示範囲&&フォント設定...");
    EXPECT_EQ(std::u16string(kTapMenu[8].caption.japanese), u"Moonleaf Basic について...");
}

} // namespace
