// The files of the tools' tests: each test writes its fixtures, scripts and outputs in a folder of
// its own under the temporary folder, as the tests run side by side and would otherwise rewrite
// each other's files of the same name.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The path of a file of this test's own, in the folder of its suite's kind (ics, marks).
inline std::string scratchIn(const std::string& kind, const std::string& name) {
    const std::string folder = testing::TempDir() + "moonleaf-" + kind + "-" +
                               std::to_string(::getpid()) + "/" +
                               testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    std::filesystem::create_directories(folder);
    return folder + name;
}

inline std::string fixtureIn(const std::string& kind, const std::string& name,
                             const std::string& bytes) {
    const std::string path = scratchIn(kind, name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

inline std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
