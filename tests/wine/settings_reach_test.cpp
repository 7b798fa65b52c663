// Options written into the real registry reach the item: at its creation, and later through a
// group load followed by a pending refresh, as an options dialog does it.
#include "dialog_driver.h"
#include "item/item_win32.h"
#include "wine_support.h"

#include <gtest/gtest.h>

namespace {

struct StoredCase {
    const char* what;
    void (*write)();
    DWORD firstHeight;
};

const StoredCase kStored[] = {
    {"custom height",
     [] {
         storeItemText(L"heighttype", L"2");
         storeItemNumber(L"heightvalue", 123);
     },
     123},
    {"true VGA with font 8 uses the row for 11",
     [] {
         storeItemText(L"realvga", L"10");
         storeItemText(L"fonts", L"8");
     },
     8 * 18 + 42},
    {"no icons: 18 pixels less",
     [] {
         storeItemText(L"jiconoff", L"10");
         storeItemText(L"ciconoff", L"10");
     },
     170 - 18},
    {"only the move icons off keeps the icon row", [] { storeItemText(L"jiconoff", L"10"); }, 170},
};

TEST(StoredSettings, ReachTheFirstRefreshQuery) {
    for (const StoredCase& c : kStored) {
        SCOPED_TRACE(c.what);
        deleteItemKey();
        c.write();
        HostedItem hosted;
        ASSERT_TRUE(openHostedItem(hosted, true));
        EXPECT_EQ(queryRefresh(hosted), TRUE);
        EXPECT_EQ(hosted.listItem.cyp, c.firstHeight);
        closeHostedItem(hosted);
    }
    deleteItemKey();
}

TEST(StoredSettings, AHeightWrittenLaterReachesTheHostOnceARefreshIsPending) {
    deleteItemKey();
    RecordingHost host;
    openRecordingHost(host);
    libraryAttach(GetModuleHandleW(nullptr));
    HANDLE ready = CreateEventW(nullptr, TRUE, TRUE, TODAY_SHELL_READY_EVENT);
    TODAYLISTITEM listItem{};
    HWND window = InitializeCustomItem(&listItem, host.window);
    ASSERT_NE(window, nullptr);
    auto query = [&] {
        return SendMessageW(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE,
                            reinterpret_cast<WPARAM>(&listItem), 0);
    };
    EXPECT_EQ(query(), TRUE);
    EXPECT_EQ(listItem.cyp, 170u);

    storeItemText(L"heighttype", L"2");
    storeItemNumber(L"heightvalue", 123);
    EXPECT_EQ(query(), FALSE); // the item reads its options only when asked to
    loadSettingsGroup(g_settings, SettingsGroup::Height);
    g_item.refreshPending = true;
    EXPECT_EQ(query(), TRUE);
    EXPECT_EQ(listItem.cyp, 123u);
    EXPECT_EQ(query(), FALSE);

    DestroyWindow(window);
    libraryDetach();
    CloseHandle(ready);
    closeRecordingHost(host);
    deleteItemKey();
}

TEST(ScreenCustomHeight, StaysWhereverTheCalendarStands) {
    // The calendar placed low in a short item: its icon row lies below the item's bottom, but
    // the menu square at the top left is inside, so the stored height is the height.
    deleteItemKey();
    storeItemText(L"aligntypey", L"2");
    storeItemNumber(L"caledispyv", 500);
    storeItemNumber(L"caledispyh", 500);
    storeItemText(L"heighttype", L"2");
    storeItemNumber(L"heightvalue", 100);
    HostedItem hosted;
    ASSERT_TRUE(openHostedItem(hosted, true));
    EXPECT_EQ(queryRefresh(hosted), TRUE);
    EXPECT_EQ(hosted.listItem.cyp, 100u);
    // A paint places the icon row at the custom position; the height the host is told stays.
    SetWindowPos(hosted.window, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), 100, SWP_NOZORDER);
    InvalidateRect(hosted.window, nullptr, TRUE);
    SendMessageW(hosted.window, WM_PAINT, 0, 0);
    EXPECT_EQ(queryRefresh(hosted), FALSE);
    EXPECT_EQ(hosted.listItem.cyp, 100u);
    closeHostedItem(hosted);
    deleteItemKey();
}

} // namespace
