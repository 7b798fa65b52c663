// The commands of moonleaf-tool. Each takes the command line from its own name on (argv[0] is
// the command's name), writes its results to stdout and its errors to stderr, and returns the
// exit status.
#pragma once

#include <cstring>

inline constexpr const char* kToolVersion = "moonleaf-tool 0.1";

// The version option, long or short.
inline bool isVersionOption(const char* arg) {
    return std::strcmp(arg, "--version") == 0 || std::strcmp(arg, "-V") == 0;
}

// Exit status of a command line that cannot be run as given.
inline constexpr int kUsageError = 2;

int runHolidaysCommand(int argc, char** argv);
int runMakeFeteCommand(int argc, char** argv);
int runCheckFeteCommand(int argc, char** argv);
int runCheckLangCommand(int argc, char** argv);
int runImportIcsCommand(int argc, char** argv);
int runExportIcsCommand(int argc, char** argv);
int runImportMarksCommand(int argc, char** argv);
int runShowCommand(int argc, char** argv);
int runSettingsReferenceCommand(int argc, char** argv);
