/*
 * Keeps the marked days of one month at a time as bit masks, one per category, and carries them
 * between memory and the registry. Loading clears the store and reads each category's key;
 * toggling reloads the month, flips one bit and stores that single mask. The store also remembers
 * what was last read or written, which lets a save skip an unchanged value and refuse to overwrite
 * one that could not be read.
 */
#include "settings/day_marks.h"

#include "calendar/bounded_text.h"
#include "settings/registry.h"
#include "settings/registry_values.h"

namespace {

constexpr int kMarkDays = 31; // days 1-31 use bits 0-30
constexpr std::size_t kPathCapacity = 96;
constexpr std::size_t kNameCapacity = 16;

bool validCategory(int category) {
    return category >= 1 && category <= kCategoryCount;
}

bool fail(char16_t* out, std::size_t capacity) {
    if (capacity > 0) {
        out[0] = u'\0';
    }
    return false;
}

} // namespace

bool monthMarkKeyPath(char16_t* path, std::size_t capacity, int category, int year, int month) {
    if (capacity == 0 || !validCategory(category)) {
        return fail(path, capacity);
    }
    // Year then month, without leading zeros or separator: March 2008 is 20083.
    if (!formatText(path, capacity, u"%s\\customdate%d\\%d%d", {kItemKeyPath},
                    {category, year, month})) {
        return fail(path, capacity);
    }
    return true;
}

bool monthMarkValueName(char16_t* name, std::size_t capacity, int category) {
    if (capacity == 0 || !validCategory(category)) {
        return fail(name, capacity);
    }
    if (!formatText(name, capacity, u"cday%dDWORD", {}, {category})) {
        return fail(name, capacity);
    }
    return true;
}

namespace {

// Opens (creating it) the month key of a category and names its mask value; false when the
// names do not fit or the key cannot be had.
bool openMonthMarkKey(int category, int year, int month, RegKey& key,
                      char16_t (&name)[kNameCapacity]) {
    char16_t path[kPathCapacity];
    // The key is opened last, so a name that does not fit returns before there is a handle to
    // close.
    return monthMarkKeyPath(path, kPathCapacity, category, year, month) &&
           monthMarkValueName(name, kNameCapacity, category) &&
           regCreateKey(path, key) == RegStatus::Ok;
}

} // namespace

void loadMonthMarks(DayMarkStore& store, int year, int month) {
    store.year = year;
    store.month = month;
    for (int i = 0; i < kCategoryCount; ++i) {
        store.masks[i] = 0;
        store.stored[i] = false;
        store.unread[i] = false;
    }
    for (int category = 1; category <= kCategoryCount; ++category) {
        const int i = category - 1;
        RegKey key;
        char16_t name[kNameCapacity];
        if (!openMonthMarkKey(category, year, month, key, name)) {
            store.unread[i] = true;
            continue;
        }
        uint32_t mask = 0;
        uint32_t type = kRegNone;
        uint32_t size = 0;
        const ValueRead read = readNumber(key, name, mask, &type, &size);
        if (read == ValueRead::Found) {
            store.masks[i] = mask;
            // A value of another type or size still supplies a mask but counts as not stored, so
            // the next save rewrites it as a 4-byte REG_DWORD even if no bit changed.
            store.stored[i] = type == kRegDword && size == 4;
            store.storedMasks[i] = store.masks[i];
        }
        store.unread[i] = read == ValueRead::Failed;
        regCloseKey(key);
    }
}

void storeMonthMark(DayMarkStore& store, int category, int year, int month) {
    if (!validCategory(category)) {
        return;
    }
    const int i = category - 1;
    // The unread and stored records describe only the loaded month; for another month the mask is
    // written without consulting or changing them.
    const bool sameMonth = store.year == year && store.month == month;
    if (sameMonth &&
        (store.unread[i] || (store.stored[i] && store.storedMasks[i] == store.masks[i]))) {
        return;
    }
    RegKey key;
    char16_t name[kNameCapacity];
    if (!openMonthMarkKey(category, year, month, key, name)) {
        return;
    }
    const bool written = writeNumberValue(key, name, store.masks[i]);
    regCloseKey(key);
    if (sameMonth) {
        // After a failed write stored is false, so the next save tries again instead of taking the
        // mask as held.
        store.stored[i] = written;
        store.storedMasks[i] = store.masks[i];
    }
}

bool dayCarriesMark(const DayMarkStore& store, int category, int day) {
    if (!validCategory(category) || day < 1 || day > kMarkDays) {
        return false;
    }
    return (store.masks[category - 1] >> (day - 1) & 1u) != 0;
}

void toggleDayMark(DayMarkStore& store, bool& refreshPending, int category, int year, int month,
                   int day) {
    if (!validCategory(category) || day < 1 || day > kMarkDays) {
        return;
    }
    refreshPending = true;
    // Reading the month afresh picks up what the registry holds now, and makes the store's year
    // and month match the save below.
    loadMonthMarks(store, year, month);
    if (store.unread[category - 1]) {
        return;
    }
    // Day 3 flips bit 2: mask 5 (days 1 and 3) becomes 1, and a second toggle restores 5.
    store.masks[category - 1] ^= 1u << (day - 1);
    storeMonthMark(store, category, year, month);
}
