// The forms of registry file beside the editor's plain one: the editor's file as the tools write
// it, and the registry of a Wine prefix (its system.reg) read as the tools read --prefix DIR:
// Wine's own escapes and forms, the 32-bit view of a 64-bit prefix, an error named by its line.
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

// Gives the bytes a text value is stored as: each UTF-16 unit low byte first, then a two-byte
// terminator, so u"p" becomes 70 00 00 00. The loop follows the view's length, so a null inside
// the text is kept and does not end it.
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
    // The key Software\Other holds a form, weird:1, that must not stop the parse, because only
    // kItemKeyPath and its subkeys are asked for. Backslashes are escaped twice here, once for C++
    // and once for Wine's own text.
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
    // The #time line under the key is no value, and the hex(7) value split over two lines counts
    // once.
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].name, u"cday1name");
    EXPECT_EQ(v[0].type, kRegSz);
    // The null is appended as a character of its own, since inside the literal it would end the
    // text there and "end" would be lost from the expectation.
    EXPECT_EQ(v[0].bytes, textBytes(std::u16string(u"Payé \"day\" \\ \n\t") + u'\0' + u"end"));
    EXPECT_EQ(v[1].type, 2u);
    // The name between percent signs stays as written: nothing is expanded on reading.
    EXPECT_EQ(v[1].bytes, textBytes(u"%ProgramFiles%\\M"));
    EXPECT_EQ(v[2].type, kRegSz);
    EXPECT_EQ(v[3].name, u"");
    // The digits 0000002a are a number, stored low byte first. Its name, written as @, reads as
    // the empty name.
    EXPECT_EQ(v[3].bytes, (std::vector<uint8_t>{0x2A, 0, 0, 0}));
    EXPECT_EQ(v[4].type, 7u);
    // Both lines join into four bytes, taken as listed with no terminator added.
    EXPECT_EQ(v[4].bytes, (std::vector<uint8_t>{0x41, 0, 0, 0}));

    // What is wrong is named by the line of the file itself.
    struct Case {
        const char* text;
        int line;
        const char* error;
    };
    for (const Case& c : {
             Case{"REGEDIT4\n", 1,
                  "not a Wine registry file (no \"WINE REGISTRY Version 2\" line)"},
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
        // No key is passed, so faults under Software\A must be reported although it lies outside
        // the item's key.
        const RegFile bad = parseWineRegistry(c.text);
        EXPECT_FALSE(bad.ok) << c.text;
        EXPECT_EQ(bad.errorLine, c.line) << c.text;
        EXPECT_EQ(bad.error, c.error) << c.text;
    }
}

TEST(WineRegistry, AToolNamesTheLineOfThePrefixFileThatIsWrong) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const std::string prefix =
        testing::TempDir() + "moonleaf-wine-registry-" + std::to_string(::getpid()) + "/prefix";
    std::filesystem::create_directories(prefix);
    std::ofstream(prefix + "/system.reg", std::ios::binary)
        << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
           "[Software\\\\Wow6432Node\\\\Microsoft\\\\Today\\\\Items\\\\Moonleaf] 1734567890\n"
           "#time=1db51a2b3c4d5e6\n"
           "\"hdcountry\"=\"4\"\n"
           "\"uilang\"=dword:2\n";
    for (const char* command : {"export-ics", "show"}) {
        const ToolRun run = runTool({command, "--prefix", prefix});
        EXPECT_EQ(run.status, 1) << command;
        // The whole error text is compared, so anything printed besides this one line fails the
        // test.
        EXPECT_EQ(run.err, std::string("moonleaf-tool ") + command + ": " + prefix +
                               "/system.reg:9: dword: takes eight hexadecimal digits\n");
    }
}

// The editor's file as written and read again: every form of value the key can hold.
TEST(RegFileText, ReadsBackAsTheSameKeysAndValues) {
    auto bytes = [](std::initializer_list<int> list) {
        std::vector<uint8_t> out;
        for (int b : list) {
            out.push_back(static_cast<uint8_t>(b));
        }
        return out;
    };
    RegFile file;
    // The values include ones a plain quoted text or eight-digit dword cannot carry: a line break,
    // an inner null, three bytes of text (half a unit left over), no bytes at all as against a
    // lone terminator, and a dword of three bytes. The first text holds a quote, a backslash, the
    // euro sign and a surrogate pair.
    file.keys.push_back(
        {u"Software\\Moonleaf Test\\ü",
         {{u"text", kRegSz,
           bytes({'a', 0, '"', 0, '\\', 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE, 0, 0})},
          {u"", kRegSz, bytes({'d', 0, 0, 0})},
          {u"empty", kRegSz, bytes({0, 0})},
          {u"line\"s", kRegSz, bytes({'a', 0, '\n', 0, 'b', 0, 0, 0})},
          {u"nulls", kRegSz, bytes({'a', 0, 0, 0, 'b', 0, 0, 0})},
          {u"odd", kRegSz, bytes({'a', 0, 'b'})},
          {u"none", kRegSz, {}},
          {u"mask", kRegDword, bytes({0x01, 0x80, 0x00, 0x7F})},
          {u"short", kRegDword, bytes({0x01, 0x02, 0x03})},
          {u"binary", kRegBinary, bytes({0x00, 0xFF})},
          {u"nothing", kRegBinary, {}},
          {u"multi", 7, bytes({'x', 0, 0, 0, 0, 0})}}});
    // A key without values must survive as well, not vanish for having nothing to write.
    file.keys.push_back({u"Software\\Empty", {}});
    const std::string text = regFileText(file);
    const RegFile back = parseRegFile(text);
    ASSERT_TRUE(back.ok) << back.errorLine << ": " << back.error;
    // The sizes are asserted, not just expected, because the loops index both sides together;
    // comparing by index also requires the order to be kept.
    ASSERT_EQ(back.keys.size(), file.keys.size());
    for (size_t k = 0; k < file.keys.size(); ++k) {
        EXPECT_EQ(back.keys[k].path, file.keys[k].path);
        ASSERT_EQ(back.keys[k].values.size(), file.keys[k].values.size());
        for (size_t v = 0; v < file.keys[k].values.size(); ++v) {
            const RegFileValue& a = file.keys[k].values[v];
            const RegFileValue& b = back.keys[k].values[v];
            EXPECT_EQ(b.name, a.name);
            EXPECT_EQ(b.type, a.type) << v;
            EXPECT_EQ(b.bytes, a.bytes) << v;
        }
    }
}

// Only a value of the hexadecimal form goes on over a line that ends with a backslash: a
// comment that ends with one ends its line, whatever it holds.
TEST(RegFileText, ACommentEndingInABackslashEndsItsLine) {
    // The comment holds both signs of a continued value, =hex(2): and a final backslash. A reader
    // that went by these alone would swallow the line of "b".
    const RegFile file = parseRegFile("REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\S]\r\n"
                                      "; the form =hex(2): goes on over lines ending in \\\r\n"
                                      "\"b\"=dword:00000001\r\n"
                                      "\"c\"=hex:01,\\\r\n  02\r\n");
    ASSERT_TRUE(file.ok) << file.errorLine << ": " << file.error;
    ASSERT_EQ(file.keys.size(), 1u);
    const auto& v = file.keys[0].values;
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].name, u"b");
    EXPECT_EQ(v[1].name, u"c");
    // The indent before 02 is skipped, and the two lines give one value of two bytes.
    EXPECT_EQ(v[1].bytes, (std::vector<uint8_t>{1, 2}));
}

} // namespace
