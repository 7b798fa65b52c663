// What the iCalendar commands and show share: their year options, reading the input file and
// writing the output, and the item's key as a settings export or a Wine prefix holds it.
#pragma once

#include "tools/command_line.h"

#include <cstdio>
#include <span>
#include <string>
#include <vector>

// A year option given as digits only, 1 to 9999; false after a usage message.
bool readYearOption(const char* command, const char* option, const char* text, int& year);

// --from and --to, each when given (from and to keep their values otherwise); false after a
// usage message, also when FROM comes after TO.
bool readYearRange(const char* command, const char* fromText, const char* toText, int& from,
                   int& to);

// The whole file, or false after "moonleaf-tool COMMAND: cannot open 'PATH': reason".
bool readInputFile(const char* command, const char* path, std::string& bytes);

// Writes text to outPath, or to stdout when outPath is null; the exit status (0, or 1 after a
// message naming the file).
int writeToolOutput(const char* command, const std::string& text, const char* outPath);

// A text for one line of output: every control character (line breaks among them) a space.
std::string oneLine(std::string text);
