// The stand-in Today host end to end: it finds the item through the registry, loads it by
// ordinal, waits for the shell, polls and stacks it.
#include "wine_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct HostRun {
    int exitCode = -1;
    std::vector<std::string> lines;
};

HostRun runHost(const wchar_t* options) {
    std::wstring report = besideTests(L"host-report.txt");
    DeleteFileW(report.c_str());
    std::wstring command =
        L"\"" + besideTests(L"todayhost.exe") + L"\" --report \"" + report + L"\" " + options;
    HostRun run;
    run.exitCode = runProgram(command, 30000);
    run.lines = splitLines(readTextFile(report));
    DeleteFileW(report.c_str());
    return run;
}

size_t indexOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

class TodayHost : public ::testing::Test {
  protected:
    void SetUp() override {
        deleteItemKey();
        writeTodayItem(L"Moonleaf", besideTests(L"moonleaf.dll"), tlitCustom, 1, 20);
        // Items the host must pass over: one switched off, one that is not a custom item.
        writeTodayItem(L"Switched off", besideTests(L"missing-off.dll"), tlitCustom, 0, 10);
        writeTodayItem(L"Tasks", besideTests(L"missing-tasks.dll"), tlitTasks, 1, 5);
    }
    void TearDown() override {
        deleteTodayItem(L"Switched off");
        deleteTodayItem(L"Tasks");
        deleteItemKey();
    }
};

TEST_F(TodayHost, LoadsTheItemByOrdinalAndStacksItOnceTheShellIsReady) {
    HostRun run = runHost(L"--poll 100 --ready-delay 700 --quit-after 2500");
    ASSERT_EQ(run.exitCode, 0);
    const auto& lines = run.lines;
    ASSERT_FALSE(lines.empty());

    EXPECT_EQ(lines[0], "screen 480 640");
    size_t loaded = indexOf(lines, "load Moonleaf window");
    ASSERT_LT(loaded, lines.size());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("load Switched"), std::string::npos) << line;
        EXPECT_EQ(line.find("load Tasks"), std::string::npos) << line;
    }

    // Before the shell is ready every query answers FALSE and the height stays 0.
    size_t ready = indexOf(lines, "ready");
    ASSERT_LT(ready, lines.size());
    size_t queriesBefore = 0;
    for (size_t i = loaded + 1; i < ready; ++i) {
        EXPECT_EQ(lines[i], "query Moonleaf FALSE cyp=0");
        ++queriesBefore;
    }
    EXPECT_GE(queriesBefore, 2u);

    // The first query after it answers TRUE with the estimate; the host repaints the item, the
    // item has the host draw its background, and later queries answer FALSE.
    ASSERT_LT(ready + 1, lines.size());
    EXPECT_EQ(lines[ready + 1], "query Moonleaf TRUE cyp=170");
    size_t falseAfter = 0;
    bool watermark = false;
    for (size_t i = ready + 2; i < lines.size(); ++i) {
        if (lines[i].rfind("query", 0) == 0) {
            EXPECT_EQ(lines[i], "query Moonleaf FALSE cyp=170");
            ++falseAfter;
        } else if (lines[i].rfind("watermark", 0) == 0) {
            // The item strip sits under the host's title bar (52 pixels at 192 dots per inch).
            EXPECT_EQ(lines[i], "watermark 0 0 480 170 y=52");
            watermark = true;
        }
    }
    EXPECT_GE(falseAfter, 2u);
    EXPECT_TRUE(watermark);
    EXPECT_EQ(lines.back(), "exit");
}

} // namespace
