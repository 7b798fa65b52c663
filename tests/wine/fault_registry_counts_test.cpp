// The registry calls that the item's own registry layer counts on the platform (the figures that
// make bench prints), held to fixed figures: an idle refresh query makes none, an unchanged paint
// of three months of a key that holds nothing else makes exactly those of its write-back of the
// main group and of the six masks of each month. Every call is counted where it is made, so a count
// left out (a close, say) changes a figure.
#include "item/item_win32.h"
#include "settings/registry.h"
#include "wine_support.h"

#include <gtest/gtest.h>

namespace {

TEST(RegistryCounts, AnIdleQueryAndAnUnchangedPaintMakeTheirFixedCalls) {
    HANDLE ready = CreateEventW(nullptr, TRUE, TRUE, TODAY_SHELL_READY_EVENT);
    // Three months of an otherwise empty key.
    deleteItemKey();
    ASSERT_TRUE(writeItemText(L"nummondisp", L"3"));
    RecordingHost host;
    openRecordingHost(host);
    ASSERT_NE(host.window, nullptr);
    g_item = ItemState{};
    g_settings = Settings{};
    libraryAttach(GetModuleHandleW(nullptr));
    TODAYLISTITEM listItem{};
    HWND window = InitializeCustomItem(&listItem, host.window);
    ASSERT_NE(window, nullptr);
    SendMessageW(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&listItem), 0);
    SetWindowPos(window, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                 static_cast<int>(listItem.cyp), SWP_NOZORDER | SWP_NOMOVE);
    // The first paint writes the main group as the empty key did not hold it.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);

    g_registryOperations = RegistryOperationCounts{};
    EXPECT_EQ(SendMessageW(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE,
                           reinterpret_cast<WPARAM>(&listItem), 0),
              FALSE);
    EXPECT_TRUE(g_registryOperations == RegistryOperationCounts{}) << "the idle query";

    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The main group's key opened and closed with nothing to write, then per month and category
    // the mask's key created, its absent value asked once, the key closed.
    const RegistryOperationCounts unchangedPaint = {
        .creates = 1 + 3 * 6, .opens = 0, .closes = 1 + 3 * 6, .queries = 3 * 6, .sets = 0};
    EXPECT_EQ(g_registryOperations.creates, unchangedPaint.creates);
    EXPECT_EQ(g_registryOperations.opens, unchangedPaint.opens);
    EXPECT_EQ(g_registryOperations.closes, unchangedPaint.closes);
    EXPECT_EQ(g_registryOperations.queries, unchangedPaint.queries);
    EXPECT_EQ(g_registryOperations.sets, unchangedPaint.sets);
    EXPECT_EQ(g_registryOperations.deletes, 0u);
    EXPECT_EQ(g_registryOperations.enumerations, 0u);

    destroyItemAndHost(window, host.window);
    closeRecordingHost(host);
    libraryDetach();
    deleteItemKey();
    CloseHandle(ready);
}

} // namespace
