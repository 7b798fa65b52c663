// The registry layer on the platform's registry, below HKEY_LOCAL_MACHINE.
#include "settings/registry.h"

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

// wide() and regEnumSubkey hand char16_t buffers to the wide-character calls by reinterpreting the
// pointer, without converting anything, so a unit must have the same size on both sides.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "texts are UTF-16 on this platform");

namespace {

const wchar_t* wide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}

HKEY toHkey(RegKey key) {
    return reinterpret_cast<HKEY>(key.handle);
}

// MoreData means that a buffer was too small, not that the value is absent. ERROR_NO_MORE_ITEMS
// would end as Failed here, which is why regEnumSubkey tests for it first.
RegStatus toStatus(LONG result) {
    switch (result) {
    case ERROR_SUCCESS:
        return RegStatus::Ok;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return RegStatus::NotFound;
    case ERROR_MORE_DATA:
        return RegStatus::MoreData;
    default:
        return RegStatus::Failed;
    }
}

// Whether the platform stores a value exactly as given: it is no text, or a text whose last
// counted character is a null (or that has none).
bool storedAsGiven(uint32_t type, const BYTE* bytes, uint32_t size) {
    if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ) {
        return true;
    }
    if (size < 2) {
        return size == 0;
    }
    const uint32_t last = (size / 2 - 1) * 2;
    return bytes[last] == 0 && bytes[last + 1] == 0;
}

// The longest text written through a copy on the stack: every text of the item key's settings.
constexpr std::size_t kPaddedTextCapacity = 64;

} // namespace

RegistryOperationCounts g_registryOperations;

RegStatus regCreateKey(const char16_t* path, RegKey& key) {
    ++g_registryOperations.creates;
    HKEY opened = nullptr;
    DWORD disposition = 0;
    wchar_t noClass[] = L"";
    LONG result = RegCreateKeyExW(HKEY_LOCAL_MACHINE, wide(path), 0, noClass, 0, KEY_ALL_ACCESS,
                                  nullptr, &opened, &disposition);
    // A failed call leaves handle 0, which regCloseKey takes as nothing to close. An earlier
    // handle in key is overwritten, so it must be closed beforehand.
    key.handle = result == ERROR_SUCCESS ? reinterpret_cast<uintptr_t>(opened) : 0;
    return toStatus(result);
}

RegStatus regOpenKey(const char16_t* path, RegKey& key) {
    ++g_registryOperations.opens;
    HKEY opened = nullptr;
    LONG result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, wide(path), 0, KEY_ALL_ACCESS, &opened);
    key.handle = result == ERROR_SUCCESS ? reinterpret_cast<uintptr_t>(opened) : 0;
    return toStatus(result);
}

void regCloseKey(RegKey& key) {
    // A second close of the same RegKey does nothing. Copies of the RegKey still hold the old
    // handle and must not be used afterwards.
    if (key.handle != 0) {
        ++g_registryOperations.closes;
        RegCloseKey(toHkey(key));
        key.handle = 0;
    }
}

RegStatus regQueryValue(RegKey key, const char16_t* name, uint32_t* type, void* data,
                        uint32_t* size) {
    ++g_registryOperations.queries;
    DWORD valueType = 0;
    // The size is in bytes and works both ways: the buffer's capacity going in, the value's size
    // coming out. When the buffer is too small the needed size comes back with MoreData, so type
    // and size are handed over whatever the result.
    DWORD bytes = size != nullptr ? *size : 0;
    LONG result = RegQueryValueExW(toHkey(key), wide(name), nullptr, &valueType,
                                   static_cast<BYTE*>(data), size != nullptr ? &bytes : nullptr);
    if (type != nullptr) {
        *type = valueType;
    }
    if (size != nullptr) {
        *size = bytes;
    }
    return toStatus(result);
}

RegStatus regSetValue(RegKey key, const char16_t* name, uint32_t type, const void* data,
                      uint32_t size) {
    ++g_registryOperations.sets;
    const auto* bytes = static_cast<const BYTE*>(data);
    if (!storedAsGiven(type, bytes, size)) {
        // The desktop registry reads one character past a text whose last counted character is
        // not a null, and when that one is a null stores it too: the stored size would depend on
        // whatever lies behind the caller's bytes (the item's texts, "11" in 4 bytes, came out
        // as 6 bytes now and then). Behind a copy, two bytes that are no null keep it exact.
        BYTE padded[kPaddedTextCapacity];
        if (size + 2 <= sizeof padded) {
            std::memcpy(padded, bytes, size);
            padded[size] = 0xFF;
            padded[size + 1] = 0xFF;
            return toStatus(RegSetValueExW(toHkey(key), wide(name), 0, type, padded, size));
        }
        std::vector<BYTE> copy;
        try {
            copy.assign(bytes, bytes + size);
            copy.resize(size + 2u, 0xFF);
        } catch (const std::bad_alloc&) {
            return RegStatus::Failed;
        }
        return toStatus(RegSetValueExW(toHkey(key), wide(name), 0, type, copy.data(), size));
    }
    return toStatus(RegSetValueExW(toHkey(key), wide(name), 0, type, bytes, size));
}

RegStatus regDeleteValue(RegKey key, const char16_t* name) {
    ++g_registryOperations.deletes;
    return toStatus(RegDeleteValueW(toHkey(key), wide(name)));
}

RegStatus regDeleteKey(const char16_t* path) {
    ++g_registryOperations.deletes;
    return toStatus(RegDeleteKeyW(HKEY_LOCAL_MACHINE, wide(path)));
}

RegStatus regEnumSubkey(RegKey key, uint32_t index, char16_t* name, uint32_t capacity) {
    ++g_registryOperations.enumerations;
    // Without room for one character, the null that the failure path stores in name[0] would land
    // outside the buffer.
    if (capacity == 0) {
        return RegStatus::MoreData;
    }
    DWORD length = capacity;
    const LONG result = RegEnumKeyExW(toHkey(key), index, reinterpret_cast<wchar_t*>(name), &length,
                                      nullptr, nullptr, nullptr, nullptr);
    if (result != ERROR_SUCCESS) {
        name[0] = u'\0';
    }
    // Running past the last subkey is the normal end of an enumeration, so a caller counting index
    // up from 0 can stop at NotFound.
    return result == ERROR_NO_MORE_ITEMS ? RegStatus::NotFound : toStatus(result);
}
