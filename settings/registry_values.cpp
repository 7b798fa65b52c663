/*
 * Reads registry values of unknown size into the caller's memory and sorts each outcome into
 * found, absent or failed. Byte reads ask for the size first and the data second; number reads try
 * a small stack buffer and fall back to the byte read when that is too small. Outputs other than
 * the byte vector change only on Found, so a caller may keep a default in them.
 */
#include "settings/registry_values.h"

#include <new>

namespace {

// A status other than Ok of a size query or of a data read, as what it tells of the value.
ValueRead refusal(RegStatus status) {
    // A status other than NotFound becomes Failed, since it does not prove the value missing.
    return status == RegStatus::NotFound ? ValueRead::Absent : ValueRead::Failed;
}

} // namespace

ValueRead readValueBytes(RegKey key, const char16_t* name, std::vector<uint8_t>& bytes,
                         uint32_t* typeOut) {
    uint32_t type = kRegNone;
    uint32_t size = 0;
    const RegStatus sized = regQueryValue(key, name, &type, nullptr, &size);
    if (sized != RegStatus::Ok) {
        return refusal(sized);
    }
    // Exactly 65536 bytes still pass; one more is Absent, before any memory is taken.
    if (size > kMaxValueBytes) {
        return ValueRead::Absent;
    }
    try {
        bytes.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return ValueRead::Failed; // no memory to read it into: read no more than the registry
    }
    if (size == 0) {
        if (typeOut != nullptr) {
            *typeOut = type;
        }
        return ValueRead::Found;
    }
    // Goes in as the room available and comes back as the bytes delivered.
    uint32_t got = size;
    const RegStatus read = regQueryValue(key, name, &type, bytes.data(), &got);
    if (read == RegStatus::MoreData || (read == RegStatus::Ok && got > size)) {
        return ValueRead::Absent; // grown since the size query
    }
    if (read != RegStatus::Ok) {
        return refusal(read);
    }
    // A value that shrank since the size query loses the zero padding: sized 8, delivered 4, keeps
    // 4.
    bytes.resize(got);
    if (typeOut != nullptr) {
        *typeOut = type;
    }
    return ValueRead::Found;
}

bool readWholeValue(RegKey key, const char16_t* name, std::vector<uint8_t>& bytes,
                    uint32_t* typeOut) {
    return readValueBytes(key, name, bytes, typeOut) == ValueRead::Found;
}

// Bytes 2C 01 give 0x012C, 300; an empty vector gives 0.
uint32_t storedNumber(const std::vector<uint8_t>& bytes) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < bytes.size() && i < 4; ++i) {
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    return value;
}

ValueRead readNumber(RegKey key, const char16_t* name, uint32_t& number, uint32_t* typeOut,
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
        // For a value over 16 bytes, say 20, the whole read adds two more queries, and its size
        // limit applies.
        std::vector<uint8_t> bytes;
        const ValueRead whole = readValueBytes(key, name, bytes, &type);
        if (whole != ValueRead::Found) {
            return whole;
        }
        number = storedNumber(bytes);
        size = static_cast<uint32_t>(bytes.size());
    } else {
        return status == RegStatus::Ok ? ValueRead::Absent : refusal(status);
    }
    if (typeOut != nullptr) {
        *typeOut = type;
    }
    if (sizeOut != nullptr) {
        *sizeOut = size;
    }
    return ValueRead::Found;
}

bool readNumberValue(RegKey key, const char16_t* name, uint32_t& number, uint32_t* typeOut,
                     uint32_t* sizeOut) {
    return readNumber(key, name, number, typeOut, sizeOut) == ValueRead::Found;
}

bool writeNumberValue(RegKey key, const char16_t* name, uint32_t value) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first whatever the machine's own order: 300 becomes 2C 01 00 00.
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    return regSetValue(key, name, kRegDword, bytes, sizeof bytes) == RegStatus::Ok;
}
