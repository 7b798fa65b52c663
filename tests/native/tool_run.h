// Running moonleaf-tool from the native tests: its exit status and both outputs.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

struct ToolRun {
    int status = -1; // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

inline std::string shellQuoted(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// Runs moonleaf-tool with the arguments, stdout to `redirect` when one is given.
inline ToolRun runTool(std::vector<std::string> args, const std::string& redirect = "") {
    std::string errPath = testing::TempDir() + "moonleaf_tool_err_" + std::to_string(getpid());
    std::string command = shellQuoted(MOONLEAF_TOOL);
    for (const std::string& arg : args) {
        command += " " + shellQuoted(arg);
    }
    if (!redirect.empty()) {
        command += " >" + redirect;
    }
    command += " 2>" + shellQuoted(errPath);
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start " << command;
        return run;
    }
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.out.append(buffer, n);
    }
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errFile(errPath, std::ios::binary);
    std::stringstream err;
    err << errFile.rdbuf();
    run.err = err.str();
    std::remove(errPath.c_str());
    return run;
}
