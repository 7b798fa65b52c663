#include "settings/day_marks.h"

#include "settings/registry.h"

#include <vector>

namespace {

constexpr char16_t kCategoryKeyPrefix[] = u"\\customdate";
constexpr int kMarkDays = 31; // days 1-31 use bits 0-30
constexpr std::size_t kPathCapacity = 96;
constexpr std::size_t kNameCapacity = 16;

// A mask value larger than this is not read at all (left as if absent).
constexpr uint32_t kMaxMaskBytes = 64 * 1024;

bool validCategory(int category) {
    return category >= 1 && category <= kCategoryCount;
}

// Appends text; false when it does not fit with the null.
bool append(char16_t* out, std::size_t capacity, std::size_t& length, const char16_t* text) {
    for (; *text != u'\0'; ++text) {
        if (length + 1 >= capacity) {
            return false;
        }
        out[length++] = *text;
    }
    out[length] = u'\0';
    return true;
}

bool appendNumber(char16_t* out, std::size_t capacity, std::size_t& length, int number) {
    char16_t digits[16];
    int count = 0;
    int64_t value = number;
    bool negative = value < 0;
    if (negative) {
        value = -value;
    }
    do {
        digits[count++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    char16_t text[18];
    int n = 0;
    if (negative) {
        text[n++] = u'-';
    }
    while (count > 0) {
        text[n++] = digits[--count];
    }
    text[n] = u'\0';
    return append(out, capacity, length, text);
}

bool fail(char16_t* out, std::size_t capacity) {
    if (capacity > 0) {
        out[0] = u'\0';
    }
    return false;
}

// The whole stored value as a little-endian number: its first 4 bytes, or fewer zero-extended.
bool readMask(RegKey key, const char16_t* name, uint32_t& mask) {
    uint32_t type = kRegNone;
    uint32_t size = 0;
    if (regQueryValue(key, name, &type, nullptr, &size) != RegStatus::Ok || size > kMaxMaskBytes) {
        return false;
    }
    std::vector<uint8_t> bytes(size, 0);
    uint32_t got = size;
    if (size > 0 &&
        (regQueryValue(key, name, &type, bytes.data(), &got) != RegStatus::Ok || got > size)) {
        return false;
    }
    uint32_t value = 0;
    for (uint32_t i = 0; i < got && i < 4; ++i) {
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    mask = value;
    return true;
}

} // namespace

bool monthMarkKeyPath(char16_t* path, std::size_t capacity, int category, int year, int month) {
    std::size_t length = 0;
    if (capacity == 0 || !validCategory(category)) {
        return fail(path, capacity);
    }
    path[0] = u'\0';
    if (!append(path, capacity, length, kItemKeyPath) ||
        !append(path, capacity, length, kCategoryKeyPrefix) ||
        !appendNumber(path, capacity, length, category) || !append(path, capacity, length, u"\\") ||
        !appendNumber(path, capacity, length, year) ||
        !appendNumber(path, capacity, length, month)) {
        return fail(path, capacity);
    }
    return true;
}

bool monthMarkValueName(char16_t* name, std::size_t capacity, int category) {
    std::size_t length = 0;
    if (capacity == 0 || !validCategory(category)) {
        return fail(name, capacity);
    }
    name[0] = u'\0';
    if (!append(name, capacity, length, u"cday") ||
        !appendNumber(name, capacity, length, category) ||
        !append(name, capacity, length, u"DWORD")) {
        return fail(name, capacity);
    }
    return true;
}

void loadMonthMarks(DayMarkStore& store, int year, int month) {
    for (uint32_t& mask : store.masks) {
        mask = 0;
    }
    for (int category = 1; category <= kCategoryCount; ++category) {
        char16_t path[kPathCapacity];
        char16_t name[kNameCapacity];
        if (!monthMarkKeyPath(path, kPathCapacity, category, year, month) ||
            !monthMarkValueName(name, kNameCapacity, category)) {
            continue;
        }
        RegKey key;
        if (regCreateKey(path, key) != RegStatus::Ok) {
            continue;
        }
        readMask(key, name, store.masks[category - 1]);
        regCloseKey(key);
    }
}

void storeMonthMark(const DayMarkStore& store, int category, int year, int month) {
    char16_t path[kPathCapacity];
    char16_t name[kNameCapacity];
    if (!monthMarkKeyPath(path, kPathCapacity, category, year, month) ||
        !monthMarkValueName(name, kNameCapacity, category)) {
        return;
    }
    RegKey key;
    if (regCreateKey(path, key) != RegStatus::Ok) {
        return;
    }
    uint32_t mask = store.masks[category - 1];
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(mask >> (8 * i));
    }
    regSetValue(key, name, kRegDword, bytes, sizeof bytes);
    regCloseKey(key);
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
    loadMonthMarks(store, year, month);
    store.masks[category - 1] ^= 1u << (day - 1);
    storeMonthMark(store, category, year, month);
}
