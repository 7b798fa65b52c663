/*
 * Keeps a registry in process memory, as a map from case-folded paths to keys, and lets a caller
 * inspect it and make chosen calls fail. An open handle leads to a folded path and that path to
 * the key, so a handle never holds a pointer into the stored data. Every registry operation except
 * closing passes through one failure counter before it touches the stored keys. The memory
 * functions at the end work on the same state directly, without adding to the operation counts. No
 * lock guards the state, so calls from several threads must be serialised by the caller.
 */
#include "settings/registry.h"
#include "settings/registry_memory.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {

struct MemoryKey {
    std::u16string path; // as first created
    // In order of first write; names are unique without regard to ASCII case because regSetValue
    // searches before it appends.
    std::vector<std::pair<std::u16string, MemoryValue>> values;
};

struct MemoryRegistry {
    std::map<std::u16string, MemoryKey> keys; // by folded path
    std::map<uintptr_t, std::u16string> open; // handle -> folded path
    // Starts at 1 because handle 0 means no key.
    uintptr_t nextHandle = 1;
    bool failOpens = false;
    // Counts only sets that passed every check, whereas g_registryOperations.sets counts failed
    // ones too.
    uint64_t writes = 0;
    uint64_t failableCalls = 0;
    uint64_t failingCall = 0; // 0: none
};

MemoryRegistry& registry() {
    static MemoryRegistry r;
    return r;
}

// Folds ASCII letters only and one unit to one unit, so a folded path is as long as its original;
// regEnumSubkey and memorySubkeys rely on that when they cut the path by the folded prefix's
// length.
char16_t foldedChar(char16_t ch) {
    return ch >= u'A' && ch <= u'Z' ? static_cast<char16_t>(ch - u'A' + u'a') : ch;
}

std::u16string fold(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& ch : out) {
        ch = foldedChar(ch);
    }
    return out;
}

// Drops empty components so that "a\\b\\" and "a\\\\b" name the key a\b.
std::u16string normalise(std::u16string_view path) {
    std::u16string out;
    size_t i = 0;
    while (i < path.size()) {
        size_t j = path.find(u'\\', i);
        if (j == std::u16string_view::npos) {
            j = path.size();
        }
        // Two separators in a row give j == i and add nothing: for a\\b the components start at 0,
        // 2 and 3, and the one at 2 is empty.
        if (j > i) {
            if (!out.empty()) {
                out += u'\\';
            }
            out.append(path.substr(i, j - i));
        }
        i = j + 1;
    }
    return out;
}

// Null for a handle that was never opened or is closed, and also for one whose key has been
// deleted since, as the handle entry outlives the key.
MemoryKey* findKey(uintptr_t handle) {
    auto& r = registry();
    auto h = r.open.find(handle);
    if (h == r.open.end()) {
        return nullptr;
    }
    auto k = r.keys.find(h->second);
    return k == r.keys.end() ? nullptr : &k->second;
}

bool sameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldedChar(a[i]) != foldedChar(b[i])) {
            return false;
        }
    }
    return true;
}

// A null name and an empty one both mean the key's unnamed value. The pointer goes stale once a
// value is added to or erased from the key.
std::pair<std::u16string, MemoryValue>* findValue(MemoryKey& key, const char16_t* name) {
    const std::u16string_view wanted = name ? name : u"";
    for (auto& entry : key.values) {
        if (sameName(entry.first, wanted)) {
            return &entry;
        }
    }
    return nullptr;
}

// Counts one failable call; true when it is the one that must fail.
bool failsNow() {
    auto& r = registry();
    ++r.failableCalls;
    // Equality makes exactly one call fail: with failingCall 3, calls 1 and 2 go on, the third
    // fails and the fourth goes on again. The count also runs when no failure is set, so a run's
    // calls can be measured first.
    return r.failingCall != 0 && r.failableCalls == r.failingCall;
}

RegStatus openHandle(const std::u16string& folded, RegKey& key) {
    auto& r = registry();
    // Each opening gets its own number, even for a key already open, so every one needs its own
    // close.
    key.handle = r.nextHandle++;
    r.open[key.handle] = folded;
    return RegStatus::Ok;
}

} // namespace

RegistryOperationCounts g_registryOperations;

RegStatus regCreateKey(const char16_t* path, RegKey& key) {
    ++g_registryOperations.creates;
    if (failsNow()) {
        key.handle = 0;
        return RegStatus::Failed;
    }
    key.handle = 0;
    auto& r = registry();
    if (r.failOpens || path == nullptr) {
        return RegStatus::Failed;
    }
    std::u16string full = normalise(path);
    if (full.empty()) {
        return RegStatus::Failed;
    }
    // Create every missing key along the path, as the platform does.
    size_t pos = 0;
    while (true) {
        size_t next = full.find(u'\\', pos);
        // For A\B\C the prefixes are A, A\B and A\B\C; on the last round next is npos and substr
        // takes the whole path. A key that exists keeps the spelling it was created with.
        std::u16string prefix = full.substr(0, next);
        std::u16string folded = fold(prefix);
        if (r.keys.find(folded) == r.keys.end()) {
            r.keys[folded].path = prefix;
        }
        if (next == std::u16string::npos) {
            return openHandle(folded, key);
        }
        pos = next + 1;
    }
}

RegStatus regOpenKey(const char16_t* path, RegKey& key) {
    ++g_registryOperations.opens;
    if (failsNow()) {
        key.handle = 0;
        return RegStatus::Failed;
    }
    key.handle = 0;
    auto& r = registry();
    if (r.failOpens || path == nullptr) {
        return RegStatus::Failed;
    }
    std::u16string folded = fold(normalise(path));
    if (r.keys.find(folded) == r.keys.end()) {
        return RegStatus::NotFound;
    }
    return openHandle(folded, key);
}

void regCloseKey(RegKey& key) {
    if (key.handle != 0) {
        ++g_registryOperations.closes;
    }
    // Handle 0 is never in the map, so closing no key, or closing the same RegKey twice, changes
    // nothing.
    registry().open.erase(key.handle);
    key.handle = 0;
}

RegStatus regQueryValue(RegKey key, const char16_t* name, uint32_t* type, void* data,
                        uint32_t* size) {
    ++g_registryOperations.queries;
    if (failsNow()) {
        return RegStatus::Failed;
    }
    MemoryKey* k = findKey(key.handle);
    if (k == nullptr) {
        return RegStatus::Failed;
    }
    auto* entry = findValue(*k, name);
    if (entry == nullptr) {
        return RegStatus::NotFound;
    }
    const MemoryValue& v = entry->second;
    if (type != nullptr) {
        *type = v.type;
    }
    uint32_t stored = static_cast<uint32_t>(v.bytes.size());
    if (data == nullptr) {
        if (size != nullptr) {
            *size = stored;
        }
        return RegStatus::Ok;
    }
    if (size == nullptr) {
        return RegStatus::Failed;
    }
    // The capacity must be saved before *size is overwritten, since one variable carries both.
    // With capacity 4 and 10 bytes stored, the caller gets size 10 and MoreData, and the buffer
    // stays untouched.
    uint32_t capacity = *size;
    *size = stored;
    if (stored > capacity) {
        return RegStatus::MoreData;
    }
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (stored > 0) {
        std::memcpy(data, v.bytes.data(), stored);
    }
    return RegStatus::Ok;
}

RegStatus regSetValue(RegKey key, const char16_t* name, uint32_t type, const void* data,
                      uint32_t size) {
    ++g_registryOperations.sets;
    if (failsNow()) {
        return RegStatus::Failed;
    }
    MemoryKey* k = findKey(key.handle);
    // Null data with size 0 is allowed and stores an empty value of the given type.
    if (k == nullptr || (data == nullptr && size > 0)) {
        return RegStatus::Failed;
    }
    ++registry().writes;
    MemoryValue v;
    v.type = type;
    if (size > 0) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        v.bytes.assign(bytes, bytes + size);
    }
    if (auto* entry = findValue(*k, name)) {
        // Type and bytes are both replaced, while the name keeps its first spelling and its place
        // in the list.
        entry->second = std::move(v);
    } else {
        k->values.emplace_back(name ? name : u"", std::move(v));
    }
    return RegStatus::Ok;
}

RegStatus regDeleteValue(RegKey key, const char16_t* name) {
    ++g_registryOperations.deletes;
    if (failsNow()) {
        return RegStatus::Failed;
    }
    MemoryKey* k = findKey(key.handle);
    if (k == nullptr) {
        return RegStatus::Failed;
    }
    auto* entry = findValue(*k, name);
    if (entry == nullptr) {
        return RegStatus::NotFound;
    }
    // The pointer's distance from the start of the vector is the entry's index; later values move
    // up and keep their order.
    k->values.erase(k->values.begin() + (entry - k->values.data()));
    return RegStatus::Ok;
}

RegStatus regDeleteKey(const char16_t* path) {
    ++g_registryOperations.deletes;
    if (failsNow()) {
        return RegStatus::Failed;
    }
    auto& r = registry();
    if (path == nullptr) {
        return RegStatus::Failed;
    }
    std::u16string folded = fold(normalise(path));
    auto k = r.keys.find(folded);
    if (k == r.keys.end()) {
        return RegStatus::NotFound;
    }
    // The trailing separator keeps siblings apart: without it, a\bc would count as lying below a\b
    // and block its deletion.
    std::u16string below = folded + u'\\';
    for (const auto& [other, unused] : r.keys) {
        if (other.compare(0, below.size(), below) == 0) {
            return RegStatus::Failed;
        }
    }
    r.keys.erase(k);
    return RegStatus::Ok;
}

RegStatus regEnumSubkey(RegKey key, uint32_t index, char16_t* name, uint32_t capacity) {
    ++g_registryOperations.enumerations;
    if (failsNow()) {
        if (capacity > 0) {
            name[0] = u'\0';
        }
        return RegStatus::Failed;
    }
    auto& r = registry();
    const auto open = r.open.find(key.handle);
    if (open == r.open.end() || capacity == 0) {
        // With no capacity there is no room even for the null, so name is not written to.
        return open == r.open.end() ? RegStatus::Failed : RegStatus::MoreData;
    }
    name[0] = u'\0';
    const std::u16string below = open->second + u'\\';
    uint32_t seen = 0;
    for (const auto& [folded, k] : r.keys) {
        if (folded.compare(0, below.size(), below) != 0 ||
            folded.find(u'\\', below.size()) != std::u16string::npos) {
            continue;
        }
        // Each call counts from the first child again, so deleting a child shifts the later ones
        // down by one; a loop that deletes as it goes must ask for index 0 each time.
        if (seen++ != index) {
            continue;
        }
        const std::u16string child = k.path.substr(below.size());
        // The null needs a place too: the name abc fits from capacity 4.
        if (child.size() + 1 > capacity) {
            return RegStatus::MoreData;
        }
        child.copy(name, child.size());
        name[child.size()] = u'\0';
        return RegStatus::Ok;
    }
    return RegStatus::NotFound;
}

// Handles kept from before a reset must not be used, as numbering restarts at 1 and an old number
// may come to mean another key. The counts in g_registryOperations are left as they are.
void memoryRegistryReset() {
    auto& r = registry();
    r.keys.clear();
    r.open.clear();
    r.nextHandle = 1;
    r.failOpens = false;
    r.writes = 0;
    r.failableCalls = 0;
    r.failingCall = 0;
}

// Counting restarts here, so n = 1 fails the very next failable call and n = 0 turns the failure
// off.
void memoryRegistryFailCall(uint64_t n) {
    registry().failableCalls = 0;
    registry().failingCall = n;
}

uint64_t memoryRegistryFailableCalls() {
    return registry().failableCalls;
}

void memoryRegistryFailOpens(bool fail) {
    registry().failOpens = fail;
}

bool memoryKeyExists(const std::u16string& path) {
    return registry().keys.count(fold(normalise(path))) != 0;
}

// The pointer leads into the stored value, so it must not be kept across calls that add or delete
// values or delete the key.
const MemoryValue* memoryValue(const std::u16string& path, const std::u16string& name) {
    auto& r = registry();
    auto k = r.keys.find(fold(normalise(path)));
    if (k == r.keys.end()) {
        return nullptr;
    }
    auto* entry = findValue(k->second, name.c_str());
    return entry ? &entry->second : nullptr;
}

std::vector<std::u16string> memorySubkeys(const std::u16string& path) {
    std::u16string below = fold(normalise(path)) + u'\\';
    std::vector<std::u16string> names;
    for (const auto& [folded, key] : registry().keys) {
        if (folded.compare(0, below.size(), below) == 0 &&
            folded.find(u'\\', below.size()) == std::u16string::npos) {
            names.push_back(key.path.substr(below.size()));
        }
    }
    return names;
}

// Above zero after all work is done, it shows that some opened key was not closed.
int memoryOpenKeyCount() {
    return static_cast<int>(registry().open.size());
}

uint64_t memoryWriteCount() {
    return registry().writes;
}

// Ordered by folded path, then by first write within a key; a key without values yields no entry.
std::vector<MemoryEntry> memoryRegistryEntries() {
    std::vector<MemoryEntry> entries;
    for (const auto& [folded, key] : registry().keys) {
        for (const auto& [name, value] : key.values) {
            entries.push_back({key.path, name, value});
        }
    }
    return entries;
}
