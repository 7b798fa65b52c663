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

// The file as the registry editor writes it, "Windows Registry Editor Version 5.00" in UTF-16LE
// with its mark, lines ended CR LF: each key below HKEY_LOCAL_MACHINE, then its values, a text
// that ends in its one null quoted, a 4-byte REG_DWORD as dword:, any other value as hex bytes.
// parseRegFile reads it back as the same keys and values.
std::string regFileText(const RegFile& file);

// Appends the UTF-16 form of UTF-8 text; false on a malformed sequence.
bool appendUtf16(std::string_view utf8, std::u16string& out);

// The same from the text of the file in which Wine keeps a prefix's registry (system.reg,
// "WINE REGISTRY Version 2"): its keys are below HKEY_LOCAL_MACHINE, its texts carry Wine's
// escapes and its other text types Wine's str(type): form; error lines are the file's own.
RegFile parseWineRegistry(std::string_view text, std::u16string_view onlyBelow = {});

// Creates every key of the file and writes its values through the registry layer. False when a
// key cannot be had.
bool applyRegFile(const RegFile& file);
