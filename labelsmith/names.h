// The six category names that labelsmith lists and renames, held as the registry holds them:
// one buffer of 256 UTF-16 code units per category, a name and its terminating null.
#pragma once

#include "settings/interface_language.h"
#include "settings/settings.h"

struct CategoryNames {
    char16_t name[kCategoryCount][kCategoryNameCapacity] = {}; // index 0 is category 1
    // The name's key answered at least one read (an absent value answers too: nothing stored).
    bool read[kCategoryCount] = {};
};

// Reads all six names with the item's own read: the whole value, cut to 255 characters. A name
// that is absent or cannot be read leaves its buffer as it was; each name answered is marked read.
void readCategoryNames(CategoryNames& names);

// The language of the item's interface, from the item's uilang as the item reads it (an absent
// or unknown value reads as 1, English, as it does in the item).
InterfaceLanguage readInterfaceLanguage();

// Stores the name of category index + 1 (0 to 5) as REG_SZ of exactly 512 bytes, the whole
// buffer: the name up to its first null (at most 255 characters), that null and nulls after it,
// never what an earlier, longer name left behind. The buffer is left holding those same bytes.
// The key is created when missing. False when the key could not be had or the write failed.
bool storeCategoryName(CategoryNames& names, int index);

// What the rename dialog's OK stores for category index + 1: the typed name, as storeCategoryName
// stores it. A name that no read could have and that the user left as shown is not written: the
// key may hold a name that the registry refused to give, and the empty buffer shown in its place
// would be written over it. False when nothing was stored.
bool confirmCategoryName(CategoryNames& names, int index,
                         const char16_t (&typed)[kCategoryNameCapacity]);
