// moonleaf-tool settings-reference: the reference page of every value of the item key, made from
// the value table and the notes beside it, with what the item takes when a value is absent and,
// from a settings export, what a first installation stores.
#include "settings/registry_memory.h"
#include "settings/value_notes.h"
#include "tools/command_line.h"
#include "tools/holiday_request.h"
#include "tools/item_export.h"
#include "tools/tool_commands.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Handed to the command-line reader, the export loader and the output check, so all three work
// under one command name.
constexpr const char* kCommand = "settings-reference";

constexpr const char* kUsage =
    "usage: moonleaf-tool settings-reference [REGFILE]\n"
    "\n"
    "Prints the reference of every value of the item's key, in Markdown: its group,\n"
    "its registry type and form, the values it takes, what the item uses when the\n"
    "key lacks it, the dialog that sets it and what it changes. With REGFILE (the\n"
    "ready-made options of a first installation, resources/moonleaf-options.reg),\n"
    "also what the item reads from that file. make settings-reference writes\n"
    "docs/settings.md with it.\n"
    "\n"
    "options:\n"
    "  -h, --help      show this help and exit\n"
    "  -V, --version   show the version and exit\n";

// The text for the group column. The switch has no default label, so a compiler that checks enum
// switches can point out a new group that lacks a name here.
const char* groupName(SettingsGroup group) {
    switch (group) {
    case SettingsGroup::Main:
        return "main";
    case SettingsGroup::Position:
        return "position";
    case SettingsGroup::Height:
        return "height";
    case SettingsGroup::Category:
        return "category";
    case SettingsGroup::Appointment:
        return "appointment";
    case SettingsGroup::AppointmentPosition:
        return "appointment position";
    case SettingsGroup::PastDay:
        return "past day";
    }
    // Reached only by a value that matches no enumerator; the table cell then stays empty.
    return "";
}

// The text for the type column: the registry type first, then how the value is written in it. A
// new ValueForm needs a case here and, unless it is held as a number, a branch in settingText.
const char* formName(ValueForm form) {
    switch (form) {
    case ValueForm::DigitText:
        return "REG_SZ, digits";
    case ValueForm::TwoDigitText:
        return "REG_SZ, two digits";
    case ValueForm::Switch:
        return "REG_SZ, \"10\" on, \"11\" off";
    case ValueForm::Number:
        return "REG_DWORD, number";
    case ValueForm::Colour:
        return "REG_DWORD, colour";
    }
    return "";
}

// The setting of the row as the item holds it: a switch as on or off, a colour as #RRGGBB with
// the stored COLORREF (0x00BBGGRR) beside it, everything else as its number.
std::string settingText(const SettingValue& row, Settings& settings) {
    char text[48];
    if (row.form == ValueForm::Switch) {
        return *row.flag(settings) ? "on" : "off";
    }
    // The stored order is blue, green, red from the high byte down, so the red byte is taken
    // first. 0x00FF8000 gives 00, 80 and FF and prints as "#0080FF (0x00FF8000)".
    if (row.form == ValueForm::Colour) {
        const uint32_t c = *row.colour(settings);
        std::snprintf(text, sizeof text, "#%02X%02X%02X (0x%08X)", c & 0xFF, (c >> 8) & 0xFF,
                      (c >> 16) & 0xFF, c);
        return text;
    }
    // Reached by each form that is neither Switch nor Colour, so such a row must have a number to
    // point to.
    std::snprintf(text, sizeof text, "%d", *row.number(settings));
    return text;
}

// What the item holds when the key lacks every value: the loads of its creation from an empty
// key, which convert the empty text of each absent text-form value by its load rule.
Settings absentSettings() {
    // The reset has to come before the load, or values already in the memory registry would show
    // up as what the item uses for absent ones. It also means that this function discards a loaded
    // export.
    memoryRegistryReset();
    Settings settings;
    loadAllSettingsAtCreation(settings);
    return settings;
}

// A table cell: a "|" in the text would end the cell.
std::string cell(const char* text) {
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        // "a|b" becomes "a\|b", which Markdown shows as a bar inside the cell; other characters
        // are copied as they are.
        out += *p == '|' ? std::string("\\|") : std::string(1, *p);
    }
    return out;
}

// Writes the whole page to stdout. A null shipped leaves out the first-installation column, and
// shippedFile is then not read, so both may be null together.
void printPage(Settings& absent, Settings* shipped, const char* shippedFile) {
    std::printf("# Settings reference\n"
                "\n"
                "Every value of the item's key "
                "`HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Moonleaf`, as the item "
                "reads and writes it. The item loads and saves the values group by group: each "
                "options dialog loads its group when it opens and saves it at OK. *Absent* is "
                "what the item uses while the key lacks the value");
    if (shipped != nullptr) {
        std::printf("; *first installation* is what it reads from `%s` (on a screen narrower "
                    "than 320 pixels `moonleaf-options-narrow.reg` then sets `nummondisp` to "
                    "2)",
                    shippedFile);
    }
    std::printf(". Colours are shown as `#RRGGBB` with the stored COLORREF (`0x00BBGGRR`) in "
                "brackets. `moonleaf-tool show` tells what the item makes of a device's own "
                "values.\n"
                "\n"
                "This page is made by `make settings-reference` from the item's value table; a "
                "test fails while it differs from what the table gives.\n"
                "\n");
    // The heading, the separator below it and the rows each test shipped for themselves. They must
    // agree: seven columns without a first installation, eight with one.
    std::printf("| value | group | type | values | absent |%s dialog | what it changes |\n",
                shipped != nullptr ? " first installation |" : "");
    std::printf("|---|---|---|---|---|%s---|---|\n", shipped != nullptr ? "---|" : "");
    // A value and its note are paired by index alone, so both tables must keep the same order and
    // length. A row put into one of them only would give each later value the wrong note.
    for (std::size_t i = 0; i < std::size(kSettingValues); ++i) {
        const SettingValue& row = kSettingValues[i];
        const SettingValueNote& note = kSettingValueNotes[i];
        // The free text of the notes goes through cell(); the name, group, type and setting texts
        // are printed directly and must not contain a "|".
        std::printf("| `%s` | %s | %s | %s | %s |", utf8Of(row.name).c_str(), groupName(row.group),
                    formName(row.form), cell(note.range).c_str(), settingText(row, absent).c_str());
        if (shipped != nullptr) {
            std::printf(" %s |", settingText(row, *shipped).c_str());
        }
        std::printf(" %s | %s |\n", cell(note.dialog).c_str(), cell(note.changes).c_str());
    }
    std::printf("\n"
                "Beside these values, each category N (1 to 6) has a subkey `customdateN` that "
                "holds its name `cdayNname` (REG_SZ, at most 255 characters, set by "
                "`labelsmith`) and one subkey per month with marked days, named by the year and "
                "the month without a leading zero (`20263` for March 2026), whose REG_DWORD "
                "`cdayNDWORD` has bit D-1 set for each marked day D.\n");
}

} // namespace

int runSettingsReferenceCommand(int argc, char** argv) {
    std::vector<const char*> operands;
    // A status of zero or more means that the run ends here with that exit status; a negative one
    // means carry on.
    if (int status = readToolCommandLine(kCommand, kUsage, {}, 1, argc, argv, operands);
        status >= 0) {
        return status;
    }
    // This must stay ahead of loadItemExport: it empties the memory registry, and a later call
    // would wipe out the export before shipped is loaded from it.
    Settings absent = absentSettings();
    if (operands.empty()) {
        printPage(absent, nullptr, nullptr);
        return finishOutput(kCommand, stdout);
    }
    // Nothing has been printed yet, so a file that fails to load leaves no half-written page on
    // stdout.
    if (!loadItemExport(kCommand, operands[0], nullptr)) {
        return 1;
    }
    // Loaded by the same function as the absent settings, so the two columns differ only by what
    // the registry held at each load.
    Settings shipped;
    loadAllSettingsAtCreation(shipped);
    std::string file = operands[0];
    // Only the file name goes into the page, so the text does not depend on the directory given.
    // Without a "/" the search returns npos, npos + 1 wraps to 0 and the whole name is kept.
    file = file.substr(file.find_last_of('/') + 1);
    printPage(absent, &shipped, file.c_str());
    return finishOutput(kCommand, stdout);
}
