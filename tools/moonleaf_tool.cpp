// moonleaf-tool: the item's rules on the command line, without a device.
#include "tools/tool_commands.h"

#include <cstdio>
#include <cstring>

namespace {

// The caller picks the stream: stdout when help was asked for, stderr when the command is missing.
// The list is kept by hand, so a command added to main needs its line here too.
void printUsage(FILE* out) {
    std::fputs(
        "usage: moonleaf-tool [-h|--help] [-V|--version] COMMAND [ARGS]\n"
        "\n"
        "commands:\n"
        "  holidays     list the holidays of a range of years, under the built-in rules\n"
        "               or the current law\n"
        "  make-fete    write a holiday file of the current-law holidays of a range of years\n"
        "  check-fete   show what the item makes of a holiday file, word by word\n"
        "  check-lang   show what the item makes of a language file, line by line\n"
        "  import-ics   write a holiday file of the all-day events of an iCalendar file\n"
        "  export-ics   write the custom days of a settings export as an iCalendar file\n"
        "  import-marks write a registry file that marks the days of an iCalendar file's\n"
        "               events with a custom-day category, keeping the marks stored\n"
        "  show         show what the item makes of a settings export, value by value\n"
        "  settings-reference\n"
        "               write the reference of every setting of the item, in Markdown\n"
        "\n"
        "Run 'moonleaf-tool COMMAND --help' for the arguments of a command.\n",
        out);
}

} // namespace

int main(int argc, char** argv) {
    // Without this test argv[1] would be the null that ends the argument list, and strcmp would
    // read through it.
    if (argc < 2) {
        printUsage(stderr);
        return kUsageError;
    }
    const char* command = argv[1];
    // Only the first argument is examined here, so in "moonleaf-tool show --help" the option is
    // left for the show command to answer.
    if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0) {
        printUsage(stdout);
        return 0;
    }
    if (isVersionOption(command)) {
        std::printf("%s\n", kToolVersion);
        return 0;
    }
    // Each command gets the arguments shifted by one, with its own name as argv[0]: "moonleaf-tool
    // import-marks --category 3 a.ics" has argc 5 here and 4 in runImportMarksCommand. Names must
    // match in full and in case, and the command's result becomes the exit status.
    if (std::strcmp(command, "holidays") == 0) {
        return runHolidaysCommand(argc - 1, argv + 1);
    }
    if (std::strcmp(command, "make-fete") == 0) {
        return runMakeFeteCommand(argc - 1, argv + 1);
    }
    if (std::strcmp(command, "check-fete") == 0) {
        return runCheckFeteCommand(argc - 1, argv + 1);
    }
    if (std::strcmp(command, "check-lang") == 0) {
        return runCheckLangCommand(argc - 1, argv + 1);
    }
    if (std::strcmp(command, "import-ics") == 0) {
        return runImportIcsCommand(argc - 1, argv + 1);
    }
    if (std::strcmp(command, "export-ics") == 0) {
        return runExportIcsCommand(argc - 1, argv + 1);
    }
    if (std::strcmp(command, "import-marks") == 0) {
        return runImportMarksCommand(argc - 1, argv + 1);
    }
    if (std::strcmp(command, "show") == 0) {
        return runShowCommand(argc - 1, argv + 1);
    }
    if (std::strcmp(command, "settings-reference") == 0) {
        return runSettingsReferenceCommand(argc - 1, argv + 1);
    }
    // An unknown option in first place, such as --verbose, also ends here and is reported as a
    // command.
    std::fprintf(stderr, "moonleaf-tool: unknown command '%s'\n", command);
    std::fputs("Try 'moonleaf-tool --help'.\n", stderr);
    return kUsageError;
}
