// The item's key from a device's settings export, or from a Wine prefix's registry, put into
// the in-memory registry, where the item's own loading code reads it as the device would.
#pragma once

#include "settings/reg_file.h"

#include <string>
#include <string_view>
#include <vector>

// Reads the item key and its subkeys from a registry editor's file (REGEDIT4 or version 5.00,
// UTF-8 or UTF-16 with its mark; every other key is passed over) into the emptied in-memory
// registry (read, when given, receives the keys and values as the file has them). False after a
// message on stderr naming the file: it cannot be read, is not such a file (with its line and what
// is wrong), or holds no Moonleaf key.
bool loadItemExport(const char* command, const char* path, RegFile* read = nullptr);

// The same from the registry of the Wine prefix DIR (its system.reg, as Wine last saved it),
// where a 32-bit item of a 64-bit prefix keeps its key below Wow6432Node.
bool loadPrefixRegistry(const char* command, const char* prefixDir, RegFile* read = nullptr);

// The settings source of a command line: its one operand, REGFILE, or --prefix DIR, loaded as
// above. -1 when loaded, or the exit status: kUsageError when neither or both are given (with
// the message), 1 when the source cannot be loaded.
int loadSettingsSource(const char* command, const std::vector<const char*>& operands,
                       const char* prefixDir, RegFile* read = nullptr);

// Appends the character c as UTF-8.
void appendUtf8(char32_t c, std::string& out);

// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8Of(std::u16string_view text);
