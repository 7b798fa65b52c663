// moonleaf-tool check-fete and check-lang: what the item makes of a holiday file or a language
// file, word by word or line by line, so a user can see why a date or a text did not take.
#include "calendar/dates.h"
#include "calendar/ui_texts.h"
#include "calendar/user_file.h"
#include "settings/holiday_file.h"
#include "tools/command_line.h"
#include "tools/holiday_request.h"
#include "tools/item_export.h"
#include "tools/tool_commands.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// What the shared steps need to know of one command: the name opens its messages on stderr, and
// shortOption is the switch that sets CheckLine::only.
struct CheckCommand {
    const char* name;
    const char* shortOption; // --dates or --texts
    const char* usage;
};

// The arrow is written as its three UTF-8 bytes, so the output does not depend on the compiler's
// character set. The space after it is needed: a hex escape takes in every hex digit that follows,
// and the "added" after it is made of such digits.
constexpr CheckCommand kCheckFete = {
    "check-fete", "--dates",
    "usage: moonleaf-tool check-fete [--dates] FILE\n"
    "\n"
    "Reads a holiday file (fete1.txt, fete2.txt or fete3.txt) as the item does and prints,\n"
    "word by word, what the item makes of it: 'line:column word \xE2\x86\x92 added YYYY-MM-DD',\n"
    "'already listed', 'format is now N', or 'ignored: ' and the reason; then the dates\n"
    "the file yields. Files are read as UTF-16 when they start with its byte-order mark\n"
    "(little- or big-endian), otherwise as UTF-8.\n"
    "\n"
    "options:\n"
    "  --dates        print only the resulting dates, one YYYY-MM-DD per line, sorted\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"};

constexpr CheckCommand kCheckLang = {
    "check-lang", "--texts",
    "usage: moonleaf-tool check-lang [--texts] FILE\n"
    "\n"
    "Reads a language file (lang.txt) as the item does and prints what each line does\n"
    "('sets Month03', 'comment', 'ignored: ' and the reason), then the resulting texts.\n"
    "Files are read as UTF-16 when they start with its byte-order mark (little- or\n"
    "big-endian), otherwise as UTF-8.\n"
    "\n"
    "options:\n"
    "  --texts        print only the resulting texts as key=value, UTF-8, one per line:\n"
    "                 Month01 .. Month12, ShortSunday .. ShortSaturday, Order; a\n"
    "                 backslash is written \\\\ and control and invisible characters\n"
    "                 \\uXXXX\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"};

// The command line of a check command: its one option and FILE.
struct CheckLine {
    // Set through the pointer in the option table of readCheckLine; it silences the account and
    // leaves the results.
    bool only = false;
    // Points into argv, so there is nothing to free.
    const char* file = nullptr;
};

// -1 to go on, or the exit status: 0 after the help or the version, kUsageError after a message.
int readCheckLine(const CheckCommand& command, int argc, char** argv, CheckLine& line) {
    // The table holds the address of line.only, so parsing the command line fills the field
    // directly. The 1 passed below is the number of rows in this table and has to grow with it.
    ToolOption options[] = {{command.shortOption, nullptr, &line.only}};
    std::vector<const char*> operands;
    if (int status =
            readToolCommandLine(command.name, command.usage, options, 1, argc, argv, operands);
        status >= 0) {
        return status;
    }
    if (operands.empty()) {
        return toolUsageError(command.name, "missing FILE");
    }
    line.file = operands[0];
    return -1;
}

// Refuses, with a message on stderr, what is not a regular file: a directory would read as an
// empty file, a device or a pipe as whatever it happens to give (and a pipe without a writer
// would keep the open waiting).
bool isRegularFile(const CheckCommand& command, const char* path, const struct stat& status) {
    if (S_ISREG(status.st_mode)) {
        return true;
    }
    std::fprintf(stderr, "moonleaf-tool %s: '%s' is %s, not a text file\n", command.name, path,
                 S_ISDIR(status.st_mode) ? "a directory" : "a device or a pipe");
    return false;
}

// The file's bytes, or false with a message on stderr.
bool readCheckedFile(const CheckCommand& command, const char* path, std::string& bytes) {
    struct stat status {};
    // A stat that fails is passed over here, so that the fopen below fails in its turn and reports
    // the reason from errno. The check comes before the open because opening a pipe could wait for
    // a writer.
    if (stat(path, &status) == 0 && !isRegularFile(command, path, status)) {
        return false;
    }
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "moonleaf-tool %s: cannot open '%s': %s\n", command.name, path,
                     std::strerror(errno));
        return false;
    }
    // What was opened, should the path have changed in between.
    if (fstat(fileno(file), &status) != 0 || !isRegularFile(command, path, status)) {
        std::fclose(file);
        return false;
    }
    // Hands the open file over: nothing here closes it after this call, while the error path above
    // closes it itself.
    return readAndCloseUserFile(file, bytes);
}

// A text as UTF-8 for the output: a backslash doubled, and the characters that would not show
// or would break a line as \uXXXX.
std::string shown(std::u16string_view text) {
    std::string out;
    // Room for the backslash, the u, four hex digits and the null, 7 in all. Four digits are
    // enough, since what is escaped is a single 16-bit unit and not a joined pair.
    char escape[8];
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Joins the two halves of a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600. The extra step of i passes over the second half, which would
            // otherwise be escaped as a lone one.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (high || low || c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFEFF ||
                   c == 0x2028 || c == 0x2029) {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
            continue;
        }
        if (c == u'\\') {
            out += "\\\\";
        } else {
            appendUtf8(c, out);
        }
    }
    return out;
}

const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

constexpr const char* kUtf16WithoutMark =
    "looks like UTF-16 without a byte-order mark; save it with one";

// How the file was read: its encoding, a cut at the size limit and the lines that are not UTF-8.
// With only the results asked for, the output stays the results alone and a file that looks
// like UTF-16 is told on the error stream.
void reportReading(const CheckCommand& command, const CheckLine& line, const DecodedFile& file) {
    if (line.only) {
        if (file.looksLikeUtf16) {
            std::fprintf(stderr, "moonleaf-tool %s: %s %s\n", command.name, line.file,
                         kUtf16WithoutMark);
        }
        return;
    }
    std::printf("%s: read as %s\n", baseName(line.file), fileEncodingName(file.encoding));
    if (file.looksLikeUtf16) {
        std::printf("%s\n", kUtf16WithoutMark);
    }
    if (file.cut) {
        std::printf("only the first %zu bytes are read; the rest of the file is not\n",
                    kMaxUserFileBytes);
    }
    for (int32_t invalid : file.invalidLines) {
        std::printf("line %d: bytes that are not UTF-8, read as U+FFFD\n", invalid);
    }
}

// --- check-fete ----------------------------------------------------------------------------

struct FeteAccount {
    bool datesOnly = false;
    // A set, so a date listed twice is held once, and the closing list comes out in the order of
    // HolidayDate's comparison and not in that of the file.
    std::set<HolidayDate> dates;
};

// Words the count for rejectionOf, which asks for it when a year is too short: 2 gives "two-digit
// year". Any count outside 0 to 2 reads as "three".
const char* digitWord(int digits) {
    switch (digits) {
    case 0:
        return "no";
    case 1:
        return "one";
    case 2:
        return "two";
    default:
        return "three";
    }
}

// Finds the reason in two steps: the kind of the word settles it unless the word is a bad date,
// and then the date's own rejection does. Accepted words give an empty string. The local buffer
// may be returned because the std::string copies it.
std::string rejectionOf(const HolidayWord& word) {
    char text[64];
    switch (word.kind) {
    case HolidayWordKind::StartsWithSlash:
        return "starts with \"/\"";
    case HolidayWordKind::NotFormatWord:
        return "not a date or a format word";
    case HolidayWordKind::BadDate:
        break;
    case HolidayWordKind::Date:
    case HolidayWordKind::Format:
        return "";
    }
    switch (word.rejection) {
    case DateRejection::ShortYear:
        std::snprintf(text, sizeof text, "%s-digit year", digitWord(word.yearDigits));
        return text;
    case DateRejection::NoYear:
        // Tells a year that is not there from one written with digits: no digits gives "no year",
        // any other count "year 0".
        return word.yearDigits == 0 ? "no year" : "year 0";
    case DateRejection::Year:
        std::snprintf(text, sizeof text, "year %d (the item takes 1900 to 2200)", word.year);
        return text;
    case DateRejection::Month:
        std::snprintf(text, sizeof text, "month %d", word.month);
        return text;
    case DateRejection::Day:
        std::snprintf(text, sizeof text, "day %d", word.day);
        return text;
    case DateRejection::None:
        break;
    }
    return "not a date";
}

// A word turned down for its short year that reads as a whole date with the year first: the
// file most likely lists year-first dates without the format word that announces them.
bool readsAsYearFirstDate(const HolidayWord& word) {
    // A word already read with the year first is left out, since a second reading in the same
    // format could tell nothing new.
    if (word.kind != HolidayWordKind::BadDate || word.rejection != DateRejection::ShortYear ||
        word.format == DateFormatYearMonthDay) {
        return false;
    }
    HolidayWord yearFirst;
    for (int i = 0; i < kHolidayWordCapacity && word.text[i] != u'\0'; ++i) {
        yearFirst.text[i] = word.text[i];
    }
    // The trial runs on a fresh word and a local format, so it changes neither the word being
    // reported nor the format in which the scan goes on.
    int32_t format = DateFormatYearMonthDay;
    parseHolidayWord(yearFirst, format);
    return yearFirst.kind == HolidayWordKind::Date;
}

// Called by scanHolidayText with the FeteAccount as context. The date is stored before the
// datesOnly check, so --dates drops the printed account but still collects the dates.
void accountWord(void* context, const HolidayWord& word) {
    auto& account = *static_cast<FeteAccount*>(context);
    // The insertion is part of this condition: the && keeps words that are not dates out of the
    // set, and a false second from insert means the date was there before.
    const bool listed = word.kind == HolidayWordKind::Date &&
                        !account.dates.insert({word.year, word.month, word.day}).second;
    if (account.datesOnly) {
        return;
    }
    std::printf("%d:%d %s \xE2\x86\x92 ", word.line, word.column, shown(word.text).c_str());
    switch (word.kind) {
    case HolidayWordKind::Date:
        if (listed) {
            std::printf("already listed");
        } else {
            std::printf("added %04d-%02d-%02d", word.year, word.month, word.day);
        }
        // Such a date was accepted and is in the set all the same: for 2023-02-30 the month has 28
        // days, so the note follows the date, which also appears in the closing list.
        if (const int days = daysInMonth(word.year, word.month); word.day > days) {
            std::printf(" (the month has %d days; the item stores it and shows it on no day)",
                        days);
        }
        break;
    case HolidayWordKind::Format:
        // Both texts take exactly one %d, so the same argument serves either; a change to one of
        // them has to keep that.
        std::printf(word.formatSet ? "format is now %d" : "format stays %d (no 1, 2 or 3 after it)",
                    word.format);
        break;
    // Takes the kinds that are neither a date nor a format word, which are those rejectionOf has a
    // reason for.
    default:
        std::printf("ignored: %s", rejectionOf(word).c_str());
        if (readsAsYearFirstDate(word)) {
            std::printf(" (a year-first date: put format=2 before it)");
        }
        break;
    }
    if (word.cut) {
        std::printf(" (the word is cut to its first 255 characters)");
    }
    std::printf("\n");
}

// --- check-lang ----------------------------------------------------------------------------

struct LangAccount {
    bool textsOnly = false;
};

void accountLine(void* context, const LanguageLine& line) {
    if (static_cast<LangAccount*>(context)->textsOnly) {
        return;
    }
    std::printf(line.continued ? "%d (rest): " : "%d: ", line.line);
    // The key pointer may be null, as for a line without a known key, so it is checked before use
    // and the name is left empty.
    std::string key = line.key != nullptr ? shown(line.key->name) : "";
    switch (line.effect) {
    case LanguageLineEffect::Empty:
        std::printf("empty");
        break;
    case LanguageLineEffect::Comment:
        std::printf("comment");
        break;
    case LanguageLineEffect::Sets:
        std::printf("sets %s", key.c_str());
        if (line.valueCut) {
            // One less than the capacity, because the last place of the name is kept for its
            // terminating null.
            std::printf(", cut to %d characters", line.key->kind == LanguageKeyKind::Month
                                                      ? kMonthNameCapacity - 1
                                                      : kWeekdayNameCapacity - 1);
        }
        if (!line.valueClosed) {
            std::printf(" (no closing '\"': the value runs to the end of the line)");
        }
        break;
    case LanguageLineEffect::Accepted:
        std::printf("accepted %s (long weekday names are not shown)", key.c_str());
        break;
    case LanguageLineEffect::SetsOrder:
        std::printf("sets Order to %d (%s)", line.order,
                    line.order == 1 ? "month name before the year" : "year before the month name");
        // orderWritten is the character found in the file and not a number: 0 means there was
        // none, and the digits are compared as u'1' and u'2'. line.order holds the value that was
        // settled on.
        if (line.orderWritten == 0) {
            std::printf(" (no value after it: taken as 1)");
        } else if (line.orderWritten != u'1' && line.orderWritten != u'2') {
            // A single character has no null after it, so it is passed as a view of length 1.
            // shown makes an invisible one readable.
            std::printf(" (\"%s\" is neither 1 nor 2: taken as 1)",
                        shown(std::u16string_view(&line.orderWritten, 1)).c_str());
        }
        break;
    case LanguageLineEffect::NoKey:
        std::printf("ignored: no key");
        break;
    case LanguageLineEffect::UnknownKey:
        std::printf("ignored: unknown key \"%s\"", shown(line.written).c_str());
        break;
    case LanguageLineEffect::NoEquals:
        std::printf("ignored: no \"=\" after the key");
        break;
    case LanguageLineEffect::NoOpeningQuote:
        std::printf("ignored: no '\"' after \"=\"");
        break;
    }
    if (line.cut) {
        std::printf(" (the line is cut after 255 characters; the next character is dropped "
                    "and the rest is read as a line of its own)");
    }
    std::printf("\n");
}

// Walks the key table of languageKeys, which also sets count, so the output follows the order of
// that table. Long weekday names are accepted in a file but have no text here, so their keys print
// nothing.
void printTexts(const UiTexts& texts) {
    int count = 0;
    const LanguageKey* keys = languageKeys(count);
    for (int i = 0; i < count; ++i) {
        const LanguageKey& key = keys[i];
        switch (key.kind) {
        case LanguageKeyKind::Month:
            std::printf("%s=%s\n", shown(key.name).c_str(),
                        shown(texts.monthNames[key.index]).c_str());
            break;
        case LanguageKeyKind::ShortWeekday:
            std::printf("%s=%s\n", shown(key.name).c_str(),
                        shown(texts.shortWeekdayNames[key.index]).c_str());
            break;
        case LanguageKeyKind::Order:
            std::printf("Order=%d\n", texts.monthYearOrder);
            break;
        case LanguageKeyKind::LongWeekday:
            break;
        }
    }
}

} // namespace

// Checks the command line, reads and decodes the file, then lets accountWord print while the text
// is scanned; the list follows once the set is complete. An unreadable file ends with 1. Ignored
// words do not change the exit status, which otherwise comes from finishOutput.
int runCheckFeteCommand(int argc, char** argv) {
    CheckLine line;
    if (int status = readCheckLine(kCheckFete, argc, argv, line); status >= 0) {
        return status;
    }
    std::string bytes;
    if (!readCheckedFile(kCheckFete, line.file, bytes)) {
        return 1;
    }
    const DecodedFile file = decodeUserFile(bytes);
    FeteAccount account;
    account.datesOnly = line.only;
    // Comes before the scan, because accountWord prints as it goes and the line on the encoding
    // has to stand above the words.
    reportReading(kCheckFete, line, file);
    scanHolidayText(file.text, accountWord, &account);
    if (!line.only) {
        std::printf("dates: %zu\n", account.dates.size());
    }
    for (const HolidayDate& date : account.dates) {
        std::printf("%04d-%02d-%02d\n", date.year, date.month, date.day);
    }
    return finishOutput(kCheckFete.name, stdout);
}

// Runs the same steps as runCheckFeteCommand, but the results gather in a UiTexts that
// applyLanguageText fills, and LangAccount carries nothing except the switch that keeps
// accountLine quiet.
int runCheckLangCommand(int argc, char** argv) {
    CheckLine line;
    if (int status = readCheckLine(kCheckLang, argc, argv, line); status >= 0) {
        return status;
    }
    std::string bytes;
    if (!readCheckedFile(kCheckLang, line.file, bytes)) {
        return 1;
    }
    const DecodedFile file = decodeUserFile(bytes);
    LangAccount account;
    account.textsOnly = line.only;
    reportReading(kCheckLang, line, file);
    // Starts with the values a new UiTexts has, so a key that the file does not set is printed
    // with that value and the list shows the texts as a whole, not just the changes.
    UiTexts texts;
    applyLanguageText(texts, file.text, accountLine, &account);
    if (!line.only) {
        std::printf("texts:\n");
    }
    printTexts(texts);
    return finishOutput(kCheckLang.name, stdout);
}
