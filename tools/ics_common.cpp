/*
 * Reads an input file whole into memory under a size bound, writes a command's result to a file or
 * stdout, and flattens text to one line. readInputFile checks the path, opens it, checks what was
 * opened and then bounds the bytes as they are read, because a size found earlier may no longer
 * hold.
 */
#include "tools/ics_common.h"

#include "tools/tool_commands.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>

namespace {

// False after a message when the file is no regular file or holds more than maxBytes.
bool isBoundedRegularFile(const char* command, const char* path, const struct stat& status,
                          std::size_t maxBytes) {
    if (!S_ISREG(status.st_mode)) {
        std::fprintf(stderr, "moonleaf-tool %s: '%s' is %s, not a file that can be read\n", command,
                     path, S_ISDIR(status.st_mode) ? "a directory" : "a device or a pipe");
        return false;
    }
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        std::fprintf(stderr,
                     "moonleaf-tool %s: '%s' holds %jd bytes, more than the %zu bytes this "
                     "command reads\n",
                     command, path, static_cast<std::intmax_t>(status.st_size), maxBytes);
        return false;
    }
    return true;
}

} // namespace

bool readInputFile(const char* command, const char* path, std::string& bytes,
                   std::size_t maxBytes) {
    // Looked at before the open, which would wait for ever on a pipe without a writer, and
    // again on what was opened, should the path have changed in between.
    struct stat status {};
    if (stat(path, &status) == 0 && !isBoundedRegularFile(command, path, status, maxBytes)) {
        return false;
    }
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "moonleaf-tool %s: cannot open '%s': %s\n", command, path,
                     std::strerror(errno));
        return false;
    }
    if (fstat(fileno(file), &status) != 0 ||
        !isBoundedRegularFile(command, path, status, maxBytes)) {
        std::fclose(file);
        return false;
    }
    bytes.clear();
    // Reading goes on while the size is at or below maxBytes, so it can end up to one buffer past
    // it; that excess is how the check below notices growth. With maxBytes 100000, a second full
    // read makes 131072 and the file is refused.
    char buffer[65536];
    std::size_t n;
    // A file that grows while it is read is read no further than the bound.
    while (bytes.size() <= maxBytes && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, n);
    }
    // fread returns 0 at the end and on an error alike; ferror tells them apart and has to be
    // asked before fclose ends the stream.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        std::fprintf(stderr, "moonleaf-tool %s: cannot read '%s'\n", command, path);
        return false;
    }
    if (bytes.size() > maxBytes) {
        std::fprintf(stderr, "moonleaf-tool %s: '%s' grew past the %zu bytes this command reads\n",
                     command, path, maxBytes);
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
    // fclose writes out what is still buffered, so a full disk may show only here. It stands first
    // in the condition so that the file is closed even when failed is set.
    if (std::fclose(file) != 0 || failed) {
        std::fprintf(stderr, "moonleaf-tool %s: cannot write '%s'\n", command, outPath);
        return 1;
    }
    return 0;
}

std::string oneLine(std::string text) {
    for (char& c : text) {
        // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative and turn
        // them into spaces. CR LF becomes two spaces.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = ' ';
        }
    }
    return text;
}
