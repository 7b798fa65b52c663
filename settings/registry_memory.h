// The in-memory registry of the native build: what the tests and moonleaf-tool inspect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MemoryValue {
    uint32_t type = 0;
    std::vector<uint8_t> bytes;
    friend bool operator==(const MemoryValue&, const MemoryValue&) = default;
};

// One stored value and the key that holds it, the key's path as first created.
struct MemoryEntry {
    std::u16string key;
    std::u16string name;
    MemoryValue value;
    friend bool operator==(const MemoryEntry&, const MemoryEntry&) = default;
};

// Forgets every key and value and every open handle.
void memoryRegistryReset();
// Makes every later create and open fail (a key that cannot be had) until turned off.
void memoryRegistryFailOpens(bool fail);
// Makes call number n (from 1, counted from this call on) of the registry layer fail as the
// platform fails a call when memory runs short: every create, open, query, set, delete and
// enumeration counts, a close neither counts nor fails. 0 makes no call fail.
void memoryRegistryFailCall(uint64_t n);
// The calls that could have failed since the last memoryRegistryFailCall or reset.
uint64_t memoryRegistryFailableCalls();
bool memoryKeyExists(const std::u16string& path);
// The value as stored, or nullptr when the key or the value is absent.
const MemoryValue* memoryValue(const std::u16string& path, const std::u16string& name);
// Every value of every key: keys in the order of their paths without regard to case, each key's
// values in the order they were first written. Keys without values are left out.
std::vector<MemoryEntry> memoryRegistryEntries();
// Names of the subkeys directly below path, sorted without regard to case.
std::vector<std::u16string> memorySubkeys(const std::u16string& path);
// Number of keys opened and not yet closed.
int memoryOpenKeyCount();
// Number of values written since the last reset.
uint64_t memoryWriteCount();
