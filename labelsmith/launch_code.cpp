/*
 * Turns the command line into a number and compares it with the launch code; a null command line
 * counts as 0, which never matches.
 */
#include "labelsmith/launch_code.h"

#include "settings/value_table.h"

int32_t launchCodeOf(const char16_t* commandLine) {
    return commandLine != nullptr ? decimalValueOfText(commandLine) : 0;
}

bool isLaunchCode(int32_t code) {
    return code == kLaunchCode;
}
