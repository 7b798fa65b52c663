// What the iCalendar commands and show share: their year options, reading the input file and
// writing the output, and the item's key as a settings export or a Wine prefix holds it.
#pragma once

#include "tools/command_line.h"

#include <cstdio>
#include <span>
#include <string>
#include <vector>

// The most an input file of the commands may hold: a registry file (a device's export, or a
// Wine prefix's whole system.reg) and an iCalendar file. Published holiday calendars of a
// century take a few megabytes at most.
constexpr std::size_t kMaxRegistryFileBytes = 64 * 1024 * 1024;
constexpr std::size_t kMaxCalendarFileBytes = 16 * 1024 * 1024;

// The whole file, or false after "moonleaf-tool COMMAND: ..." saying why: it cannot be opened,
// is a directory, a device or a pipe (which could give bytes without end or keep the open
// waiting for a writer), or is larger than maxBytes.
bool readInputFile(const char* command, const char* path, std::string& bytes,
                   std::size_t maxBytes = kMaxRegistryFileBytes);

// Writes text to outPath, or to stdout when outPath is null; the exit status (0, or 1 after a
// message naming the file).
int writeToolOutput(const char* command, const std::string& text, const char* outPath);

// A text for one line of output: every control character (line breaks among them) a space.
std::string oneLine(std::string text);
