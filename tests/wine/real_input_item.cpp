/*
 * Puts the shell item into a recording host for each test and takes it down again; settings go in
 * before the first refresh query and paint, and real input is prepared last.
 */
#include "real_input_item.h"

#include "item/item_win32.h"
#include "item/shell_state.h"

void RealInputItem::SetUp() {
    // A file of this screen's test alone: the prefixes of the screens run side by side.
    log = ownFileBesideTests(L"started.txt");
    DeleteFileW(log.c_str());
    SetEnvironmentVariableW(L"MOONLEAF_STANDIN_LOG", log.c_str());
    ready = CreateEventW(nullptr, TRUE, TRUE, TODAY_SHELL_READY_EVENT);
    ASSERT_NE(ready, nullptr);
    window = openShellItem(host, listItem);
    ASSERT_NE(window, nullptr);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    g_settings.nummondisp = width < 320 ? 2 : 3;
    g_settings.link = TapActionOpenScheduler;
    g_settings.yoteihyotype = LinkedSchedulerCalendar;
    for (int category : kDayMenuCategories) {
        // Categories count from 1 and the array from 0, so category 2 is index 1.
        g_settings.categories[category - 1].showinmenu = 1;
        g_settings.categories[category - 1].showinmenuOn = true;
    }
    configure();
    SendMessageW(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&listItem), 0);
    // The height is read from listItem, which the refresh query above was given to fill, so the
    // query goes first.
    SetWindowPos(window, nullptr, 0, 0, width, static_cast<int>(listItem.cyp), SWP_NOZORDER);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    ASSERT_TRUE(prepareRealInput()) << "no desktop window to give input to";
}

void RealInputItem::TearDown() {
    finishRealInput();
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so window and ready may still
    // be null.
    if (window != nullptr) {
        DestroyWindow(window);
    }
    libraryDetach();
    closeRecordingHost(host);
    deleteItemKey();
    if (ready != nullptr) {
        CloseHandle(ready);
    }
    SetEnvironmentVariableW(L"MOONLEAF_STANDIN_LOG", nullptr);
    DeleteFileW(log.c_str());
}
