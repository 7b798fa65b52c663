// The six category names that labelsmith lists and renames, held as the registry holds them:
// one buffer of 256 UTF-16 code units per category, a name and its terminating null.
#pragma once

#include "settings/settings.h"

struct CategoryNames {
    char16_t name[kCategoryCount][kCategoryNameCapacity] = {}; // index 0 is category 1
};

// Reads all six names with the item's own read: the whole value, cut to 255 characters. A name
// that is absent or cannot be read leaves its buffer as it was.
void readCategoryNames(CategoryNames& names);

// Stores the name of category index + 1 (0 to 5) as REG_SZ of exactly 512 bytes, the whole
// buffer: the name up to its first null (at most 255 characters), that null and nulls after it,
// never what an earlier, longer name left behind. The buffer is left holding those same bytes.
// The key is created when missing. False when the key could not be had or the write failed.
bool storeCategoryName(CategoryNames& names, int index);
