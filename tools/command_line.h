// The command line every moonleaf-tool command reads the same way: "--" ends the options,
// --help and -h print the command's help, the version option prints the version, value options
// are "--name VALUE" or "--name=VALUE", switches are "--name", and the rest are operands.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

// One option of a command line: "--name VALUE" / "--name=VALUE" when value is set, a switch
// when flag is set.
struct ToolOption {
    const char* name;
    const char** value = nullptr;
    bool* flag = nullptr;
};

// Reads the command line of command (argv[0] is its name): --help and the version answered, the
// options taken, the rest in operands (at most maxOperands). Returns -1 to go on, or the exit
// status: 0 after the help or the version, kUsageError after a message on stderr.
int readToolCommandLine(const char* command, const char* usage, std::span<ToolOption> options,
                        std::size_t maxOperands, int argc, char** argv,
                        std::vector<const char*>& operands);

// "moonleaf-tool COMMAND: WHAT['DETAIL']" and the hint to the command's help; kUsageError.
int toolUsageError(const char* command, const char* what, const char* detail = nullptr);

// A year option given as digits only, 1 to 9999; false after a usage message.
bool readYearOption(const char* command, const char* option, const char* text, int& year);

// --from and --to, each when given (from and to keep their values otherwise); false after a
// usage message, also when FROM comes after TO.
bool readYearRange(const char* command, const char* fromText, const char* toText, int& from,
                   int& to);

// The options of the commands that write one file of a range of years: --from YEAR, --to YEAR
// (texts null when not given; from and to 1 and 9999 then) and --out FILE (null: stdout).
struct YearFileOptions {
    const char* fromText = nullptr;
    const char* toText = nullptr;
    const char* outPath = nullptr;
    int from = 1;
    int to = 9999;
};

// readToolCommandLine with those three beside the command's own options, the years read. -1 to
// go on, or the exit status.
int readYearFileCommandLine(const char* command, const char* usage, std::span<ToolOption> own,
                            std::size_t maxOperands, int argc, char** argv,
                            std::vector<const char*>& operands, YearFileOptions& years);
