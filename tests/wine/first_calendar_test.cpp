// The first calendar of a new installation, with the ready-made options as the install step
// writes them for the screen, lies fully inside every device screen.
#include "item/item_win32.h"
#include "linked_item.h"
#include "settings/reg_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A shipped registry file of the source tree, through the drive that shows the machine's root.
RegFile shippedRegFile(const char* name) {
    std::string path = std::string("Z:") + MOONLEAF_SOURCE_DIR + "/resources/" + name;
    return parseRegFile(readTextFile(std::wstring(path.begin(), path.end())));
}

TEST(ScreenFirstCalendar, TheReadyMadeOptionsFitTheScreen) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    deleteItemKey();
    RegFile options = shippedRegFile("moonleaf-options.reg");
    ASSERT_TRUE(options.ok) << options.error;
    ASSERT_TRUE(applyRegFile(options));
    if (width < 320) {
        RegFile narrow = shippedRegFile("moonleaf-options-narrow.reg");
        ASSERT_TRUE(narrow.ok) << narrow.error;
        ASSERT_TRUE(applyRegFile(narrow));
    }
    LinkedItem linked;
    ASSERT_TRUE(openLinkedItem(linked));
    EXPECT_EQ(g_settings.nummondisp, width < 320 ? 2 : 3);
    // Every month of a year: five and six week rows, each first weekday.
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        showFirstMonth(2027, month);
        paintLinkedItem(linked);
        EXPECT_EQ(paintedOutsideScreen(width), "");
    }
    closeLinkedItem(linked);
    deleteItemKey();
}

} // namespace
