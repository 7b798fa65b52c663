// The registry the fuzzers run over: the item's registry layer (settings/registry.h) with the
// answers of the in-memory registry of the native build, kept in flat tables of fixed size that
// are never freed. Keys and values are found by hashing their folded names into open-addressed
// slots; forgetting everything is a new generation number, so an input costs only the calls it
// makes, with no allocation, no string built and no map walked. A table or pool that is full
// answers Failed, as the platform's registry does when it runs short.
#include "settings/registry.h"
#include "settings/registry_memory.h"

#include <algorithm>
#include <cstring>

namespace {

// The tables hold at least twice what the longest input of any fuzzer can make (a value takes
// four bytes of input at the least, a key two: a letter and a backslash), and not much more:
// probes stay short, and tables that fit the caches keep each lookup cheap.
constexpr uint32_t kKeySlots = 1U << 12;   // a power of two
constexpr uint32_t kValueSlots = 1U << 13; // a power of two
constexpr uint32_t kMaxKeys = kKeySlots / 2;
constexpr uint32_t kMaxValues = kValueSlots / 2;
constexpr uint32_t kTextUnits = 1U << 21; // key paths and value names, as first written
constexpr uint32_t kDataBytes = 1U << 23;
constexpr uint32_t kHandles = 256;
constexpr uint32_t kPathUnits = 1024; // the longest path taken, after normalising

struct FlatKey {
    uint32_t generation = 0; // the slot is in use when it holds the current generation
    bool deleted = false;
    uint32_t hash = 0;
    uint32_t path = 0; // offset in the text pool
    uint32_t length = 0;
    int32_t parent = -1;
    uint32_t children = 0;
};

struct FlatValue {
    uint32_t generation = 0;
    bool deleted = false;
    uint32_t hash = 0;
    uint32_t key = 0;
    uint32_t name = 0;
    uint32_t nameLength = 0;
    uint32_t type = 0;
    uint32_t data = 0; // offset in the data pool
    uint32_t size = 0;
};

struct FlatHandle {
    uint32_t generation = 0;
    uint32_t key = 0;
};

struct FlatRegistry {
    uint32_t generation = 1;
    FlatKey keys[kKeySlots];
    FlatValue values[kValueSlots];
    FlatHandle handles[kHandles];
    uint32_t keyOrder[kMaxKeys]; // slots in the order the keys were made, for enumeration
    uint32_t keyCount = 0;
    uint32_t valueCount = 0;
    int openCount = 0;
    char16_t text[kTextUnits];
    uint32_t textUsed = 0;
    uint8_t data[kDataBytes];
    uint32_t dataUsed = 0;
    bool failOpens = false;
    uint64_t writes = 0;
    // Where the last enumeration stopped: the next index of the same key goes on from there.
    uint32_t enumKey = 0;
    uint32_t enumIndex = 0;
    uint32_t enumOrder = 0;
    uint32_t enumGeneration = 0;
    // The path of the call being answered, normalised: one buffer for every call, as a call
    // answers before the next one starts.
    char16_t path[kPathUnits];
};

FlatRegistry g_flat;

char16_t folded(char16_t c) {
    return static_cast<uint32_t>(c - u'A') < 26U ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Names are hashed folded (FNV-1a over the folded units); a value's hash starts from its key's.
constexpr uint32_t kHashStart = 2166136261U;

uint32_t hashStep(uint32_t hash, char16_t c) {
    return (hash ^ folded(c)) * 16777619U;
}

// The hash of a value's name (null for the unnamed value) and its length, in one pass.
uint32_t nameHash(const char16_t* name, uint32_t key, uint32_t& length) {
    const char16_t* const text = name != nullptr ? name : u"";
    uint32_t hash = kHashStart ^ (key * 2654435761U);
    const char16_t* p = text;
    for (; *p != u'\0'; ++p) {
        hash = hashStep(hash, *p);
    }
    length = static_cast<uint32_t>(p - text);
    return hash;
}

bool sameFolded(const char16_t* a, uint32_t aLength, const char16_t* b, uint32_t bLength) {
    if (aLength != bLength) {
        return false;
    }
    // Most names are asked for as they were written: their units are folded only when they
    // differ.
    for (uint32_t i = 0; i < aLength; ++i) {
        if (a[i] != b[i] && folded(a[i]) != folded(b[i])) {
            return false;
        }
    }
    return true;
}

bool live(const FlatKey& key) {
    return key.generation == g_flat.generation && !key.deleted;
}

// The path without empty components ("a\\\\b\\" is a\b) and its hash, made in the one pass;
// false when it is empty or too long.
bool normalise(const char16_t* path, char16_t (&out)[kPathUnits], uint32_t& length,
               uint32_t& hash) {
    length = 0;
    hash = kHashStart;
    if (path == nullptr) {
        return false;
    }
    uint32_t before = hash; // the hash without the last unit, for a trailing backslash
    for (const char16_t* p = path; *p != u'\0'; ++p) {
        if (*p == u'\\' && (length == 0 || out[length - 1] == u'\\')) {
            continue;
        }
        if (length == kPathUnits) {
            return false;
        }
        out[length++] = *p;
        before = hash;
        hash = hashStep(hash, *p);
    }
    if (length > 0 && out[length - 1] == u'\\') {
        --length;
        hash = before;
    }
    return length > 0;
}

// The slot of the live key of that path, or of the empty slot where it would go (found false);
// -1 when the table holds no empty slot on the way.
int32_t findKey(const char16_t* path, uint32_t length, uint32_t hash, bool& found) {
    found = false;
    for (uint32_t probe = 0; probe < kKeySlots; ++probe) {
        const uint32_t slot = (hash + probe) & (kKeySlots - 1);
        const FlatKey& key = g_flat.keys[slot];
        if (key.generation != g_flat.generation) {
            return static_cast<int32_t>(slot);
        }
        if (!key.deleted && key.hash == hash &&
            sameFolded(g_flat.text + key.path, key.length, path, length)) {
            found = true;
            return static_cast<int32_t>(slot);
        }
    }
    return -1;
}

bool storeText(const char16_t* text, uint32_t length, uint32_t& offset) {
    if (length > kTextUnits - g_flat.textUsed) {
        return false;
    }
    offset = g_flat.textUsed;
    std::copy(text, text + length, g_flat.text + offset);
    g_flat.textUsed += length;
    return true;
}

RegStatus openHandle(uint32_t slot, RegKey& key) {
    for (uint32_t i = 0; i < kHandles; ++i) {
        FlatHandle& handle = g_flat.handles[i];
        if (handle.generation != g_flat.generation) {
            handle.generation = g_flat.generation;
            handle.key = slot;
            key.handle = i + 1;
            ++g_flat.openCount;
            return RegStatus::Ok;
        }
    }
    return RegStatus::Failed;
}

// The live key of an open handle, or -1.
int32_t keyOf(RegKey key) {
    if (key.handle == 0 || key.handle > kHandles) {
        return -1;
    }
    const FlatHandle& handle = g_flat.handles[key.handle - 1];
    if (handle.generation != g_flat.generation || !live(g_flat.keys[handle.key])) {
        return -1;
    }
    return static_cast<int32_t>(handle.key);
}

int32_t findValue(uint32_t key, const char16_t* name, bool& found) {
    const char16_t* wanted = name != nullptr ? name : u"";
    uint32_t length = 0;
    const uint32_t hash = nameHash(name, key, length);
    found = false;
    for (uint32_t probe = 0; probe < kValueSlots; ++probe) {
        const uint32_t slot = (hash + probe) & (kValueSlots - 1);
        const FlatValue& value = g_flat.values[slot];
        if (value.generation != g_flat.generation) {
            return static_cast<int32_t>(slot);
        }
        if (!value.deleted && value.key == key && value.hash == hash &&
            sameFolded(g_flat.text + value.name, value.nameLength, wanted, length)) {
            found = true;
            return static_cast<int32_t>(slot);
        }
    }
    return -1;
}

// The slot of a stored value of an open key: Failed when the key is not open, NotFound when it
// holds no such value.
RegStatus storedValue(RegKey key, const char16_t* name, int32_t& slot) {
    const int32_t k = keyOf(key);
    if (k < 0) {
        return RegStatus::Failed;
    }
    bool found = false;
    slot = findValue(static_cast<uint32_t>(k), name, found);
    return found ? RegStatus::Ok : RegStatus::NotFound;
}

} // namespace

RegistryOperationCounts g_registryOperations;

RegStatus regCreateKey(const char16_t* path, RegKey& key) {
    ++g_registryOperations.creates;
    key.handle = 0;
    char16_t(&full)[kPathUnits] = g_flat.path;
    uint32_t length = 0;
    uint32_t fullHash = 0;
    if (g_flat.failOpens || !normalise(path, full, length, fullHash)) {
        return RegStatus::Failed;
    }
    bool found = false;
    const int32_t existing = findKey(full, length, fullHash, found);
    if (found) {
        return openHandle(static_cast<uint32_t>(existing), key);
    }
    // Every missing key along the path is made, as the platform does; the hash of each leading
    // part grows with it.
    int32_t parent = -1;
    uint32_t hash = kHashStart;
    for (uint32_t end = 1; end <= length; ++end) {
        hash = hashStep(hash, full[end - 1]);
        if (end < length && full[end] != u'\\') {
            continue;
        }
        const int32_t slot = findKey(full, end, hash, found);
        if (slot < 0) {
            return RegStatus::Failed;
        }
        if (!found) {
            uint32_t offset = 0;
            if (g_flat.keyCount == kMaxKeys || !storeText(full, end, offset)) {
                return RegStatus::Failed;
            }
            g_flat.keys[slot] = {g_flat.generation, false, hash, offset, end, parent, 0};
            g_flat.keyOrder[g_flat.keyCount++] = static_cast<uint32_t>(slot);
            g_flat.enumGeneration = 0; // the subkeys changed: enumerate afresh
            if (parent >= 0) {
                ++g_flat.keys[parent].children;
            }
        }
        parent = slot;
    }
    return openHandle(static_cast<uint32_t>(parent), key);
}

RegStatus regOpenKey(const char16_t* path, RegKey& key) {
    ++g_registryOperations.opens;
    key.handle = 0;
    char16_t(&full)[kPathUnits] = g_flat.path;
    uint32_t length = 0;
    uint32_t hash = 0;
    if (g_flat.failOpens || !normalise(path, full, length, hash)) {
        return RegStatus::Failed;
    }
    bool found = false;
    const int32_t slot = findKey(full, length, hash, found);
    if (!found) {
        return RegStatus::NotFound;
    }
    return openHandle(static_cast<uint32_t>(slot), key);
}

void regCloseKey(RegKey& key) {
    if (key.handle == 0) {
        return;
    }
    ++g_registryOperations.closes;
    if (key.handle <= kHandles) {
        FlatHandle& handle = g_flat.handles[key.handle - 1];
        if (handle.generation == g_flat.generation) {
            handle.generation = 0;
            --g_flat.openCount;
        }
    }
    key.handle = 0;
}

RegStatus regQueryValue(RegKey key, const char16_t* name, uint32_t* type, void* data,
                        uint32_t* size) {
    ++g_registryOperations.queries;
    int32_t slot = -1;
    if (const RegStatus status = storedValue(key, name, slot); status != RegStatus::Ok) {
        return status;
    }
    const FlatValue& value = g_flat.values[slot];
    if (type != nullptr) {
        *type = value.type;
    }
    if (data == nullptr) {
        if (size != nullptr) {
            *size = value.size;
        }
        return RegStatus::Ok;
    }
    if (size == nullptr) {
        return RegStatus::Failed;
    }
    const uint32_t capacity = *size;
    *size = value.size;
    if (value.size > capacity) {
        return RegStatus::MoreData;
    }
    if (value.size > 0) {
        std::memcpy(data, g_flat.data + value.data, value.size);
    }
    return RegStatus::Ok;
}

RegStatus regSetValue(RegKey key, const char16_t* name, uint32_t type, const void* data,
                      uint32_t size) {
    ++g_registryOperations.sets;
    const int32_t k = keyOf(key);
    if (k < 0 || (data == nullptr && size > 0) || size > kDataBytes - g_flat.dataUsed) {
        return RegStatus::Failed;
    }
    bool found = false;
    const int32_t slot = findValue(static_cast<uint32_t>(k), name, found);
    if (slot < 0 || (!found && g_flat.valueCount == kMaxValues)) {
        return RegStatus::Failed;
    }
    FlatValue& value = g_flat.values[slot];
    if (!found) {
        const char16_t* text = name != nullptr ? name : u"";
        uint32_t length = 0;
        const uint32_t hash = nameHash(name, static_cast<uint32_t>(k), length);
        uint32_t offset = 0;
        if (!storeText(text, length, offset)) {
            return RegStatus::Failed;
        }
        value = {g_flat.generation, false, hash, static_cast<uint32_t>(k), offset, length, 0, 0, 0};
        ++g_flat.valueCount;
    }
    ++g_flat.writes;
    value.type = type;
    value.data = g_flat.dataUsed;
    value.size = size;
    if (size > 0) {
        std::memcpy(g_flat.data + g_flat.dataUsed, data, size);
        g_flat.dataUsed += size;
    }
    return RegStatus::Ok;
}

RegStatus regDeleteValue(RegKey key, const char16_t* name) {
    ++g_registryOperations.deletes;
    int32_t slot = -1;
    if (const RegStatus status = storedValue(key, name, slot); status != RegStatus::Ok) {
        return status;
    }
    g_flat.values[slot].deleted = true;
    return RegStatus::Ok;
}

RegStatus regDeleteKey(const char16_t* path) {
    ++g_registryOperations.deletes;
    char16_t(&full)[kPathUnits] = g_flat.path;
    uint32_t length = 0;
    uint32_t hash = 0;
    if (!normalise(path, full, length, hash)) {
        return RegStatus::Failed;
    }
    bool found = false;
    const int32_t slot = findKey(full, length, hash, found);
    if (!found) {
        return RegStatus::NotFound;
    }
    FlatKey& key = g_flat.keys[slot];
    if (key.children > 0) {
        return RegStatus::Failed;
    }
    key.deleted = true;
    g_flat.enumGeneration = 0;
    if (key.parent >= 0) {
        --g_flat.keys[key.parent].children;
    }
    return RegStatus::Ok;
}

RegStatus regEnumSubkey(RegKey key, uint32_t index, char16_t* name, uint32_t capacity) {
    ++g_registryOperations.enumerations;
    const int32_t k = keyOf(key);
    if (k < 0 || capacity == 0) {
        return k < 0 ? RegStatus::Failed : RegStatus::MoreData;
    }
    name[0] = u'\0';
    uint32_t seen = 0;
    uint32_t order = 0;
    FlatRegistry& r = g_flat;
    if (r.enumGeneration == r.generation && r.enumKey == static_cast<uint32_t>(k) &&
        r.enumIndex + 1 == index) {
        seen = index;
        order = r.enumOrder + 1;
    }
    for (; order < r.keyCount; ++order) {
        const FlatKey& child = r.keys[r.keyOrder[order]];
        if (!live(child) || child.parent != k || seen++ != index) {
            continue;
        }
        r.enumGeneration = r.generation;
        r.enumKey = static_cast<uint32_t>(k);
        r.enumIndex = index;
        r.enumOrder = order;
        const FlatKey& parent = r.keys[k];
        const uint32_t length = child.length - parent.length - 1;
        if (length + 1 > capacity) {
            return RegStatus::MoreData;
        }
        std::copy(r.text + child.path + parent.length + 1, r.text + child.path + child.length,
                  name);
        name[length] = u'\0';
        return RegStatus::Ok;
    }
    return RegStatus::NotFound;
}

void memoryRegistryReset() {
    ++g_flat.generation;
    g_flat.keyCount = 0;
    g_flat.valueCount = 0;
    g_flat.openCount = 0;
    g_flat.textUsed = 0;
    g_flat.dataUsed = 0;
    g_flat.failOpens = false;
    g_flat.writes = 0;
}

void memoryRegistryFailOpens(bool fail) {
    g_flat.failOpens = fail;
}

int memoryOpenKeyCount() {
    return g_flat.openCount;
}

uint64_t memoryWriteCount() {
    return g_flat.writes;
}
