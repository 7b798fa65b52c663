/*
 * Moves values between the registry layer and plain bytes or 32-bit numbers. A whole value takes a
 * size query and then a data read into a buffer of that size, while a number is first tried with a
 * small stack buffer and goes through readWholeValue only when it does not fit. Type and size
 * outputs are written only on success.
 */
#include "settings/registry_values.h"

bool readWholeValue(RegKey key, const char16_t* name, std::vector<uint8_t>& bytes,
                    uint32_t* typeOut) {
    uint32_t type = kRegNone;
    uint32_t size = 0;
    if (regQueryValue(key, name, &type, nullptr, &size) != RegStatus::Ok || size > kMaxValueBytes) {
        return false;
    }
    bytes.assign(size, 0);
    // An empty vector's data() may be null, which regQueryValue would take for a size query, so
    // the second call is left out.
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
    // A value that shrank since the size query is cut to what was read; one that grew has already
    // failed with MoreData.
    bytes.resize(got);
    if (typeOut != nullptr) {
        *typeOut = type;
    }
    return true;
}

uint32_t storedNumber(const std::vector<uint8_t>& bytes) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < bytes.size() && i < 4; ++i) {
        // The bytes 34 12 give 0x1234.
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    return value;
}

bool readNumberValue(RegKey key, const char16_t* name, uint32_t& number, uint32_t* typeOut,
                     uint32_t* sizeOut) {
    uint8_t small[kSmallValueBytes];
    uint32_t type = kRegNone;
    uint32_t size = sizeof small;
    const RegStatus status = regQueryValue(key, name, &type, small, &size);
    if (status == RegStatus::Ok && size <= sizeof small) {
        number = 0;
        for (uint32_t i = 0; i < size && i < 4; ++i) {
            number |= static_cast<uint32_t>(small[i]) << (8 * i);
        }
    } else if (status == RegStatus::MoreData) {
        std::vector<uint8_t> bytes;
        if (!readWholeValue(key, name, bytes, &type)) {
            return false;
        }
        number = storedNumber(bytes);
        size = static_cast<uint32_t>(bytes.size());
    } else {
        return false;
    }
    if (typeOut != nullptr) {
        *typeOut = type;
    }
    if (sizeOut != nullptr) {
        *sizeOut = size;
    }
    return true;
}

bool writeNumberValue(RegKey key, const char16_t* name, uint32_t value) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    return regSetValue(key, name, kRegDword, bytes, sizeof bytes) == RegStatus::Ok;
}
