// Registry files in the text form of the platform's registry editor ("Windows Registry Editor
// Version 5.00" or "REGEDIT4"), limited to keys below HKEY_LOCAL_MACHINE: how ready-made options
// are shipped, and how the in-memory registry is filled from a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct RegFileValue {
    std::u16string name;
    uint32_t type = 0;
    std::vector<uint8_t> bytes;
};

struct RegFileKey {
    std::u16string path; // below HKEY_LOCAL_MACHINE
    std::vector<RegFileValue> values;
};

struct RegFile {
    bool ok = false;
    int errorLine = 0; // 1-based line of the first error
    std::string error;
    std::vector<RegFileKey> keys;
};

// Reads UTF-8 text (with or without a byte-order mark) or UTF-16LE text with its mark. With
// onlyBelow, a path below HKEY_LOCAL_MACHINE, only that key and its subkeys are read: every other
// key (of any hive, deleted or not) is passed over with its values, as an export of a whole
// device holds them.
RegFile parseRegFile(std::string_view text, std::u16string_view onlyBelow = {});

// Creates every key of the file and writes its values through the registry layer. False when a
// key cannot be had.
bool applyRegFile(const RegFile& file);
