// moonleaf-tool holidays: every holiday of a range of years under one of the built-in sets.
#include "calendar/holidays.h"
#include "calendar/month_walk.h"
#include "tools/tool_commands.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

void printHolidaysUsage(FILE* out) {
    std::fputs("usage: moonleaf-tool holidays --country us|jp FROM [TO]\n"
               "\n"
               "Prints every holiday of the years FROM to TO (TO defaults to FROM; years 1 to\n"
               "9999) under the built-in United States (us) or Japanese (jp) rules, one per\n"
               "line in date order: the date as YYYY-MM-DD, a tab, and the name of the rule\n"
               "that makes the day a holiday.\n"
               "\n"
               "options:\n"
               "  --country us|jp   the holiday set (required)\n"
               "  -h, --help        show this help and exit\n"
               "  --version         show the version and exit\n",
               out);
}

int usageError(const char* what, const char* detail) {
    if (detail != nullptr) {
        std::fprintf(stderr, "moonleaf-tool holidays: %s '%s'\n", what, detail);
    } else {
        std::fprintf(stderr, "moonleaf-tool holidays: %s\n", what);
    }
    std::fputs("Try 'moonleaf-tool holidays --help'.\n", stderr);
    return kUsageError;
}

// A year written as decimal digits only, within 1..9999; false for anything else.
bool parseYear(const char* text, int& year) {
    if (*text == '\0') {
        return false;
    }
    long value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') {
            return false;
        }
        value = value * 10 + (*p - '0');
        if (value > kLastYear) {
            return false;
        }
    }
    if (value < kFirstYear) {
        return false;
    }
    year = static_cast<int>(value);
    return true;
}

using HolidayNamer = const char* (*)(const MonthFacts&, int);

HolidayNamer namerOfCountry(const char* country) {
    if (std::strcmp(country, "us") == 0) {
        return usHolidayName;
    }
    if (std::strcmp(country, "jp") == 0) {
        return japanHolidayName;
    }
    return nullptr;
}

} // namespace

int runHolidaysCommand(int argc, char** argv) {
    const char* country = nullptr;
    const char* years[2] = {nullptr, nullptr};
    int yearCount = 0;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
            if (std::strcmp(arg, "--") == 0) {
                optionsEnded = true;
                continue;
            }
            if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
                printHolidaysUsage(stdout);
                return 0;
            }
            if (std::strcmp(arg, "--version") == 0) {
                std::printf("%s\n", kToolVersion);
                return 0;
            }
            const char* value = nullptr;
            if (std::strcmp(arg, "--country") == 0) {
                if (i + 1 >= argc) {
                    return usageError("option '--country' needs a value", nullptr);
                }
                value = argv[++i];
            } else if (std::strncmp(arg, "--country=", 10) == 0) {
                value = arg + 10;
            } else {
                return usageError("unknown option", arg);
            }
            if (country != nullptr) {
                return usageError("option '--country' given more than once", nullptr);
            }
            country = value;
            continue;
        }
        if (yearCount == 2) {
            return usageError("unexpected argument", arg);
        }
        years[yearCount++] = arg;
    }

    if (country == nullptr) {
        return usageError("missing option '--country us|jp'", nullptr);
    }
    HolidayNamer namer = namerOfCountry(country);
    if (namer == nullptr) {
        return usageError("unknown country (use us or jp)", country);
    }
    if (yearCount == 0) {
        return usageError("missing year FROM", nullptr);
    }
    int from = 0;
    int to = 0;
    if (!parseYear(years[0], from)) {
        return usageError("year must be a number from 1 to 9999", years[0]);
    }
    to = from;
    if (yearCount == 2 && !parseYear(years[1], to)) {
        return usageError("year must be a number from 1 to 9999", years[1]);
    }
    if (from > to) {
        return usageError("year FROM comes after year TO", nullptr);
    }

    MonthWalk walk = walkToMonth(from, 1);
    while (walk.facts.year <= to && std::ferror(stdout) == 0) {
        for (int day = 1; day <= walk.facts.dayCount; ++day) {
            if (const char* name = namer(walk.facts, day)) {
                std::printf("%04d-%02d-%02d\t%s\n", walk.facts.year, walk.facts.month, day, name);
            }
        }
        walkMonthForward(walk);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("moonleaf-tool holidays: cannot write the output\n", stderr);
        return 1;
    }
    return 0;
}
