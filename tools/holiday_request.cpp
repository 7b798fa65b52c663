#include "tools/holiday_request.h"

#include "calendar/holidays.h"
#include "calendar/month_walk.h"
#include "tools/tool_commands.h"

#include <cstring>
#include <strings.h>

namespace {

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

HolidayCommandLine usageError(const char* command, const char* what, const char* detail) {
    if (detail != nullptr) {
        std::fprintf(stderr, "moonleaf-tool %s: %s '%s'\n", command, what, detail);
    } else {
        std::fprintf(stderr, "moonleaf-tool %s: %s\n", command, what);
    }
    std::fprintf(stderr, "Try 'moonleaf-tool %s --help'.\n", command);
    return HolidayCommandLine::Error;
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

// The country code in either case: us, US, jp, JP (or Us, jP).
bool parseCountry(const char* text, LawCountry& country) {
    if (strcasecmp(text, "us") == 0) {
        country = LawCountry::UnitedStates;
        return true;
    }
    if (strcasecmp(text, "jp") == 0) {
        country = LawCountry::Japan;
        return true;
    }
    return false;
}

bool parseLaw(const char* text, HolidayLaw& law) {
    if (std::strcmp(text, "2007") == 0) {
        law = HolidayLaw::Rules2007;
        return true;
    }
    if (std::strcmp(text, "current") == 0) {
        law = HolidayLaw::Current;
        return true;
    }
    return false;
}

// An option that takes a value, as "--name VALUE" or "--name=VALUE".
struct ValueOption {
    const char* name;
    const char* value = nullptr;
};

// 1 when arg is the option (its value taken, i advanced past it), 0 when it is another, -1 when
// its value is missing.
int takeOptionValue(ValueOption& option, int argc, char** argv, int& i) {
    const char* arg = argv[i];
    const size_t length = std::strlen(option.name);
    if (std::strcmp(arg, option.name) == 0) {
        if (i + 1 >= argc) {
            return -1;
        }
        option.value = argv[++i];
        return 1;
    }
    if (std::strncmp(arg, option.name, length) == 0 && arg[length] == '=') {
        option.value = arg + length + 1;
        return 1;
    }
    return 0;
}

const char* countryCode(LawCountry country) {
    return country == LawCountry::Japan ? "jp" : "us";
}

} // namespace

HolidayCommandLine readHolidayCommandLine(const char* command, bool takesLaw, HolidayLaw law,
                                          int argc, char** argv, HolidayRequest& request) {
    ValueOption options[] = {{"--country"}, {"--law"}};
    const int optionCount = takesLaw ? 2 : 1;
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
                return HolidayCommandLine::Help;
            }
            if (isVersionOption(arg)) {
                return HolidayCommandLine::Version;
            }
            bool known = false;
            for (int o = 0; o < optionCount && !known; ++o) {
                const char* before = options[o].value;
                const int taken = takeOptionValue(options[o], argc, argv, i);
                if (taken < 0) {
                    char what[64];
                    std::snprintf(what, sizeof what, "option '%s' needs a value", options[o].name);
                    return usageError(command, what, nullptr);
                }
                if (taken > 0 && before != nullptr) {
                    char what[64];
                    std::snprintf(what, sizeof what, "option '%s' given more than once",
                                  options[o].name);
                    return usageError(command, what, nullptr);
                }
                known = taken > 0;
            }
            if (!known) {
                return usageError(command, "unknown option", arg);
            }
            continue;
        }
        if (yearCount == 2) {
            return usageError(command, "unexpected argument", arg);
        }
        years[yearCount++] = arg;
    }

    const char* country = options[0].value;
    if (country == nullptr) {
        return usageError(command, "missing option '--country us|jp'", nullptr);
    }
    if (!parseCountry(country, request.country)) {
        return usageError(command, "unknown country (use us or jp)", country);
    }
    request.law = law;
    if (options[1].value != nullptr && !parseLaw(options[1].value, request.law)) {
        return usageError(command, "unknown law (use 2007 or current)", options[1].value);
    }
    if (yearCount == 0) {
        return usageError(command, "missing year FROM", nullptr);
    }
    if (!parseYear(years[0], request.from)) {
        return usageError(command, "year must be a number from 1 to 9999", years[0]);
    }
    request.to = request.from;
    if (yearCount == 2 && !parseYear(years[1], request.to)) {
        return usageError(command, "year must be a number from 1 to 9999", years[1]);
    }
    if (request.from > request.to) {
        return usageError(command, "year FROM comes after year TO", nullptr);
    }
    if (request.law == HolidayLaw::Current) {
        const LawYears known = currentLawYears(request.country);
        if (request.from < known.first || request.to > known.last) {
            char what[96];
            std::snprintf(what, sizeof what,
                          "the current-law holidays of %s are known for the years %d to %d only",
                          countryCode(request.country), known.first, known.last);
            return usageError(command, what, nullptr);
        }
    }
    return HolidayCommandLine::Request;
}

int answerWithoutRequest(HolidayCommandLine line, void (*printUsage)(std::FILE*)) {
    switch (line) {
    case HolidayCommandLine::Help:
        printUsage(stdout);
        return 0;
    case HolidayCommandLine::Version:
        std::printf("%s\n", kToolVersion);
        return 0;
    case HolidayCommandLine::Error:
        return kUsageError;
    case HolidayCommandLine::Request:
        break;
    }
    return -1;
}

void forEachHoliday(const HolidayRequest& request, HolidayVisitor visit, void* context) {
    MonthWalk walk = walkToMonth(request.from, 1);
    for (; walk.facts.year <= request.to; walkMonthForward(walk)) {
        for (int day = 1; day <= walk.facts.dayCount; ++day) {
            DayHolidays holidays;
            if (request.law == HolidayLaw::Current) {
                holidays = currentLawHolidays(request.country, walk.facts, day);
            } else if (const char* name = request.country == LawCountry::Japan
                                              ? japanHolidayName(walk.facts, day)
                                              : usHolidayName(walk.facts, day)) {
                holidays.names[holidays.count++] = name;
            }
            if (holidays.count > 0 &&
                !visit(context, walk.facts.year, walk.facts.month, day, holidays)) {
                return;
            }
        }
    }
}

std::string holidayNamesText(const DayHolidays& holidays) {
    std::string text;
    for (int i = 0; i < holidays.count; ++i) {
        text += i > 0 ? " and " : "";
        text += holidays.names[i];
    }
    return text;
}

int finishOutput(const char* command, std::FILE* out) {
    if (std::fflush(out) != 0 || std::ferror(out) != 0) {
        std::fprintf(stderr, "moonleaf-tool %s: cannot write the output\n", command);
        return 1;
    }
    return 0;
}
