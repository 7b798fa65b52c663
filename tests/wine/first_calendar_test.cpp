// The first calendar of a new installation, with the ready-made options as the install step
// writes them for the screen, lies fully inside every device screen, and no day's background
// covers the number of another day.
#include "item/item_win32.h"
#include "linked_item.h"
#include "settings/reg_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A shipped file of the source tree, through the drive that shows the machine's root.
std::wstring shippedPath(const char* relative) {
    std::string path = std::string("Z:") + MOONLEAF_SOURCE_DIR + "/" + relative;
    return std::wstring(path.begin(), path.end());
}

RegFile shippedRegFile(const char* name) {
    return parseRegFile(readTextFile(shippedPath((std::string("resources/") + name).c_str())));
}

// The ready-made options of a first installation on this screen, in an empty item key.
void installReadyMadeOptions() {
    deleteItemKey();
    RegFile options = shippedRegFile("moonleaf-options.reg");
    ASSERT_TRUE(options.ok) << options.error;
    ASSERT_TRUE(applyRegFile(options));
    if (GetSystemMetrics(SM_CXSCREEN) < 320) {
        RegFile narrow = shippedRegFile("moonleaf-options-narrow.reg");
        ASSERT_TRUE(narrow.ok) << narrow.error;
        ASSERT_TRUE(applyRegFile(narrow));
    }
}

TEST(ScreenFirstCalendar, TheReadyMadeOptionsFitTheScreen) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    installReadyMadeOptions();
    ASSERT_FALSE(HasFailure());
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

// The item window's pixels, row by row, copied at once.
struct Capture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

Capture captureWindow(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    Capture capture;
    capture.width = client.right;
    capture.height = client.bottom;
    HDC source = GetDC(window);
    HDC memory = CreateCompatibleDC(source);
    void* bits = nullptr;
    HBITMAP bitmap = createTopDownBitmap(memory, capture.width, capture.height, &bits);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, capture.width, capture.height, source, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* quads = static_cast<const DWORD*>(bits);
    capture.pixels.resize(static_cast<size_t>(capture.width) * capture.height);
    for (size_t i = 0; i < capture.pixels.size(); ++i) {
        const DWORD q = quads[i]; // blue, green, red from the low byte up
        capture.pixels[i] = RGB((q >> 16) & 0xFF, (q >> 8) & 0xFF, q & 0xFF);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, source);
    return capture;
}

// The first installation's calendar in the test program's own library state, under a host that
// paints grey and answers the theme's text colour, with the shipped holiday file as fete1.txt.
class ScreenFirstCalendarPixels : public ::testing::Test {
  protected:
    void SetUp() override {
        g_settings = Settings{};
        g_item = ItemState{};
        // What the prefix's item folder holds as fete1.txt is set aside and put back afterwards.
        CreateDirectoryW(itemFolder().c_str(), nullptr);
        holidayFile = itemFolder() + L"\\fete1.txt";
        setAside = MoveFileExW(holidayFile.c_str(), (holidayFile + L".set-aside").c_str(),
                               MOVEFILE_REPLACE_EXISTING) != FALSE;
        ASSERT_TRUE(CopyFileW(shippedPath("resources/holidays/fete-jp.txt").c_str(),
                              holidayFile.c_str(), FALSE));
        installReadyMadeOptions();
    }
    void TearDown() override {
        close();
        DeleteFileW(holidayFile.c_str());
        if (setAside) {
            MoveFileExW((holidayFile + L".set-aside").c_str(), holidayFile.c_str(),
                        MOVEFILE_REPLACE_EXISTING);
        }
        deleteItemKey();
        g_settings = Settings{};
        g_item = ItemState{};
    }
    void open(COLORREF hostText) {
        libraryAttach(GetModuleHandleW(nullptr));
        host = openGreyHost(hostText);
        ASSERT_NE(host, nullptr);
        window = InitializeCustomItem(&listItem, host);
        ASSERT_NE(window, nullptr);
        SetWindowPos(window, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), kItemHeight,
                     SWP_NOZORDER);
        pumpMessages();
    }
    void close() {
        destroyItemAndHost(window, host);
        libraryDetach();
    }
    // A refresh query, as the host sends before it repaints, then a paint.
    Capture paint() {
        SendMessageW(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&listItem),
                     0);
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        return captureWindow(window);
    }

    static constexpr int kItemHeight = 240;
    std::wstring holidayFile;
    bool setAside = false;
    HWND host = nullptr;
    HWND window = nullptr;
    TODAYLISTITEM listItem{};
};

// Every pixel of a text of the calendar (painted alone, the day backgrounds switched off) that
// shows, in the calendar as painted, exactly the colour of one of the day backgrounds: a shape
// drawn after that text covers it there. A text's own background lies under it, so its strokes
// show blended with it, never in its pure colour.
std::string coveredTextPixels(const Capture& painted, const Capture& textsAlone,
                              const std::vector<COLORREF>& shapeColours) {
    std::ostringstream covered;
    int count = 0;
    for (int y = 0; y < painted.height; ++y) {
        for (int x = 0; x < painted.width; ++x) {
            if (textsAlone.at(x, y) == kWatermark) {
                continue;
            }
            const COLORREF now = painted.at(x, y);
            if (now != textsAlone.at(x, y) &&
                std::find(shapeColours.begin(), shapeColours.end(), now) != shapeColours.end() &&
                ++count <= 8) {
                covered << "(" << x << ", " << y << ") ";
            }
        }
    }
    if (count > 0) {
        covered << count << " pixels";
    }
    return covered.str();
}

// Tags every third day of 2027 and January 2028 with the six categories in turn (the 3rd with
// the first, the 6th with the second, ...), so that marks stand beside and above plain days.
void tagEveryThirdDay() {
    for (int index = 0; index < 13; ++index) {
        const int year = 2027 + index / 12;
        const int month = index % 12 + 1;
        DWORD masks[kCategoryCount] = {};
        for (int day = 3; day <= 31; day += 3) {
            masks[(day / 3 - 1) % kCategoryCount] |= 1u << (day - 1);
        }
        for (int n = 1; n <= kCategoryCount; ++n) {
            ASSERT_TRUE(storeMonthMask(n, year, month, masks[n - 1]));
        }
    }
}

// Every day background of this paint, on or off at once: the day kinds' and the categories'.
void showBackgrounds(bool on) {
    g_settings.bkoffwe = g_settings.bkoffho = g_settings.bkoffto = !on;
    for (CustomDayCategory& category : g_settings.categories) {
        category.offbkcolorOn = !on;
    }
}

TEST_F(ScreenFirstCalendarPixels, NoDayCoversAnotherDaysNumberInEitherTheme) {
    struct Theme {
        const char* name;
        COLORREF text;
    };
    for (bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "every third day marked" : "no marks");
        if (marked) {
            tagEveryThirdDay();
            ASSERT_FALSE(HasFailure());
        }
        for (const Theme& theme :
             {Theme{"dark text", RGB(0, 0, 0)}, Theme{"light text", RGB(255, 255, 255)}}) {
            SCOPED_TRACE(theme.name);
            open(theme.text);
            ASSERT_FALSE(HasFailure());
            ASSERT_EQ(g_settings.hdcountry, HolidayCountryFile1);
            const bool dark = theme.text == RGB(0, 0, 0);
            std::vector<COLORREF> shapes =
                dark ? std::vector<COLORREF>{g_settings.stbkclrd, g_settings.subkclrd,
                                             g_settings.hlbkclrd, g_settings.tdbkclrd}
                     : std::vector<COLORREF>{g_settings.stbkclrnd, g_settings.subkclrnd,
                                             g_settings.hlbkclrnd, g_settings.tdbkclrnd};
            for (const CustomDayCategory& category : g_settings.categories) {
                shapes.push_back(category.bkclr);
            }
            int dayKindPixels = 0;
            int markPixels = 0;
            for (int month = 1; month <= 12; ++month) {
                SCOPED_TRACE(month);
                showFirstMonth(2027, month);
                const Capture painted = paint();
                showBackgrounds(false);
                const Capture textsAlone = paint();
                showBackgrounds(true);
                EXPECT_EQ(coveredTextPixels(painted, textsAlone, shapes), "");
                for (int k = 0; k < 4; ++k) {
                    dayKindPixels += countOf(painted.pixels, shapes[static_cast<size_t>(k)]);
                }
                markPixels += countOf(painted.pixels, g_settings.categories[0].bkclr);
            }
            EXPECT_GT(dayKindPixels, 12 * 100) << "the day kinds' backgrounds were drawn";
            if (marked) {
                EXPECT_GT(markPixels, 12 * 20) << "the first category's marks were drawn";
            } else {
                EXPECT_EQ(markPixels, 0);
            }
            close();
        }
    }
}

} // namespace
