/*
 * Parses a command's arguments against a table of options and turns the year texts among them into
 * bounds. readYearFileCommandLine puts its three options in front of the caller's, lets
 * readToolCommandLine walk argv once, then hands the texts to readYearRange. Option values and
 * operands are pointers into argv, not copies, so they hold as long as argv does. Errors are
 * printed by toolUsageError, whose status travels up to the caller.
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
    // The name must end where the argument ends or at '=': '--from' takes '--from=1990' but not
    // '--fromage', where an 'a' follows.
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
    // Null means not given yet, so the caller's pointer has to start null; a preset default would
    // be refused as a repeat. Switches may be repeated.
    if (*option.value != nullptr) {
        std::snprintf(what, sizeof what, "option '%s' given more than once", option.name);
        return -toolUsageError(command, what);
    }
    if (arg[length] == '=') {
        *option.value = arg + length + 1;
        return 1;
    }
    // The next argument is taken whatever it looks like: '--out --from' makes '--from' the value.
    // Moving i keeps the caller's loop from reading it again.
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
            // The sign tells an error from a match, which works only while kUsageError is above
            // zero.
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

bool readYearOption(const char* command, const char* option, const char* text, int& year) {
    long value = 0;
    bool digits = *text != '\0';
    // The bound inside the loop ends it at the first value past 9999, so value cannot overflow
    // however long the text is: '123456' stops at 12345. Leading zeros pass ('0007' is 7), while
    // '0' is refused below.
    for (const char* p = text; *p != '\0' && digits; ++p) {
        digits = *p >= '0' && *p <= '9';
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
    // A bound not given takes part with the caller's value: with to at 9999, --from alone cannot
    // fail here.
    if (from > to) {
        toolUsageError(command, "--from comes after --to");
        return false;
    }
    return true;
}

int readYearFileCommandLine(const char* command, const char* usage, std::span<ToolOption> own,
                            std::size_t maxOperands, int argc, char** argv,
                            std::vector<const char*>& operands, YearFileOptions& years) {
    std::vector<ToolOption> options = {
        {"--from", &years.fromText}, {"--to", &years.toText}, {"--out", &years.outPath}};
    // The copied options still point at the caller's variables, so the values arrive there. The
    // first match wins, so an option in own named like one of the three would not be reached.
    options.insert(options.end(), own.begin(), own.end());
    if (int status =
            readToolCommandLine(command, usage, options, maxOperands, argc, argv, operands);
        status >= 0) {
        return status;
    }
    return readYearRange(command, years.fromText, years.toText, years.from, years.to) ? -1
                                                                                      : kUsageError;
}
