/*
 * Helpers that check year options, read a whole file into memory, write a finished text out and
 * flatten a text to one line. Each one that can fail prints its own message, so the caller just
 * passes on the failure. Input and output are handled as raw bytes, with no conversion of line
 * ends or encoding.
 */
#include "tools/ics_common.h"

#include "tools/tool_commands.h"

#include <cerrno>
#include <cstring>

bool readYearOption(const char* command, const char* option, const char* text, int& year) {
    long value = 0;
    bool digits = *text != '\0';
    for (const char* p = text; *p != '\0' && digits; ++p) {
        digits = *p >= '0' && *p <= '9';
        // For a character that is no digit this sum is meaningless, but digits is already false
        // and the value is dropped. The cap of 9999 ends the loop before a long number can
        // overflow.
        value = value * 10 + (*p - '0');
        digits = digits && value <= 9999;
    }
    if (!digits || value < 1) {
        char what[64];
        std::snprintf(what, sizeof what, "%s takes a year from 1 to 9999, not", option);
        toolUsageError(command, what, text);
        return false;
    }
    year = static_cast<int>(value);
    return true;
}

bool readYearRange(const char* command, const char* fromText, const char* toText, int& from,
                   int& to) {
    if ((fromText != nullptr && !readYearOption(command, "--from", fromText, from)) ||
        (toText != nullptr && !readYearOption(command, "--to", toText, to))) {
        return false;
    }
    // Also compares a given year with the caller's default for the other one.
    if (from > to) {
        toolUsageError(command, "--from comes after --to");
        return false;
    }
    return true;
}

bool readInputFile(const char* command, const char* path, std::string& bytes) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "moonleaf-tool %s: cannot open '%s': %s\n", command, path,
                     std::strerror(errno));
        return false;
    }
    bytes.clear();
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, n);
    }
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // must be asked before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        std::fprintf(stderr, "moonleaf-tool %s: cannot read '%s'\n", command, path);
        return false;
    }
    return true;
}

int writeToolOutput(const char* command, const std::string& text, const char* outPath) {
    if (outPath == nullptr) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
            std::fprintf(stderr, "moonleaf-tool %s: cannot write the output\n", command);
            return 1;
        }
        return 0;
    }
    FILE* file = std::fopen(outPath, "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "moonleaf-tool %s: cannot write '%s': %s\n", command, outPath,
                     std::strerror(errno));
        return 1;
    }
    std::fwrite(text.data(), 1, text.size(), file);
    const bool failed = std::ferror(file) != 0;
    // fclose stands first so that the file is closed even after a failed write; it also reports
    // errors of the last flush.
    if (std::fclose(file) != 0 || failed) {
        std::fprintf(stderr, "moonleaf-tool %s: cannot write '%s'\n", command, outPath);
        return 1;
    }
    return 0;
}

std::string oneLine(std::string text) {
    for (char& c : text) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // letters would turn into spaces.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = ' ';
        }
    }
    return text;
}
