// What depends on the device screen: the icon set and its loaded size, and the first height the
// item reports. Runs once in the prefix of every device screen.
#include "item/item_win32.h"
#include "wine_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One table row, matched to the current screen, supplies the expected values for both tests, which
// stop at once if no row matches. The icon test attaches the library, reads its loaded icons back
// as pixels, compares them with the same resources loaded afresh, then detaches and checks that
// the handles are gone. The height test opens a hosted item without stored options and reads the
// height its first refresh query fills in.
struct ScreenCase {
    int width, height, dpi;
    ItemIconIds icons;
    int iconSide;
    int tapSquare;
    DWORD firstHeight;
};

// Turning the screen changes no expectation: 480x640 and 640x480 at 192 dpi both want 32-pixel
// icons and a first height of 170.
constexpr ScreenCase kScreens[] = {
    {240, 320, 96, {115, 117, 118, 116}, 16, 16, 106},
    {320, 240, 96, {115, 117, 118, 116}, 16, 16, 106},
    {480, 640, 192, {101, 106, 108, 110}, 32, 32, 170},
    {640, 480, 192, {101, 106, 108, 110}, 32, 32, 170},
};

const ScreenCase* currentScreen() {
    return rowForThisScreen(kScreens);
}

// The colour bits of an icon at its own size.
std::vector<DWORD> iconPixels(HICON icon, int* side) {
    ICONINFO info{};
    std::vector<DWORD> pixels;
    // On failure the result is empty and side keeps the caller's value.
    if (icon == nullptr || !GetIconInfo(icon, &info)) {
        return pixels;
    }
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    *side = bitmap.bmWidth;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = bitmap.bmWidth;
    format.bmiHeader.biHeight = bitmap.bmHeight;
    format.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel fills one DWORD and rows need no padding, so a 16x16 icon takes exactly
    // 256 elements.
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    pixels.resize(static_cast<size_t>(bitmap.bmWidth) * static_cast<size_t>(bitmap.bmHeight));
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, info.hbmColor, 0, static_cast<UINT>(bitmap.bmHeight), pixels.data(), &format,
              DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    // GetIconInfo hands out new bitmaps that the caller must delete; the icon itself stays valid.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return pixels;
}

std::vector<DWORD> resourcePixels(int id, int side) {
    HICON icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, side, side, 0));
    int loadedSide = 0;
    std::vector<DWORD> pixels = iconPixels(icon, &loadedSide);
    // Loaded without LR_SHARED, the icon belongs to this function; the pixels are already copied
    // out.
    DestroyIcon(icon);
    return pixels;
}

TEST(ScreenIcons, TheSetFollowsTheScreenWidthAndTheSizeItsDotsPerInch) {
    const ScreenCase* screen = currentScreen();
    ASSERT_NE(screen, nullptr) << "not one of the device screens";
    libraryAttach(GetModuleHandleW(nullptr));
    EXPECT_EQ(g_library.iconSize, screen->tapSquare);
    const HICON loaded[] = {g_library.calendarIcon, g_library.previousIcon, g_library.nextIcon,
                            g_library.todayIcon};
    const int expected[] = {screen->icons.calendar, screen->icons.previousMonth,
                            screen->icons.nextMonth, screen->icons.todayDot};
    const ItemIconIds& other = screen->tapSquare == 16 ? kLargeScreenIcons : kSmallScreenIcons;
    const int otherSet[] = {other.calendar, other.previousMonth, other.nextMonth, other.todayDot};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i]);
        int side = 0;
        std::vector<DWORD> pixels = iconPixels(loaded[i], &side);
        // Two failed reads would both be empty and compare equal below.
        ASSERT_FALSE(pixels.empty());
        EXPECT_EQ(side, screen->iconSide);
        EXPECT_EQ(pixels, resourcePixels(expected[i], screen->iconSide));
        // The other set is loaded at the same side, so a difference comes from the picture and not
        // from the pixel count.
        EXPECT_NE(pixels, resourcePixels(otherSet[i], screen->iconSide));
    }
    ASSERT_NE(g_library.dayKindMenu, nullptr);
    EXPECT_EQ(GetMenuItemCount(g_library.dayKindMenu), 2);
    EXPECT_EQ(GetMenuItemID(g_library.dayKindMenu, 0), 40053u);
    EXPECT_EQ(GetMenuItemID(g_library.dayKindMenu, 1), 40054u);
    wchar_t caption[32] = L"";
    GetMenuStringW(g_library.dayKindMenu, 0, caption, 32, MF_BYPOSITION);
    EXPECT_STREQ(caption, L"色設定...");
    GetMenuStringW(g_library.dayKindMenu, 1, caption, 32, MF_BYPOSITION);
    EXPECT_STREQ(caption, L"背景設定...");

    // Detaching clears the field, so the handle is kept to ask Windows whether the menu itself was
    // destroyed.
    HMENU menu = g_library.dayKindMenu;
    libraryDetach();
    EXPECT_EQ(g_library.calendarIcon, nullptr);
    EXPECT_EQ(g_library.dayKindMenu, nullptr);
    EXPECT_FALSE(IsMenu(menu));
    WNDCLASSW registered{};
    EXPECT_FALSE(GetClassInfoW(GetModuleHandleW(nullptr), L"Moonleaf", &registered));
}

TEST(ScreenRefresh, TheFirstQueryReportsTheHeightEstimatedForTheScreen) {
    const ScreenCase* screen = currentScreen();
    ASSERT_NE(screen, nullptr) << "not one of the device screens";
    // A stored height option would otherwise replace the estimate.
    deleteItemKey();
    HostedItem hosted;
    ASSERT_TRUE(openHostedItem(hosted, true));
    EXPECT_EQ(queryRefresh(hosted), TRUE);
    EXPECT_EQ(hosted.listItem.cyp, screen->firstHeight);
    closeHostedItem(hosted);
    deleteItemKey();
}

} // namespace
