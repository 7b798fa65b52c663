#include "settings/registry_values.h"

bool readWholeValue(RegKey key, const char16_t* name, std::vector<uint8_t>& bytes,
                    uint32_t* typeOut) {
    uint32_t type = kRegNone;
    uint32_t size = 0;
    if (regQueryValue(key, name, &type, nullptr, &size) != RegStatus::Ok || size > kMaxValueBytes) {
        return false;
    }
    bytes.assign(size, 0);
    if (size == 0) {
        if (typeOut != nullptr) {
            *typeOut = type;
        }
        return true;
    }
    uint32_t got = size;
    if (regQueryValue(key, name, &type, bytes.data(), &got) != RegStatus::Ok || got > size) {
        return false;
    }
    bytes.resize(got);
    if (typeOut != nullptr) {
        *typeOut = type;
    }
    return true;
}

uint32_t storedNumber(const std::vector<uint8_t>& bytes) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < bytes.size() && i < 4; ++i) {
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    return value;
}

bool writeNumberValue(RegKey key, const char16_t* name, uint32_t value) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    return regSetValue(key, name, kRegDword, bytes, sizeof bytes) == RegStatus::Ok;
}
