// moonleaf-tool show: what the item makes of a device's settings export, value by value: the
// stored bytes, what the item's own loading code reads them as, and what it ignores or cuts.
#include "calendar/dates.h"
#include "item/item_state.h"
#include "item/lifecycle.h"
#include "item/month_view.h"
#include "item/paint_plan.h"
#include "settings/custom_holidays.h"
#include "settings/day_marks.h"
#include "settings/registry_values.h"
#include "settings/settings.h"
#include "settings/value_table.h"
#include "tools/ics_common.h"
#include "tools/item_export.h"
#include "tools/month_keys.h"
#include "tools/tool_commands.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kCommand = "show";

constexpr const char* kUsage =
    "usage: moonleaf-tool show REGFILE | --prefix DIR\n"
    "\n"
    "Shows what the item makes of a registry export of a device (REGEDIT4 or 'Windows\n"
    "Registry Editor Version 5.00', UTF-8 or UTF-16 with its mark): each setting with its\n"
    "stored value and what the item reads it as, the category names and options, the marked\n"
    "days of each category, the holiday store, and, each on a line of its own, what the item\n"
    "ignores or cuts. The layout figures are those of a 240x320 screen. Exits 1 when the file\n"
    "holds no Moonleaf key.\n"
    "\n"
    "options:\n"
    "  --prefix DIR  read the registry of the Wine prefix DIR (its system.reg) instead\n"
    "  -h, --help    show this help and exit\n"
    "  -V, --version show the version and exit\n";

// The screen that runItemCreation lays the item out for. The height printed by printSettings
// follows from it, and the usage text names the same size, so the two have to change together.
constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;

// Returns null for a type that is not listed; callers must test for that and print the type's
// number or "another type" instead.
const char* typeName(uint32_t type) {
    switch (type) {
    case 1:
        return "REG_SZ";
    case 2:
        return "REG_EXPAND_SZ";
    case 3:
        return "REG_BINARY";
    case 4:
        return "REG_DWORD";
    case 7:
        return "REG_MULTI_SZ";
    default:
        return nullptr;
    }
}

// Turns stored UTF-16 bytes, low byte first, into one quoted UTF-8 line. The bytes 41 00 42 00
// give "AB".
std::string quotedText(const std::vector<uint8_t>& bytes) {
    std::u16string text;
    // Comparing i + 1 with the size leaves out an odd last byte and also copes with an empty
    // value, where size() - 1 would wrap round to a huge number.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
    }
    if (!text.empty() && text.back() == u'\0') {
        text.pop_back(); // the terminating null that an editor's "text" carries
    }
    std::string out = "\"";
    for (char16_t c : text) {
        // Control characters are written as escapes, so a line break inside a value cannot split
        // the output line.
        if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += utf8Of(std::u16string_view(&c, 1));
        }
        // The limit counts the UTF-8 bytes written so far, with the opening quote among them.
        // Plain ASCII text therefore stops after its 60th character, other text after fewer.
        if (out.size() > 60) {
            out += "...";
            break;
        }
    }
    return out + "\"";
}

// The stored value as the export has it: type, and text or number.
std::string storedText(const RegFileValue* value, bool text) {
    if (value == nullptr) {
        return "absent";
    }
    char line[96];
    const char* type = typeName(value->type);
    if (type != nullptr) {
        std::snprintf(line, sizeof line, "%s ", type);
    } else {
        std::snprintf(line, sizeof line, "type %u ", value->type);
    }
    std::string out = line;
    // An oversized value is given by its size alone. This is the limit at which printValueNotes
    // says that the item reads the value as absent.
    if (value->bytes.size() > kMaxValueBytes) {
        std::snprintf(line, sizeof line, "of %zu bytes", value->bytes.size());
        return out + line;
    }
    if (text) {
        out += quotedText(value->bytes);
    } else {
        // The number is shown signed and in hexadecimal, because a negative setting is hard to
        // recognise otherwise: 0xFFFFFFFF prints as "-1 (0xFFFFFFFF)".
        std::snprintf(line, sizeof line, "%d (0x%08X)",
                      static_cast<int32_t>(storedNumber(value->bytes)), storedNumber(value->bytes));
        out += line;
    }
    std::snprintf(line, sizeof line, ", %zu bytes", value->bytes.size());
    return out + line;
}

// A key or value name as the registry compares names: without regard to the case of letters.
std::u16string folded(std::u16string s) {
    for (char16_t& c : s) {
        // Only A to Z are folded; other letters have to match exactly. Both sides of a comparison
        // must go through this function.
        c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    }
    return s;
}

// Searches the whole file without stopping at the first match, since a key or a value may be
// written more than once. Returns null when nothing matches. The result points into file, so it is
// valid only while file lives unchanged.
const RegFileValue* findValue(const RegFile& file, const std::u16string& key,
                              const std::u16string& name) {
    const RegFileValue* found = nullptr;
    for (const RegFileKey& k : file.keys) {
        if (folded(k.path) != folded(key)) {
            continue;
        }
        for (const RegFileValue& v : k.values) {
            if (folded(v.name) == folded(name)) {
                found = &v; // the last one written wins, as in the registry
            }
        }
    }
    return found;
}

// A plain-words reading for the few numbers that have one; null means that the caller adds
// nothing. The name is compared exactly, so it has to be the table's spelling and not that of the
// export.
const char* meaning(const std::u16string& name, int32_t value) {
    static const char* const kLanguages[] = {"", "English texts", "Japanese texts",
                                             "texts of lang.txt"};
    static const char* const kCountries[] = {
        "", "United States", "Japan", "no holidays", "fete1.txt", "fete2.txt", "fete3.txt"};
    static const char* const kShapes[] = {"circle", "rounded square", "square", "brush"};
    // The range test guards the array index. Entry 0 is only a filler that lets the value itself
    // serve as the index.
    if (name == u"uilang" && value >= 1 && value <= 3) {
        return kLanguages[value];
    }
    if (name == u"hdcountry") {
        // This setting gets a text for any number: 0 or 7 reads the same as 3, "no holidays".
        return value >= 1 && value <= 6 ? kCountries[value] : "no holidays";
    }
    if (name == u"bkground" && value >= 0 && value <= 3) {
        return kShapes[value];
    }
    if (name == u"link") {
        // Only 10 counts as on; 11 and all other numbers give the second text.
        return value == 10 ? "a tap on a date opens the scheduler" : "a tap on a date does nothing";
    }
    return nullptr;
}

// A note when the value's name is stored in another case than the item writes it.
void printNameCase(const std::u16string& itemName, const RegFileValue* value, const char* indent) {
    // findValue has already matched the name without regard to case, so a difference found by this
    // exact comparison is one of case only.
    if (value != nullptr && value->name != itemName) {
        std::printf("%s%s: stored as \"%s\", the same name to the registry, which ignores case\n",
                    indent, utf8Of(itemName).c_str(), utf8Of(value->name).c_str());
    }
}

// A colour as the item reads it: #RRGGBB, and the stored COLORREF (0x00BBGGRR) beside it.
std::string colourText(uint32_t colorref) {
    char text[40];
    // The low byte is red, so 0x000000FF prints as "#FF0000 (0x000000FF)". The shifts bind tighter
    // than the "&", which is why they need no brackets.
    std::snprintf(text, sizeof text, "#%02X%02X%02X (0x%08X)", colorref & 0xFF,
                  colorref >> 8 & 0xFF, colorref >> 16 & 0xFF, colorref);
    return text;
}

// The notes on how a stored value is taken, beyond its reading.
void printValueNotes(const SettingValue& row, const RegFileValue* value) {
    if (value == nullptr) {
        return;
    }
    const std::string shown = utf8Of(row.name);
    const char* name = shown.c_str();
    printNameCase(row.name, value, "  ");
    // A row with a text member is stored as text, and one without is stored as a number. The notes
    // below split on this and not on the type found in the export.
    const bool text = row.text != nullptr;
    // Returns at once, since notes on cutting or type would make no sense for a value that is not
    // read.
    if (value->bytes.size() > kMaxValueBytes) {
        std::printf("  %s: over %u bytes: the item reads it as absent\n", name, kMaxValueBytes);
        return;
    }
    if (text && value->bytes.size() / 2 > kValueTextCapacity - 1) {
        std::printf("  %s: cut: the item reads its first %d characters\n", name,
                    kValueTextCapacity - 1);
    }
    // A wrong type does not stop the reading, so this note can follow the one about cutting; the
    // same holds for the number notes below.
    if (text && value->type != kRegSz) {
        std::printf("  %s: stored as %s, read as text all the same\n", name,
                    typeName(value->type) != nullptr ? typeName(value->type) : "another type");
    }
    if (!text && value->bytes.size() > 4) {
        std::printf("  %s: cut: the item reads its first 4 bytes\n", name);
    }
    // Missing high bytes count as zero: a value of the single byte 0A reads as 10. Exactly 4 bytes
    // give neither length note.
    if (!text && value->bytes.size() < 4) {
        std::printf("  %s: shorter than 4 bytes: read zero-extended\n", name);
    }
    if (!text && value->type != kRegDword) {
        std::printf("  %s: stored as %s, its bytes read as a number all the same\n", name,
                    typeName(value->type) != nullptr ? typeName(value->type) : "another type");
    }
}

// Sets two sources side by side: the stored value comes from the parsed export, the reading after
// the arrow from the settings that the item's own creation loaded. The caller must have run the
// creation before this.
void printSettings(const RegFile& file, Settings& settings, const ItemState& item) {
    const std::u16string key(kItemKeyPath);
    std::printf("HKEY_LOCAL_MACHINE\\%s\n", utf8Of(key).c_str());
    for (const SettingValue& row : kSettingValues) {
        const bool text = row.text != nullptr;
        const RegFileValue* value = findValue(file, key, row.name);
        std::string reads;
        char number[64];
        // The order of the tests decides which member is followed: a colour first, then a switch,
        // and everything else through number.
        if (row.colour != nullptr) {
            reads = "colour ";
            reads += colourText(*row.colour(settings));
        } else if (row.form == ValueForm::Switch) {
            reads = *row.flag(settings) ? "on" : "off";
        } else {
            std::snprintf(number, sizeof number, "%d", *row.number(settings));
            reads = number;
            // A row may have a flag beside its number without being of the Switch form; both are
            // then shown, the number first.
            if (row.flag != nullptr) {
                reads += *row.flag(settings) ? " (on)" : " (off)";
            }
            if (const char* m = meaning(row.name, *row.number(settings))) {
                reads += std::string(" (") + m + ")";
            }
        }
        std::printf("%-22s %-36s -> %s\n", utf8Of(row.name).c_str(),
                    storedText(value, text).c_str(), reads.c_str());
        // The name stands in the table under two groups. Without the test of the group, the note
        // would also follow the row that it refers to as "below".
        if (std::u16string(row.name) == u"link" && row.group == SettingsGroup::Main) {
            std::puts("  link: read twice at creation; the appointment group's reading below "
                      "is the one in use");
        }
        printValueNotes(row, value);
        const std::u16string name(row.name);
        // Printed only when holding the position within the limit changes it, so a value already
        // inside gets no extra line.
        if (name.starts_with(u"caledisp") &&
            placedPosition(*row.number(settings)) != *row.number(settings)) {
            std::printf("  %s: placed at %d (positions are held within %d pixels either way)\n",
                        utf8Of(name).c_str(), placedPosition(*row.number(settings)),
                        kPlacementLimit);
        }
    }
    // Only heighttype 2 makes heightvalue count. The lower bound shown is the bottom edge of the
    // icon, itself capped at the maximum, so the printed range cannot run backwards.
    if (settings.heighttype == 2) {
        std::printf("  the item's height: %d pixels (heightvalue %d held to %d..%d)\n",
                    customItemHeight(item.layout, settings.heightvalue),
                    static_cast<int>(settings.heightvalue),
                    std::min(item.layout.iconY + item.layout.iconSize, kMaximumItemHeight),
                    kMaximumItemHeight);
    } else {
        std::printf("  the item's height: %d pixels, computed (heighttype %d is not 2)\n",
                    item.layout.itemHeight, static_cast<int>(settings.heighttype));
    }
    std::printf("  months drawn: %d (nummondisp %d)\n", displayedMonthCount(settings.nummondisp),
                static_cast<int>(settings.nummondisp));
    // Values of the key that no setting reads.
    for (const RegFileKey& k : file.keys) {
        if (k.path.size() != key.size()) {
            continue;
        }
        for (const RegFileValue& v : k.values) {
            bool known = false;
            for (const SettingValue& row : kSettingValues) {
                // Compared without regard to case, so a setting stored under another spelling is
                // not reported as ignored; printNameCase has already mentioned it.
                known = known || folded(row.name) == folded(v.name);
            }
            // Names that are accepted silently although no row of the settings table has them.
            // Without this list each of them would be reported as ignored.
            static const char16_t* const kHostValues[] = {u"DLL",   u"Type",    u"Enabled",
                                                          u"Order", u"Options", u"Selectability"};
            for (const char16_t* host : kHostValues) {
                known = known || folded(v.name) == folded(host);
            }
            if (!known) {
                std::printf("  ignored: %s is no setting of the item\n", utf8Of(v.name).c_str());
            }
        }
    }
}

// Bit d - 1 stands for day d, so a mask of 0x00000011 lists the days 1 and 5. The text in what is
// added at the end of the line and may be empty, but not null.
void printDays(uint32_t mask, int year, int month, const char* what) {
    const int length = daysInMonth(year, month);
    std::string days;
    for (int d = 1; d <= length; ++d) {
        if ((mask >> (d - 1) & 1U) != 0) {
            if (!days.empty()) {
                days += ' ';
            }
            days += std::to_string(d);
        }
    }
    std::printf("    %04d-%02d: %s%s\n", year, month, days.empty() ? "none" : days.c_str(), what);
    // Keeps only the bits above the month's last day. With 30 days the days fill 0x3FFFFFFF, so a
    // mask of 0x40000000 marks a day 31: the list says "none" and the line below reports the bit.
    // The test for 32 keeps the shift within the width of the type.
    const uint32_t beyond = length >= 32 ? 0 : mask & ~((1U << length) - 1);
    if (beyond != 0) {
        std::printf("    ignored: %04d-%02d mask 0x%08X has bits for days beyond its %d days\n",
                    year, month, mask, length);
    }
}

// A month's mask that is not the REG_DWORD of 4 bytes the item writes: what the item made of it.
void printMaskForm(const RegFileValue* value, const char* name) {
    if (value == nullptr) {
        return;
    }
    // Comes before the check of the form, because a correct 4-byte REG_DWORD may still be stored
    // under a name in another case. The name is widened character by character, which suits plain
    // ASCII only.
    printNameCase(std::u16string(name, name + std::strlen(name)), value, "    ");
    const char* type = typeName(value->type);
    if (value->type == kRegDword && value->bytes.size() == 4) {
        return;
    }
    // A type without a name is given by its number, as in "type 11 of 8 bytes".
    std::string form = type != nullptr ? type : "type";
    if (type == nullptr) {
        form += ' ';
        form += std::to_string(value->type);
    }
    form += " of ";
    form += std::to_string(value->bytes.size());
    form += " bytes";
    // The three cases follow how much can be read: nothing when oversized, fewer than 4 bytes
    // filled up with zeros, otherwise the first 4. A 4-byte value of another type falls into the
    // last case.
    if (value->bytes.size() > kMaxValueBytes) {
        std::printf("    %s: %s, not a 4-byte REG_DWORD: the item reads it as no mark\n", name,
                    form.c_str());
    } else if (value->bytes.size() < 4) {
        std::printf("    %s: %s, not a 4-byte REG_DWORD: the item reads its bytes "
                    "zero-extended as the mask\n",
                    name, form.c_str());
    } else {
        std::printf("    %s: %s, not a 4-byte REG_DWORD: the item reads its first 4 bytes as the "
                    "mask\n",
                    name, form.c_str());
    }
}

// Reports the subkeys under path that the month lists leave out. Used for the categories and for
// the holiday store.
void printKeysNotMonths(const std::u16string& path) {
    for (const std::u16string& name : keysNotMonths(path)) {
        std::printf("    ignored: subkey %s is no month (year and month, as 20083)\n",
                    utf8Of(name).c_str());
    }
}

void printCategories(const RegFile& file, const Settings& settings) {
    // The month keys as the export has them, before reading a month creates its six keys.
    std::vector<MonthKey> monthKeys[kCategoryCount];
    // This needs a loop of its own. If each list were taken just before its category is printed,
    // the months read for category 1 would already have added keys to the other five, and those
    // would be listed as if the export had them.
    for (int n = 1; n <= kCategoryCount; ++n) {
        monthKeys[n - 1] = categoryMonthKeys(n);
    }
    for (int n = 1; n <= kCategoryCount; ++n) {
        const CustomDayCategory& c = settings.categories[n - 1];
        // Adding n to the character "0" gives one digit, so this holds only while there are fewer
        // than ten categories. Category 3 gives "customdate3".
        const std::u16string sub =
            std::u16string(kItemKeyPath) + u"\\customdate" + static_cast<char16_t>(u'0' + n);
        char valueName[16];
        std::snprintf(valueName, sizeof valueName, "cday%dname", n);
        const std::u16string nameKey(valueName,
                                     valueName + std::char_traits<char>::length(valueName));
        const RegFileValue* stored = findValue(file, sub, nameKey);
        const std::u16string name(c.name);
        // Kept when the loaded name is empty, whether the value is absent or holds no text.
        std::string shown = "none (shown as \"Category N\")";
        if (!name.empty()) {
            shown = '"';
            shown += oneLine(utf8Of(name));
            shown += '"';
        }
        std::printf("category %d: name %s -> %s\n", n, storedText(stored, true).c_str(),
                    shown.c_str());
        // Both tests are needed. A long value with a null early in it yields a short name, and
        // nothing visible was cut from that; only a name that fills its whole capacity is
        // reported.
        if (stored != nullptr && stored->bytes.size() / 2 > kCategoryNameCapacity - 1 &&
            name.size() == kCategoryNameCapacity - 1) {
            std::printf("  cut: the item reads the first %d characters of the name\n",
                        kCategoryNameCapacity - 1);
        }
        printNameCase(nameKey, stored, "  ");
        // The stored colours are printed even when a switch keeps them from being used; the words
        // in brackets tell that they have no effect.
        std::printf("  text colour %s%s, background %s%s, shape %d, %s the day menu\n",
                    colourText(c.txclr).c_str(),
                    c.dontchangecolorOn ? " (kept off: the day keeps its colour)" : "",
                    colourText(c.bkclr).c_str(), c.offbkcolorOn ? " (off)" : "",
                    static_cast<int>(c.bkshape), c.showinmenuOn ? "listed in" : "not in");
        std::printf("  marked days:\n");
        for (const MonthKey& key : monthKeys[n - 1]) {
            // A fresh store for each month, so no mark of the month before can carry over. Only
            // this category's mask is printed from it.
            DayMarkStore store;
            loadMonthMarks(store, key.year, key.month);
            printDays(store.masks[n - 1], key.year, key.month, "");
            char maskName[16];
            std::snprintf(maskName, sizeof maskName, "cday%dDWORD", n);
            // The path is built from the key's own name and not from year and month, so it leads
            // to the same subkey in the export.
            printMaskForm(findValue(file, sub + u"\\" + key.name,
                                    std::u16string(maskName, maskName + std::strlen(maskName))),
                          maskName);
        }
        printKeysNotMonths(sub);
    }
}

// Lists the stored months whatever hdcountry says; the heading tells whether the item uses them.
// The values 4 to 6 are those that meaning() shows as fete1.txt to fete3.txt.
void printHolidayStore(const Settings& settings) {
    const std::u16string sub = std::u16string(kItemKeyPath) + u"\\customholiday1";
    const std::vector<MonthKey> keys = holidayMonthKeys();
    std::printf("holiday store (customholiday1): %zu months%s\n", keys.size(),
                settings.hdcountry >= 4 && settings.hdcountry <= 6
                    ? ", rebuilt from the holiday file at creation"
                    : ", not read while hdcountry picks no holiday file");
    for (const MonthKey& key : keys) {
        CustomHolidayStore store;
        loadHolidayMonth(store, key.year, key.month);
        // Months outside these years are still listed with their days, and the added words say
        // that they have no effect.
        printDays(store.mask, key.year, key.month,
                  key.year < 1900 || key.year > 2200 ? " (outside 1900-2200: never read)" : "");
    }
    printKeysNotMonths(sub);
}

} // namespace

int runShowCommand(int argc, char** argv) {
    const char* prefix = nullptr;
    ToolOption options[] = {{"--prefix", &prefix}};
    std::vector<const char*> operands;
    if (int status = readToolCommandLine(kCommand, kUsage, options, 1, argc, argv, operands);
        status >= 0) {
        return status;
    }
    // Keeps the values as they were stored, for the left-hand side of the output and the notes on
    // form. It must outlive the printing, since findValue returns pointers into it.
    RegFile file;
    // As with the command line above, zero or more ends the run with that status.
    if (int status = loadSettingsSource(kCommand, operands, prefix, &file); status >= 0) {
        return status;
    }
    // Creation as the item does it on a QVGA portrait screen: the load order and the metrics.
    Settings settings;
    ItemState item;
    // A fixed date is passed instead of today's, so this call does not make the output depend on
    // the day the command is run.
    runItemCreation(item, settings, kScreenWidth, kScreenHeight, LocalDate{2000, 1, 1, 6});
    printSettings(file, settings, item);
    printCategories(file, settings);
    printHolidayStore(settings);
    // Output is buffered, so a failed write, as on a full disk, may only show at the flush.
    // Testing ferror before it could return 0 for a cut-off listing.
    std::fflush(stdout);
    return std::ferror(stdout) != 0 ? 1 : 0;
}
