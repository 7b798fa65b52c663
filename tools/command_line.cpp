/*
 * Walks argv once from left to right, matches each dash argument against the table of options the
 * caller passes, and collects the remaining arguments as operands. Values and switches go straight
 * into the caller's own variables through the pointers in that table. toolUsageError prints the
 * message and gives the status; takeOption hands it back negated, so that it stays apart from 0
 * and 1, and readToolCommandLine turns it positive again.
 */
#include "tools/command_line.h"

#include "tools/tool_commands.h"

#include <cstdio>
#include <cstring>

int toolUsageError(const char* command, const char* what, const char* detail) {
    if (detail != nullptr) {
        std::fprintf(stderr, "moonleaf-tool %s: %s '%s'\n", command, what, detail);
    } else {
        std::fprintf(stderr, "moonleaf-tool %s: %s\n", command, what);
    }
    std::fprintf(stderr, "Try 'moonleaf-tool %s --help'.\n", command);
    return kUsageError;
}

namespace {

// 1 when arg is the option and taken, 0 when it is another one, or the exit status of an error
// (kUsageError) as a negative number.
int takeOption(const char* command, ToolOption& option, int argc, char** argv, int& i) {
    const char* arg = argv[i];
    const std::size_t length = std::strlen(option.name);
    // The character after the name must end the argument or be '=': "--from" takes "--from" and
    // "--from=2000", while "--fromage" is left for the next option.
    if (std::strncmp(arg, option.name, length) != 0 ||
        (arg[length] != '\0' && arg[length] != '=')) {
        return 0;
    }
    char what[96];
    if (option.flag != nullptr) {
        if (arg[length] == '=') {
            std::snprintf(what, sizeof what, "option '%s' takes no value", option.name);
            return -toolUsageError(command, what);
        }
        *option.flag = true;
        return 1;
    }
    // The value pointer also records that the option was seen, so the caller must start it at
    // nullptr. "--out=" stores an empty text, which still counts as given.
    if (*option.value != nullptr) {
        std::snprintf(what, sizeof what, "option '%s' given more than once", option.name);
        return -toolUsageError(command, what);
    }
    if (arg[length] == '=') {
        *option.value = arg + length + 1;
        return 1;
    }
    // The next argument is the value even when it starts with a dash; i is a reference, so the
    // caller's loop skips it.
    if (i + 1 >= argc) {
        std::snprintf(what, sizeof what, "option '%s' needs a value", option.name);
        return -toolUsageError(command, what);
    }
    *option.value = argv[++i];
    return 1;
}

} // namespace

int readToolCommandLine(const char* command, const char* usage, std::span<ToolOption> options,
                        std::size_t maxOperands, int argc, char** argv,
                        std::vector<const char*>& operands) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // A lone "-" is an operand.
        if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
            if (std::strcmp(arg, "--") == 0) {
                optionsEnded = true;
                continue;
            }
            if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
                std::fputs(usage, stdout);
                return 0;
            }
            if (isVersionOption(arg)) {
                std::printf("%s\n", kToolVersion);
                return 0;
            }
            int taken = 0;
            for (ToolOption& option : options) {
                taken = takeOption(command, option, argc, argv, i);
                if (taken != 0) {
                    break;
                }
            }
            if (taken < 0) {
                return -taken;
            }
            if (taken == 0) {
                return toolUsageError(command, "unknown option", arg);
            }
            continue;
        }
        if (operands.size() == maxOperands) {
            return toolUsageError(command, "unexpected argument", arg);
        }
        operands.push_back(arg);
    }
    return -1;
}
