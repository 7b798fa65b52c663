#include "item/paint_plan.h"
#include "settings/reg_file.h"
#include "settings/registry.h"
#include "settings/registry_memory.h"
#include "settings/settings.h"

#include "stored_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

std::string readSource(const char* relative) {
    std::ifstream in(std::string(MOONLEAF_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The root key is left out because the parser strips HKEY_LOCAL_MACHINE from the paths it returns.
const std::u16string kItemKey = u"Software\\Microsoft\\Today\\Items\\Moonleaf";

// A device's whole export: only the item's key and its subkeys are read, whatever the other keys
// hold (other hives, deleted keys and values, forms the reader does not know), and a key whose
// name merely starts with the item's is not one of them.
TEST(RegFile, ReadsOnlyTheKeyAskedForFromAWholeExport) {
    RegFile file =
        parseRegFile("REGEDIT4\r\n"
                     "[HKEY_CURRENT_USER\\Software\\X]\r\n"
                     "\"gone\"=-\r\n"
                     "[-HKEY_LOCAL_MACHINE\\Software\\Old]\r\n"
                     "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\MoonleafX]\r\n"
                     "\"odd\"=weird:1\r\n"
                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Today\\Items\\moonleaf]\r\n"
                     "\"uilang\"=\"2\"\r\n"
                     "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Moonleaf\\"
                     "customdate1\\20083]\r\n"
                     "\"cday1DWORD\"=dword:00000001\r\n"
                     "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n"
                     "\"x\"=hex(7):\\\r\n"
                     "  41,00\r\n",
                     kItemKey);
    ASSERT_TRUE(file.ok) << file.errorLine << ": " << file.error;
    // Only the item's key and its customdate1 subkey remain. The unknown form under MoonleafX and
    // the unfamiliar hex type under Other raise no error, since their keys were not asked for.
    ASSERT_EQ(file.keys.size(), 2u);
    // The key is matched without regard to case, but the path keeps the spelling of the file:
    // SOFTWARE and a small m here.
    EXPECT_EQ(file.keys[0].path, u"SOFTWARE\\Microsoft\\Today\\Items\\moonleaf");
    ASSERT_EQ(file.keys[0].values.size(), 1u);
    EXPECT_EQ(file.keys[0].values[0].name, u"uilang");
    EXPECT_EQ(file.keys[1].path, kItemKey + u"\\customdate1\\20083");
    // Inside the key asked for, a value the reader does not know is an error as ever.
    RegFile bad =
        parseRegFile("REGEDIT4\r\n"
                     "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Moonleaf]\r\n"
                     "\"odd\"=weird:1\r\n",
                     kItemKey);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.errorLine, 3);
}

TEST(RegFile, ReadsTextsNumbersAndRawBytes) {
    RegFile file = parseRegFile("Windows Registry Editor Version 5.00\r\n"
                                "\r\n"
                                "; a comment\r\n"
                                "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n"
                                "\"path\"=\"C:\\\\Program Files\\\\\xE6\x9C\x88\"\r\n"
                                "\"n\"=dword:0000000a\r\n"
                                "\"raw\"=hex(1):31,00,\\\r\n"
                                "  30,00\r\n"
                                "\"bin\"=hex:ff, 00\r\n"
                                "[HKEY_LOCAL_MACHINE\\Software\\A\\B]\r\n");
    ASSERT_TRUE(file.ok) << file.errorLine << ": " << file.error;
    ASSERT_EQ(file.keys.size(), 2u);
    EXPECT_EQ(file.keys[0].path, u"Software\\A");
    EXPECT_EQ(file.keys[1].path, u"Software\\A\\B");
    const auto& v = file.keys[0].values;
    ASSERT_EQ(v.size(), 4u);
    // A quoted text is stored as UTF-16 with a terminating null, hence the two zero bytes added
    // below. The doubled backslashes of the file become single ones, and the three UTF-8 bytes at
    // its end become one character.
    Bytes pathBytes = utf16(u"C:\\Program Files\\月");
    pathBytes.insert(pathBytes.end(), {0, 0});
    EXPECT_EQ(v[0].name, u"path");
    EXPECT_EQ(v[0].type, kRegSz);
    EXPECT_EQ(v[0].bytes, pathBytes);
    EXPECT_EQ(v[1].type, kRegDword);
    // dword digits are hexadecimal and the number is stored with its low byte first: 0000000a
    // becomes 10, 0, 0, 0.
    EXPECT_EQ(v[1].bytes, (std::vector<uint8_t>{10, 0, 0, 0}));
    EXPECT_EQ(v[2].type, kRegSz);
    // hex(1) gives a text value its raw bytes, joined across the continued line. They are taken as
    // written, so unlike the quoted form no null is added: four bytes for two characters.
    EXPECT_EQ(v[2].bytes, (std::vector<uint8_t>{'1', 0, '0', 0}));
    EXPECT_EQ(v[3].type, kRegBinary);
    // A space after the comma between two bytes is accepted.
    EXPECT_EQ(v[3].bytes, (std::vector<uint8_t>{0xFF, 0x00}));
}

// No key is asked for here, so the whole text has to be understood. A key of another hive, a
// deleted key and a deleted value are therefore errors, though the same forms are skipped in a
// filtered read when they lie outside the wanted key.
TEST(RegFile, RefusesWhatItCannotRepresent) {
    struct Case {
        const char* text;
        int line;
    } cases[] = {
        {"", 1},
        {"REGEDIT5\n", 1},
        {"REGEDIT4\n\"a\"=dword:00000001\n", 2},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n", 2},
        {"REGEDIT4\n[-HKEY_LOCAL_MACHINE\\Software]\n", 2},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\n", 2},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\S]\n\"a\"=dword:1\n", 3},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\S]\n\"a\"=dword:0000000g\n", 3},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\S]\n\"a\"=hex:1,2\n", 3},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\S]\n\"a\"=hex(1:31\n", 3},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\S]\n\"a\"=\"open\n", 3},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\S]\n\"a\"=-\n", 3},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\S]\na=\"x\"\n", 3},
        {"REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\S]\n\"a\"=hex(1):31,\\\n 0g\n", 4},
    };
    for (const Case& c : cases) {
        RegFile file = parseRegFile(c.text);
        EXPECT_FALSE(file.ok) << c.text;
        EXPECT_EQ(file.errorLine, c.line) << c.text;
        EXPECT_FALSE(file.error.empty());
        // Even when good lines came before the error no keys are handed out, so a caller cannot
        // apply half a file.
        EXPECT_TRUE(file.keys.empty());
    }
}

TEST(RegFile, ReadsTheEditorsUtf16Export) {
    // The two bytes are the little-endian byte order mark. The loop then writes each character as
    // itself and a zero byte, which is correct UTF-16 only because the text is plain ASCII.
    std::string utf16 = "\xFF\xFE";
    for (char ch : std::string("Windows Registry Editor Version 5.00\r\n\r\n"
                               "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\"
                               "Moonleaf]\r\n\"uilang\"=\"1\"\r\n")) {
        utf16 += ch;
        utf16 += '\0';
    }
    RegFile file = parseRegFile(utf16);
    ASSERT_TRUE(file.ok) << file.error;
    ASSERT_EQ(file.keys.size(), 1u);
    EXPECT_EQ(file.keys[0].path, kItemKey);
    ASSERT_EQ(file.keys[0].values.size(), 1u);
    // One character and its null make four bytes, the same as when a quoted text is read from a
    // single-byte file.
    EXPECT_EQ(file.keys[0].values[0].bytes, (std::vector<uint8_t>{'1', 0, 0, 0}));
}

// The shipped files: the Today entry, and the ready-made options of a first installation, which
// must be exactly what the item itself would store for them.
TEST(ShippedRegFiles, AFirstInstallationShowsThreeJapaneseMonthsOfTheFirstHolidayFile) {
    memoryRegistryReset();
    RegFile item = parseRegFile(readSource("resources/moonleaf-item.reg"));
    RegFile options = parseRegFile(readSource("resources/moonleaf-options.reg"));
    ASSERT_TRUE(item.ok) << item.errorLine << ": " << item.error;
    ASSERT_TRUE(options.ok) << options.errorLine << ": " << options.error;
    ASSERT_TRUE(applyRegFile(item));
    ASSERT_TRUE(applyRegFile(options));

    const MemoryValue* type = memoryValue(kItemKey, u"Type");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->bytes, (std::vector<uint8_t>{4, 0, 0, 0}));

    Settings settings;
    loadAllSettingsAtCreation(settings);
    EXPECT_EQ(settings.uilang, 2);
    EXPECT_EQ(settings.hdcountry, HolidayCountryFile1);
    EXPECT_EQ(settings.fonts, 5);
    EXPECT_EQ(settings.nummondisp, 3);
    EXPECT_EQ(settings.link, 10);
    EXPECT_EQ(settings.bkground, 3);
    EXPECT_EQ(settings.aligntype, 2);
    EXPECT_EQ(settings.aligntypey, 1);
    EXPECT_EQ(settings.heighttype, 1);
    EXPECT_FALSE(settings.smonday || settings.bkoffwe || settings.bkoffho || settings.bkoffto ||
                 settings.ciconoff || settings.startlastm || settings.jiconoff || settings.realvga);
    EXPECT_TRUE(settings.usdfclrhd && settings.usdfclrwd && settings.usdfclrst &&
                settings.usdfclrsu && settings.usdfclrhl && settings.usdfclrtd &&
                settings.usdfclrstbg && settings.usdfclrsubg && settings.usdfclrhlbg &&
                settings.usdfclrtdbg);

    // Saving what was loaded writes every shipped value back byte for byte.
    saveSettingsGroup(settings, SettingsGroup::Main);
    saveSettingsGroup(settings, SettingsGroup::Position);
    saveSettingsGroup(settings, SettingsGroup::Height);
    saveSettingsGroup(settings, SettingsGroup::Category);
    for (const RegFileValue& v : options.keys[0].values) {
        SCOPED_TRACE(std::string(v.name.begin(), v.name.end()));
        const MemoryValue* saved = memoryValue(kItemKey, v.name);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->type, v.type);
        EXPECT_EQ(saved->bytes, v.bytes);
    }
}

// How far apart two colours 0x00BBGGRR lie, as the distance of their red, green and blue.
double distance(uint32_t a, uint32_t b) {
    double sum = 0;
    for (int shift : {0, 8, 16}) {
        const double d =
            static_cast<double>((a >> shift) & 0xFF) - static_cast<double>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return std::sqrt(sum);
}

// A first mark shows at once: all six categories are listed in the tap-and-hold menu and each
// tags its days with a filled square of its own colour, under a number that reads on it, that
// stands out from the Today backgrounds of both themes and from the shapes of the day kinds.
TEST(ShippedRegFiles, TheSixCategoriesMarkTheirDaysInDistinctReadableColours) {
    memoryRegistryReset();
    RegFile options = parseRegFile(readSource("resources/moonleaf-options.reg"));
    ASSERT_TRUE(options.ok) << options.errorLine << ": " << options.error;
    ASSERT_TRUE(applyRegFile(options));
    Settings settings;
    loadAllSettingsAtCreation(settings);
    // Light and dark Today backgrounds (the stand-in host's, top and bottom of each theme).
    const uint32_t backgrounds[] = {0xFFFFFF, 0xF0D8C4, 0x784028, 0x281008};
    const uint32_t dayShapes[] = {kDefaultStbkclrd,  kDefaultStbkclrnd, kDefaultSubkclrd,
                                  kDefaultSubkclrnd, kDefaultTdbkclrd,  kDefaultTdbkclrnd};
    for (int n = 0; n < kCategoryCount; ++n) {
        SCOPED_TRACE(n + 1);
        const CustomDayCategory& c = settings.categories[n];
        EXPECT_TRUE(c.showinmenuOn);
        EXPECT_FALSE(c.offbkcolorOn);
        EXPECT_FALSE(c.dontchangecolorOn);
        EXPECT_EQ(c.bkshape, DayShapeSquare) << "the number lies wholly on the mark";
        EXPECT_GE(contrastRatio(c.txclr, c.bkclr), kReadableContrast);
        for (uint32_t background : backgrounds) {
            EXPECT_GE(distance(c.bkclr, background), 60.0) << std::hex << background;
        }
        for (uint32_t shape : dayShapes) {
            EXPECT_GE(distance(c.bkclr, shape), 100.0) << std::hex << shape;
        }
        for (int other = 0; other < n; ++other) {
            EXPECT_GE(distance(c.bkclr, settings.categories[other].bkclr), 90.0) << other + 1;
            EXPECT_NE(c.txclr, settings.categories[other].txclr) << other + 1;
        }
    }
}

// On a screen narrower than 320 pixels the narrow file, imported after the options, changes the
// number of months to two and nothing else.
TEST(ShippedRegFiles, TheNarrowScreenVariantShowsTwoMonths) {
    memoryRegistryReset();
    RegFile options = parseRegFile(readSource("resources/moonleaf-options.reg"));
    RegFile narrow = parseRegFile(readSource("resources/moonleaf-options-narrow.reg"));
    ASSERT_TRUE(options.ok) << options.errorLine << ": " << options.error;
    ASSERT_TRUE(narrow.ok) << narrow.errorLine << ": " << narrow.error;
    // One key, the same as that of the options file, holding one value: together these checks
    // ensure that importing the narrow file can touch nothing but the number of months.
    ASSERT_EQ(narrow.keys.size(), 1u);
    EXPECT_EQ(narrow.keys[0].path, options.keys[0].path);
    ASSERT_EQ(narrow.keys[0].values.size(), 1u);
    EXPECT_EQ(narrow.keys[0].values[0].name, u"nummondisp");
    ASSERT_TRUE(applyRegFile(options));
    // The wide settings must be loaded before the narrow file is applied, since that file replaces
    // the stored value. Loaded later, both would show two months.
    Settings wide;
    loadAllSettingsAtCreation(wide);
    ASSERT_TRUE(applyRegFile(narrow));
    Settings settings;
    loadAllSettingsAtCreation(settings);
    EXPECT_EQ(wide.nummondisp, 3);
    EXPECT_EQ(settings.nummondisp, 2);
    const MemoryValue* saved = memoryValue(kItemKey, u"nummondisp");
    ASSERT_NE(saved, nullptr);
    // The shipped text is a single character without a terminating null, two bytes in all.
    EXPECT_EQ(saved->bytes, (std::vector<uint8_t>{'2', 0}));
}

} // namespace
