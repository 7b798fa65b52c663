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

// A value as the key holds it (type 0 and no bytes where it holds none), read by its path.
KeyValue valueIn(const StoredKey& key, const std::wstring& path, const std::wstring& name) {
    const auto found = key.find(path + L"|" + name);
    return found != key.end() ? found->second : KeyValue{};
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
        const std::wstring scratch = reinterpret_cast<const wchar_t*>(kScratchPath);
        const KeyValue stored = valueIn(storedKeyAt(scratch), scratch, L"value");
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
    const StoredKey key = storedItemKey();
    int texts = 0;
    for (const SettingValue& row : settingValuesOf(SettingsGroup::Main)) {
        if (row.form != ValueForm::DigitText && row.form != ValueForm::TwoDigitText &&
            row.form != ValueForm::Switch) {
            continue;
        }
        ++texts;
        const std::wstring name = reinterpret_cast<const wchar_t*>(row.name);
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        const KeyValue stored = valueIn(key, reinterpret_cast<const wchar_t*>(kItemKeyPath), name);
        EXPECT_EQ(stored.type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(stored.bytes.size(), row.form == ValueForm::DigitText ? 2u : 4u);
    }
    EXPECT_GT(texts, 0);
    deleteItemKey();
}

} // namespace
