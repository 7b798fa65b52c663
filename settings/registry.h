// The item's own small registry layer: keys below HKEY_LOCAL_MACHINE, opened and closed by every
// single operation, values read by a size query and then a data read. The Win32 build maps it to
// the real registry (registry_win32.cpp); the native build keeps an in-memory registry that holds
// exactly the bytes and types written (registry_memory.cpp).
#pragma once

#include <cstdint>

constexpr uint32_t kRegNone = 0;
constexpr uint32_t kRegSz = 1;
constexpr uint32_t kRegBinary = 3;
constexpr uint32_t kRegDword = 4;

// An open key; 0 is no key.
struct RegKey {
    uintptr_t handle = 0;
};

enum class RegStatus {
    Ok,
    NotFound, // no such key or value
    MoreData, // the value is larger than the buffer; its size is reported, nothing is copied
    Failed,
};

// Paths are relative to HKEY_LOCAL_MACHINE, components separated by backslashes, compared
// without regard to ASCII case as the platform does.
RegStatus regCreateKey(const char16_t* path, RegKey& key); // create-or-open, full access
RegStatus regOpenKey(const char16_t* path, RegKey& key);
void regCloseKey(RegKey& key);

// With data null, reports the value's type and size in bytes. Otherwise *size is the capacity
// of data on entry and the stored size on return; a value larger than the capacity answers
// MoreData and copies nothing.
RegStatus regQueryValue(RegKey key, const char16_t* name, uint32_t* type, void* data,
                        uint32_t* size);
RegStatus regSetValue(RegKey key, const char16_t* name, uint32_t type, const void* data,
                      uint32_t size);
RegStatus regDeleteValue(RegKey key, const char16_t* name);
// Deletes a key that has no subkeys.
RegStatus regDeleteKey(const char16_t* path);
// The name of subkey number index (from 0) directly below an open key, in no particular order,
// into name (capacity characters with the null). NotFound past the last subkey; MoreData, with
// an empty name, when the name does not fit.
RegStatus regEnumSubkey(RegKey key, uint32_t index, char16_t* name, uint32_t capacity);

// Every call this layer makes into the registry, counted by kind whatever its answer (a close of
// no key makes no call and counts nothing). On the device each one is a call into the system, so
// these counts, not times measured here, are what a paint or a refresh query costs there.
struct RegistryOperationCounts {
    uint64_t creates = 0; // create-or-open
    uint64_t opens = 0;
    uint64_t closes = 0;
    uint64_t queries = 0; // size queries and data reads alike
    uint64_t sets = 0;
    uint64_t deletes = 0; // values and keys
    uint64_t enumerations = 0;
    friend bool operator==(const RegistryOperationCounts&,
                           const RegistryOperationCounts&) = default;
};
extern RegistryOperationCounts g_registryOperations;
