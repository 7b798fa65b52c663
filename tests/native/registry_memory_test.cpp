/*
 * Checks the in-memory registry through the same calls the settings code uses, and looks at the
 * result from outside with the memory functions. Its contents, its count of open keys and its
 * switch for failing opens are global, so the fixture empties the store before each test and
 * requires every key to be closed after it. A test that switches failing on has to switch it off
 * again before it opens anything else. The final test covers the separate counters of calls.
 */
#include "settings/registry.h"
#include "settings/registry_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class MemoryRegistry : public ::testing::Test {
  protected:
    void SetUp() override { memoryRegistryReset(); }
    // A key left open by a test fails that same test, so each successful open or create needs its
    // close, also when the handle is used again for another key.
    void TearDown() override { EXPECT_EQ(memoryOpenKeyCount(), 0); }
};

TEST_F(MemoryRegistry, KeepsTheExactBytesAndTypeWritten) {
    RegKey key;
    ASSERT_EQ(regCreateKey(u"Software\\Test\\Deep", key), RegStatus::Ok);
    const char16_t two[] = u"2"; // written without its terminating null
    // The size is in bytes: 2 is the single character without its null. The store must neither add
    // the null nor drop it when it is given.
    EXPECT_EQ(regSetValue(key, u"uilang", kRegSz, two, 2), RegStatus::Ok);
    uint32_t number = 0x00FFA6A6;
    EXPECT_EQ(regSetValue(key, u"colour", kRegDword, &number, 4), RegStatus::Ok);
    // A value without any bytes still exists, which the checks below keep apart from a missing
    // one.
    EXPECT_EQ(regSetValue(key, u"empty", kRegSz, nullptr, 0), RegStatus::Ok);
    regCloseKey(key);
    // Closing sets the handle to zero, which marks it as no key; later calls depend on this to
    // refuse it or do nothing.
    EXPECT_EQ(key.handle, 0u);

    // Key paths and value names are found whatever their case.
    const MemoryValue* text = memoryValue(u"software\\TEST\\deep", u"UILANG");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->type, kRegSz);
    EXPECT_EQ(text->bytes, (std::vector<uint8_t>{'2', 0}));
    const MemoryValue* colour = memoryValue(u"Software\\Test\\Deep", u"colour");
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->type, kRegDword);
    // The number 0x00FFA6A6 lies in memory with its low byte first, so the zero byte comes last.
    EXPECT_EQ(colour->bytes, (std::vector<uint8_t>{0xA6, 0xA6, 0xFF, 0x00}));
    ASSERT_NE(memoryValue(u"Software\\Test\\Deep", u"empty"), nullptr);
    EXPECT_TRUE(memoryValue(u"Software\\Test\\Deep", u"empty")->bytes.empty());
    // Creating a key creates the keys above it.
    EXPECT_TRUE(memoryKeyExists(u"Software\\Test"));
    EXPECT_FALSE(memoryKeyExists(u"Software\\Other"));
}

TEST_F(MemoryRegistry, QueriesSizeThenDataAndRefusesSmallBuffers) {
    RegKey key;
    ASSERT_EQ(regCreateKey(u"K", key), RegStatus::Ok);
    const char16_t text[] = u"12345";
    regSetValue(key, u"v", kRegSz, text, 10);

    uint32_t type = 0;
    uint32_t size = 0;
    // Without a buffer the call only reports type and size, letting a caller make room before
    // asking for the data.
    EXPECT_EQ(regQueryValue(key, u"v", &type, nullptr, &size), RegStatus::Ok);
    EXPECT_EQ(type, kRegSz);
    EXPECT_EQ(size, 10u);

    char16_t small[4] = {u'x', u'x', u'x', u'x'};
    // Four characters are 8 bytes, fewer than the 10 stored. The call answers MoreData and puts
    // the needed 10 into size, so size must be set again before the next query.
    size = sizeof small;
    EXPECT_EQ(regQueryValue(key, u"v", &type, small, &size), RegStatus::MoreData);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(small[0], u'x'); // nothing copied

    char16_t big[8] = {};
    size = sizeof big;
    EXPECT_EQ(regQueryValue(key, u"v", &type, big, &size), RegStatus::Ok);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(std::memcmp(big, text, 10), 0);
    // The stored text has no null, and the reported size of 10 does not include one. A caller that
    // wants to read it as a string needs room beyond the data and a zero there, as this cleared
    // buffer has.
    EXPECT_EQ(big[5], u'\0');

    EXPECT_EQ(regQueryValue(key, u"absent", &type, nullptr, &size), RegStatus::NotFound);
    regCloseKey(key);
    // A closed handle is no key.
    EXPECT_EQ(regQueryValue(key, u"v", &type, nullptr, &size), RegStatus::Failed);
}

TEST_F(MemoryRegistry, OpenDeleteAndFailure) {
    RegKey key;
    EXPECT_EQ(regOpenKey(u"Missing", key), RegStatus::NotFound);
    ASSERT_EQ(regCreateKey(u"A\\B", key), RegStatus::Ok);
    uint32_t one = 1;
    regSetValue(key, u"x", kRegDword, &one, 4);
    // Writing under the other case replaces the value instead of adding a second one, so after one
    // delete the next finds nothing.
    regSetValue(key, u"X", kRegDword, &one, 4); // same value, other case
    EXPECT_EQ(regDeleteValue(key, u"x"), RegStatus::Ok);
    EXPECT_EQ(regDeleteValue(key, u"x"), RegStatus::NotFound);
    regCloseKey(key);

    // A key with a subkey cannot be deleted, so a tree has to be removed from the bottom up.
    EXPECT_EQ(regDeleteKey(u"A"), RegStatus::Failed); // it has a subkey
    EXPECT_EQ(regDeleteKey(u"A\\B"), RegStatus::Ok);
    EXPECT_EQ(regDeleteKey(u"A"), RegStatus::Ok);
    EXPECT_FALSE(memoryKeyExists(u"A"));

    ASSERT_EQ(regCreateKey(u"P\\month20081", key), RegStatus::Ok);
    regCloseKey(key);
    ASSERT_EQ(regCreateKey(u"P\\month200810", key), RegStatus::Ok);
    regCloseKey(key);
    // One name is the beginning of the other, yet both are listed as separate keys.
    EXPECT_EQ(memorySubkeys(u"P"), (std::vector<std::u16string>{u"month20081", u"month200810"}));

    memoryRegistryFailOpens(true);
    EXPECT_EQ(regCreateKey(u"P", key), RegStatus::Failed);
    EXPECT_EQ(regOpenKey(u"P", key), RegStatus::Failed);
    // A failed open leaves the handle at zero, so there is nothing to close afterwards.
    EXPECT_EQ(key.handle, 0u);
    memoryRegistryFailOpens(false);
    EXPECT_EQ(regOpenKey(u"P", key), RegStatus::Ok);
    regCloseKey(key);
}

TEST_F(MemoryRegistry, ListsTheSubkeysDirectlyBelowAKeyAsCreated) {
    RegKey key;
    for (const char16_t* path : {u"Top\\Beta", u"Top\\alpha\\Deep", u"Top\\Gamma", u"Other"}) {
        ASSERT_EQ(regCreateKey(path, key), RegStatus::Ok);
        regCloseKey(key);
    }
    ASSERT_EQ(regOpenKey(u"top", key), RegStatus::Ok);
    char16_t name[8];
    std::u16string names;
    uint32_t index = 0;
    while (regEnumSubkey(key, index, name, 8) == RegStatus::Ok) {
        names += std::u16string(name) + u";";
        ++index;
    }
    // The names come sorted without regard to case, not in the order of creation, but in the
    // spelling they were created with. Deep is absent because it lies two levels below, while its
    // parent alpha is listed although it was only created on the way.
    EXPECT_EQ(names, u"alpha;Beta;Gamma;");
    EXPECT_EQ(regEnumSubkey(key, 3, name, 8), RegStatus::NotFound);
    // The capacity is in characters and includes the null: alpha needs 6, so 5 is too small, and
    // the buffer is left as an empty string instead of a cut name.
    EXPECT_EQ(regEnumSubkey(key, 0, name, 5), RegStatus::MoreData); // "alpha" and its null
    EXPECT_EQ(name[0], u'\0');
    regCloseKey(key);
    EXPECT_EQ(regEnumSubkey(key, 0, name, 8), RegStatus::Failed);
    EXPECT_EQ(memoryOpenKeyCount(), 0);
}

} // namespace

namespace {

TEST_F(MemoryRegistry, CountsEveryCallByKindWhateverItsAnswer) {
    // The counters are global, so they start from zero here to keep out calls made by earlier
    // tests.
    g_registryOperations = RegistryOperationCounts{};
    RegKey key;
    ASSERT_EQ(regCreateKey(u"Software\\Counted", key), RegStatus::Ok);
    const uint32_t one = 1;
    regSetValue(key, u"a", kRegDword, &one, 4);
    uint32_t size = 0;
    regQueryValue(key, u"a", nullptr, nullptr, &size);
    regQueryValue(key, u"missing", nullptr, nullptr, &size); // NotFound still asked
    regDeleteValue(key, u"a");
    char16_t name[8];
    regEnumSubkey(key, 0, name, 8);
    regCloseKey(key);
    regCloseKey(key); // no key: no call
    RegKey absent;
    EXPECT_EQ(regOpenKey(u"Software\\Nowhere", absent), RegStatus::NotFound);
    regCloseKey(absent);
    regDeleteKey(u"Software\\Counted");
    memoryRegistryFailOpens(true);
    EXPECT_EQ(regCreateKey(u"Software\\Counted", key), RegStatus::Failed);
    memoryRegistryFailOpens(false);
    // The failed create counts like the good one, giving 2 creates, and the open that found
    // nothing counts as well. Of the three closes only the first had a key. Deleting a value and
    // deleting a key share one counter, which makes 2 deletes.
    const RegistryOperationCounts expected = {.creates = 2,
                                              .opens = 1,
                                              .closes = 1,
                                              .queries = 2,
                                              .sets = 1,
                                              .deletes = 2,
                                              .enumerations = 1};
    EXPECT_TRUE(g_registryOperations == expected);
}

} // namespace
