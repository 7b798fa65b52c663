// The in-memory registry of the native build: what the tests and moonleaf-tool inspect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MemoryValue {
    uint32_t type = 0;
    std::vector<uint8_t> bytes;
};

// Forgets every key and value and every open handle.
void memoryRegistryReset();
// Makes every later create and open fail (a key that cannot be had) until turned off.
void memoryRegistryFailOpens(bool fail);
bool memoryKeyExists(const std::u16string& path);
// The value as stored, or nullptr when the key or the value is absent.
const MemoryValue* memoryValue(const std::u16string& path, const std::u16string& name);
// Names of the subkeys directly below path, sorted without regard to case.
std::vector<std::u16string> memorySubkeys(const std::u16string& path);
// Number of keys opened and not yet closed.
int memoryOpenKeyCount();
// Number of values written since the last reset.
uint64_t memoryWriteCount();
