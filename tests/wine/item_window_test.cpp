// The item library as the Today host sees it: loaded by ordinal, polled for its height, asked
// to let the host draw the background.
#include "wine_support.h"

#include <gtest/gtest.h>

namespace {

// The default screen of the Wine tests is 480 x 640: the font-size table's large-screen row for
// the initial font size 5 gives h = 16 and a height of 8 x 16 + 42.
constexpr DWORD kInitialLargeScreenHeight = 170;

class ItemWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        deleteItemKey();
        ASSERT_TRUE(openHostedItem(hosted, false));
        window = hosted.window;
    }
    void TearDown() override {
        closeHostedItem(hosted);
        deleteItemKey();
    }
    LRESULT query(TODAYLISTITEM* entry) {
        return SendMessageW(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE,
                            reinterpret_cast<WPARAM>(entry), 0);
    }

    HostedItem hosted;
    HWND window = nullptr;
    TODAYLISTITEM& listItem = hosted.listItem;
    RecordingHost& host = hosted.host;
};

TEST_F(ItemWindow, RefreshQueryWaitsForTheShellThenReportsTheHeightOnce) {
    EXPECT_EQ(GetParent(window), host.window);
    // Not ready yet: no answer, the pending refresh is kept.
    EXPECT_EQ(query(&listItem), FALSE);
    EXPECT_EQ(listItem.cyp, 0u);
    // No list item: no answer either.
    SetEvent(hosted.ready);
    EXPECT_EQ(query(nullptr), FALSE);

    EXPECT_EQ(query(&listItem), TRUE);
    EXPECT_EQ(listItem.cyp, kInitialLargeScreenHeight);
    EXPECT_EQ(query(&listItem), FALSE);
    EXPECT_EQ(listItem.cyp, kInitialLargeScreenHeight);

    // Messages the item leaves to default processing change nothing.
    SendMessageW(window, WM_TODAYCUSTOM_CLEARCACHE, reinterpret_cast<WPARAM>(&listItem), 0);
    SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(query(&listItem), FALSE);

    // A host that rebuilt its list passes a height of 0: the item answers again.
    listItem.cyp = 0;
    EXPECT_EQ(query(&listItem), TRUE);
    EXPECT_EQ(listItem.cyp, kInitialLargeScreenHeight);
}

TEST_F(ItemWindow, WithoutTheShellEventTheQueryNeverAnswers) {
    CloseHandle(hosted.ready);
    hosted.ready = nullptr; // the named event is gone with its last handle
    EXPECT_EQ(query(&listItem), FALSE);
    EXPECT_EQ(listItem.cyp, 0u);
}

TEST_F(ItemWindow, EraseBackgroundHasTheHostDrawTheWatermark) {
    SetWindowPos(window, nullptr, 0, 30, 300, 120, SWP_NOZORDER);
    host.watermarks.clear();
    HDC dc = GetDC(window);
    LRESULT erased = SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(window, dc);
    EXPECT_EQ(erased, TRUE);
    ASSERT_EQ(host.watermarks.size(), 1u);
    const TODAYDRAWWATERMARKINFO& info = host.watermarks[0];
    EXPECT_EQ(info.hdc, dc);
    EXPECT_EQ(info.hwnd, window);
    EXPECT_EQ(info.rc.left, 0);
    EXPECT_EQ(info.rc.top, 0);
    EXPECT_EQ(info.rc.right, 300);
    EXPECT_EQ(info.rc.bottom, 120);
}

TEST_F(ItemWindow, CreationMakesTheItemKey) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Today\\Items\\Moonleaf", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    if (key != nullptr) {
        RegCloseKey(key);
    }
}

TEST(ItemLibrary, LoadsAndUnloadsTwiceInOneProcess) {
    RecordingHost host;
    openRecordingHost(host);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        LoadedItem item = loadItemLibrary();
        ASSERT_NE(item.library, nullptr);
        ASSERT_NE(item.initialize, nullptr);
        HINSTANCE instance = item.library;
        WNDCLASSW registered{};
        EXPECT_TRUE(GetClassInfoW(instance, L"Moonleaf", &registered));
        TODAYLISTITEM listItem{};
        HWND window = item.initialize(&listItem, host.window);
        ASSERT_NE(window, nullptr);
        wchar_t title[32] = L"";
        GetWindowTextW(window, title, 32);
        EXPECT_STREQ(title, L"Moonleaf");
        EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & (WS_CHILD | WS_VISIBLE),
                  WS_CHILD | WS_VISIBLE);
        DestroyWindow(window);
        EXPECT_TRUE(FreeLibrary(item.library));
        EXPECT_FALSE(GetClassInfoW(instance, L"Moonleaf", &registered));
    }
    closeRecordingHost(host);
    deleteItemKey();
}

} // namespace
