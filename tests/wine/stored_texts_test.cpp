// Texts in the platform's registry as the item writes them. The desktop registry stores a null
// behind a text whose last counted character is none whenever the character behind it in the
// caller's memory happens to be a null; the item's switches must stay 4 bytes ("10", "11") and
// its digit texts 2, whatever lies behind the buffer they are written from, or a later save
// finds them changed and a user's key holds two spellings of one setting.
#include "settings/registry.h"
#include "settings/settings.h"
#include "settings/value_table.h"
#include "wine_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char16_t kScratchPath[] = u"Software\\Moonleaf stored texts";

std::vector<BYTE> utf16(const std::u16string& text) {
    std::vector<BYTE> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    return bytes;
}

KeyValue storedValue(const wchar_t* path, const wchar_t* name) {
    KeyValue value;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return value;
    }
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
        value.bytes.resize(size);
        if (RegQueryValueExW(key, name, nullptr, &value.type, value.bytes.data(), &size) !=
            ERROR_SUCCESS) {
            value = {};
        }
        value.bytes.resize(size);
    }
    RegCloseKey(key);
    return value;
}

// Each value written from a buffer with nulls behind the counted bytes: the key holds exactly
// the counted bytes, never a null that was behind them.
TEST(StoredTexts, TheRegistryLayerStoresExactlyTheBytesItIsGivenWhateverFollowsThem) {
    struct Case {
        const char* what;
        DWORD type;
        std::vector<BYTE> bytes;
    };
    std::vector<BYTE> odd = utf16(u"12");
    odd.pop_back();
    const Case cases[] = {
        {"a switch", REG_SZ, utf16(u"11")},
        {"a digit text", REG_SZ, utf16(u"2")},
        {"a text of an odd size", REG_SZ, odd},
        {"a text with its own null", REG_SZ, utf16(std::u16string(u"12\0", 3))},
        {"a text longer than a copy on the stack", REG_SZ, utf16(std::u16string(300, u'x'))},
        {"an expandable text", REG_EXPAND_SZ, utf16(u"%x%")},
        {"a list of texts", REG_MULTI_SZ, utf16(std::u16string(u"a\0b", 3))},
        {"bytes", REG_BINARY, utf16(u"11")},
        {"an empty text", REG_SZ, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The caller's buffer: the counted bytes, then nulls.
        std::vector<BYTE> buffer = c.bytes;
        buffer.resize(buffer.size() + 4, 0);
        RegKey key;
        ASSERT_EQ(regCreateKey(kScratchPath, key), RegStatus::Ok);
        EXPECT_EQ(regSetValue(key, u"value", c.type, buffer.data(),
                              static_cast<uint32_t>(c.bytes.size())),
                  RegStatus::Ok);
        regCloseKey(key);
        const KeyValue stored =
            storedValue(reinterpret_cast<const wchar_t*>(kScratchPath), L"value");
        EXPECT_EQ(stored.type, c.type);
        EXPECT_EQ(stored.bytes, c.bytes);
    }
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, reinterpret_cast<const wchar_t*>(kScratchPath));
}

// The shipped library's first paint over an empty key writes the main group: every text of it
// without a null behind it, 2 bytes for a digit text, 4 for the two-digit texts and switches.
TEST(StoredTexts, TheFirstPaintWritesEveryTextOfTheMainGroupWithoutANull) {
    deleteItemKey();
    HostedItem hosted;
    ASSERT_TRUE(openHostedItem(hosted, true));
    queryRefresh(hosted);
    SetWindowPos(hosted.window, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                 static_cast<int>(hosted.listItem.cyp), SWP_NOZORDER | SWP_NOMOVE);
    RedrawWindow(hosted.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    closeHostedItem(hosted);
    int texts = 0;
    for (const SettingValue& row : settingValuesOf(SettingsGroup::Main)) {
        if (row.form != ValueForm::DigitText && row.form != ValueForm::TwoDigitText &&
            row.form != ValueForm::Switch) {
            continue;
        }
        ++texts;
        const std::wstring name = reinterpret_cast<const wchar_t*>(row.name);
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        const KeyValue stored =
            storedValue(reinterpret_cast<const wchar_t*>(kItemKeyPath), name.c_str());
        EXPECT_EQ(stored.type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(stored.bytes.size(), row.form == ValueForm::DigitText ? 2u : 4u);
    }
    EXPECT_GT(texts, 0);
    deleteItemKey();
}

} // namespace
