// The worst stored values in the real registry: every value of the item key and every category
// name stored huge, as 1 KiB of 0xFF, at the 32-bit limits or with embedded nulls. The item is
// created, painted and tapped over its whole area on each screen: it runs on, and every GDI
// object a paint makes is gone afterwards.
#include "item/item_win32.h"
#include "item/painter_win32.h"
#include "item/taps.h"
#include "settings/value_table.h"
#include "wine_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Runs the item inside this process under a small host window, with its registry values written as
// raw bytes. For each row of worstRows, the key and the globals are reset, storeRaw fills every
// setting and category name, and only then are the host and item windows created. isTextForm
// decides whether a setting takes the row's text bytes or its number bytes. The painter's ledger
// is read before the first paint and again after the last tap, and the two differences must agree.
constexpr wchar_t kHostClass[] = L"MoonleafHostileHost";

// The watermark request is answered TRUE without drawing. The rest must reach DefWindowProcW: a 0
// in answer to WM_NCCREATE would make CreateWindowExW fail.
LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TODAYM_GETCOLOR:
        return RGB(0, 0, 0);
    case TODAYM_DRAWWATERMARK:
        return TRUE;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Type and bytes are kept apart so that they can disagree, as with 1024 bytes stored as REG_DWORD.
struct WorstRow {
    const char* what;
    DWORD textType;
    std::vector<BYTE> textBytes;
    DWORD numberType;
    std::vector<BYTE> numberBytes;
};

// Low byte first and without a terminating null: L"12" gives 31 00 32 00, so a reader cannot count
// on a terminator in the stored data.
std::vector<BYTE> utf16Bytes(const wchar_t* text) {
    std::vector<BYTE> bytes;
    for (const wchar_t* p = text; *p != L'\0'; ++p) {
        bytes.push_back(static_cast<BYTE>(*p & 0xFF));
        bytes.push_back(static_cast<BYTE>(*p >> 8));
    }
    return bytes;
}

std::vector<BYTE> dwordBytes(uint32_t value) {
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
            static_cast<BYTE>(value >> 24)};
}

std::vector<WorstRow> worstRows() {
    std::vector<BYTE> nulls = utf16Bytes(L"1");
    // Makes 31 00 00 00 32 00: a "1", a null, then a "2" behind it.
    nulls.insert(nulls.end(), {0, 0, 0x32, 0});
    // 70 KiB is 71680 bytes, more than a 16-bit size can hold (it would wrap to 6144). The last
    // row also swaps the types, binary for texts and text for numbers.
    return {
        {"70 KiB", REG_SZ, std::vector<BYTE>(70 * 1024, 0x33), REG_BINARY,
         std::vector<BYTE>(70 * 1024, 0x33)},
        {"1 KiB of 0xFF", REG_SZ, std::vector<BYTE>(1024, 0xFF), REG_DWORD,
         std::vector<BYTE>(1024, 0xFF)},
        {"INT_MIN", REG_SZ, utf16Bytes(L"-2147483648"), REG_DWORD, dwordBytes(0x80000000u)},
        {"INT_MAX", REG_SZ, utf16Bytes(L"2147483647"), REG_DWORD, dwordBytes(0x7FFFFFFFu)},
        {"embedded nulls, other types", REG_BINARY, nulls, REG_SZ, utf16Bytes(L"12")},
    };
}

void storeRaw(const wchar_t* path, const wchar_t* name, DWORD type, const std::vector<BYTE>& b) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) == ERROR_SUCCESS) {
        RegSetValueExW(key, name, 0, type, b.data(), static_cast<DWORD>(b.size()));
        RegCloseKey(key);
    }
}

bool isTextForm(ValueForm form) {
    return form == ValueForm::DigitText || form == ValueForm::TwoDigitText ||
           form == ValueForm::Switch;
}

class ScreenHostile : public ::testing::Test {
  protected:
    void SetUp() override {
        g_settings = Settings{};
        g_item = ItemState{};
        deleteItemKey();
        // The item's code is called directly in this program, so attaching is done by hand, before
        // any item window exists.
        libraryAttach(GetModuleHandleW(nullptr));
        WNDCLASSW wc{};
        wc.lpfnWndProc = hostProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kHostClass;
        RegisterClassW(&wc);
    }
    void TearDown() override {
        // Messages still queued are handled while the library is attached.
        pumpMessages();
        libraryDetach();
        deleteItemKey();
        g_settings = Settings{};
        g_item = ItemState{};
    }
};

TEST_F(ScreenHostile, TheWorstStoredValuesNeitherStopTheItemNorLeakItsObjects) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    for (const WorstRow& row : worstRows()) {
        deleteItemKey();
        g_settings = Settings{};
        g_item = ItemState{};
        for (const SettingValue& value : kSettingValues) {
            const bool text = isTextForm(value.form);
            storeRaw(reinterpret_cast<const wchar_t*>(kItemKeyPath),
                     reinterpret_cast<const wchar_t*>(value.name),
                     text ? row.textType : row.numberType, text ? row.textBytes : row.numberBytes);
        }
        for (int n = 0; n < kCategoryCount; ++n) {
            storeRaw(reinterpret_cast<const wchar_t*>(kCategoryKeyPaths[n]),
                     reinterpret_cast<const wchar_t*>(kCategoryNameValues[n]), row.textType,
                     row.textBytes);
        }
        HWND host = CreateWindowExW(0, kHostClass, L"Today", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                    GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(host, nullptr);
        TODAYLISTITEM listItem{};
        HWND window = InitializeCustomItem(&listItem, host);
        ASSERT_NE(window, nullptr) << row.what;
        SendMessageW(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&listItem),
                     0);
        // The height the query worked out (the shell's ready event is not there to report it).
        const int height = std::clamp(g_item.layout.itemHeight, 1, 400);
        SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOZORDER);

        // Taken after creation and the query, so that only objects from here on count.
        const long created = g_painterLedger.created;
        const long deleted = g_painterLedger.deleted;
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        // Taps over the whole item, all but the icon square, whose menu would wait for a choice.
        for (int y = 0; y < height; y += 9) {
            for (int x = 0; x < width; x += 9) {
                // Asked afresh at each point, with the state the earlier taps left.
                if (decideTap(g_item, g_settings, x, y).target == TapTarget::IconSquare) {
                    continue;
                }
                SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
                UpdateWindow(window);
            }
        }
        EXPECT_TRUE(IsWindow(window)) << row.what;
        // Without this, a round that painted nothing would pass the next check as 0 == 0.
        EXPECT_GT(g_painterLedger.created, created) << row.what << ": nothing was painted";
        EXPECT_EQ(g_painterLedger.created - created, g_painterLedger.deleted - deleted) << row.what;
        // Asks GDI itself rather than the ledger: GetObjectType gives 0 for a handle that is no
        // longer an object.
        for (HGDIOBJ object : g_painterLedger.lastPaint) {
            EXPECT_EQ(GetObjectType(object), 0u) << row.what;
        }
        DestroyWindow(window);
        DestroyWindow(host);
        // Empties the queue before the next round resets the globals.
        pumpMessages();
    }
}

} // namespace
