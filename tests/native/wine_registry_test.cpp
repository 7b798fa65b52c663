// The registry of a Wine prefix (its system.reg) read as the tools read --prefix DIR: Wine's own
// escapes and forms, the 32-bit view of a 64-bit prefix, and an error named by the file's line.
#include "settings/reg_file.h"
#include "settings/registry.h"
#include "settings/settings.h"
#include "tool_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Gives the little-endian bytes of a registry text with its terminator: each UTF-16 unit low byte
// first, then two zero bytes, so u"p" becomes 70 00 00 00. The length comes from the view, so a
// null inside the text is kept as an ordinary unit.
std::vector<uint8_t> textBytes(std::u16string_view text) {
    std::vector<uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

TEST(WineRegistry, ReadsWinesEscapesFormsAndLines) {
    // The key path passed last keeps the result to the item's keys. The value written as weird:1
    // sits under another key, where an unknown form must not make the whole file fail.
    const RegFile file = parseWineRegistry(
        "WINE REGISTRY Version 2\n"
        ";; All keys relative to \\\\Machine\n"
        "\n"
        "#arch=win64\n"
        "\n"
        "[Software\\\\Other] 1734567890\n"
        "\"x\"=weird:1\n"
        "\n"
        "[Software\\\\Microsoft\\\\Today\\\\Items\\\\Moonleaf\\\\customdate1] 1734567890\n"
        "#time=1db51a2b3c4d5e6\n"
        "\"cday1name\"=\"Pay\\x00e9 \\\"day\\\" \\\\ \\n\\t\\0end\"\n"
        "\"path\"=str(2):\"%ProgramFiles%\\\\M\"\n"
        "\"plain\"=str:\"p\"\n"
        "@=dword:0000002a\n"
        "\"bytes\"=hex(7):41,00,\\\n"
        "  00,00\n",
        kItemKeyPath);
    ASSERT_TRUE(file.ok) << file.errorLine << ": " << file.error;
    ASSERT_EQ(file.keys.size(), 1u);
    EXPECT_EQ(file.keys[0].path, std::u16string(kItemKeyPath) + u"\\customdate1");
    const auto& v = file.keys[0].values;
    // The #time line adds no value, and the hex value continued by a backslash counts once.
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].name, u"cday1name");
    EXPECT_EQ(v[0].type, kRegSz);
    // Joined from pieces because a std::u16string built from a plain literal stops at the first
    // null, which would lose "end".
    EXPECT_EQ(v[0].bytes, textBytes(std::u16string(u"Payé \"day\" \\ \n\t") + u'\0' + u"end"));
    EXPECT_EQ(v[1].type, 2u);
    EXPECT_EQ(v[1].bytes, textBytes(u"%ProgramFiles%\\M"));
    EXPECT_EQ(v[2].type, kRegSz);
    EXPECT_EQ(v[3].name, u"");
    EXPECT_EQ(v[3].bytes, (std::vector<uint8_t>{0x2A, 0, 0, 0}));
    EXPECT_EQ(v[4].type, 7u);
    EXPECT_EQ(v[4].bytes, (std::vector<uint8_t>{0x41, 0, 0, 0}));

    // What is wrong is named by the line of the file itself.
    struct Case {
        const char* text;
        int line;
        const char* error;
    };
    for (const Case& c : {
             Case{"REGEDIT4\n", 1, "not a Wine registry file (no \"WINE REGISTRY Version 2\" line)"},
             Case{"WINE REGISTRY Version 2\n;; c\n\n#arch=win32\n\n[Software\\\\A] 1\n#time=1\n"
                  "\"a\"=dword:12\n",
                  8, "dword: takes eight hexadecimal digits"},
             Case{"WINE REGISTRY Version 2\n\n[Software\\\\A] 1\n\"a\"=str(q):\"x\"\n", 4,
                  "str(type): expected"},
             Case{"WINE REGISTRY Version 2\n\n[Software\\\\A] 1\n\"a\"=\"open\n", 4,
                  "unterminated text"},
             Case{"WINE REGISTRY Version 2\n\"a\"=dword:00000001\n", 2,
                  "a value before the first key"},
         }) {
        // No key path is given here, yet the values under Software\\A must still be read for their
        // mistakes to be reported.
        const RegFile bad = parseWineRegistry(c.text);
        EXPECT_FALSE(bad.ok) << c.text;
        EXPECT_EQ(bad.errorLine, c.line) << c.text;
        EXPECT_EQ(bad.error, c.error) << c.text;
    }
}

TEST(WineRegistry, AToolNamesTheLineOfThePrefixFileThatIsWrong) {
    const std::string prefix = testing::TempDir() + "moonleaf-wine-registry-" +
                               std::to_string(::getpid()) + "/prefix";
    std::filesystem::create_directories(prefix);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the tool opens it.
    std::ofstream(prefix + "/system.reg", std::ios::binary)
        << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
           "[Software\\\\Wow6432Node\\\\Microsoft\\\\Today\\\\Items\\\\Moonleaf] 1734567890\n"
           "#time=1db51a2b3c4d5e6\n"
           "\"hdcountry\"=\"4\"\n"
           "\"uilang\"=dword:2\n";
    // The bad dword is the ninth line: header, comment, blank, #arch, blank, key, #time,
    // hdcountry, uilang. It sits under Wow6432Node, so the error also shows that the tool reads
    // that key of a win64 prefix.
    for (const char* command : {"export-ics", "show"}) {
        const ToolRun run = runTool({command, "--prefix", prefix});
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_EQ(run.err, std::string("moonleaf-tool ") + command + ": " + prefix +
                               "/system.reg:9: dword: takes eight hexadecimal digits\n");
    }
}

} // namespace
