// The native benchmarks of the core (Google Benchmark, release build, in-memory registry): the
// refresh query's decision, the paint plan, the item's creation with a holiday file, the holiday
// rules over two centuries, the language-file reader and moonleaf-tool's iCalendar import of
// the calendars whose expansion once grew with instances times their days. The heap allocations of
// a paint after the first are counted by the global operator new of this program.
#include "allocation_count.h"
#include "bench_files.h"

#include "calendar/holidays.h"
#include "calendar/month_walk.h"
#include "item/layout.h"
#include "item/lifecycle.h"
#include "item/month_view.h"
#include "item/paint_plan.h"
#include "item/user_files.h"
#include "settings/holiday_choice.h"
#include "settings/registry.h"
#include "settings/registry_memory.h"
#include "tools/ics_import.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 640;
constexpr LocalDate kToday = {2009, 5, 5, 2}; // a Tuesday in the holidays of early May

// A folder standing in for Program Files, with the item's folder below it.
std::filesystem::path g_programFiles;
std::u16string g_programFilesPath;

void makeProgramFiles() {
    g_programFiles =
        std::filesystem::temp_directory_path() / ("moonleaf-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_programFiles / "Moonleaf");
    const std::string path = g_programFiles.string();
    g_programFilesPath.assign(path.begin(), path.end());
}

void writeItemFile(const char* name, const std::string& bytes) {
    std::ofstream(g_programFiles / "Moonleaf" / name, std::ios::binary) << bytes;
}

void storeText(const char16_t* name, const char16_t* text) {
    RegKey key;
    if (regCreateKey(kItemKeyPath, key) != RegStatus::Ok) {
        return;
    }
    uint32_t bytes = 0;
    while (text[bytes / 2] != u'\0') {
        bytes += 2;
    }
    regSetValue(key, name, kRegSz, text, bytes);
    regCloseKey(key);
}

// An item created over an empty registry on a 480 x 640 screen, showing from April 2009 the
// given number of months with the given holidays; the holiday file, when one is chosen, holds
// 1,000 words.
struct BenchItem {
    ItemState item;
    Settings settings;
    PaintInputs inputs;
};

void createBenchItem(BenchItem& b, int months, int32_t hdcountry) {
    memoryRegistryReset();
    b.item = ItemState{};
    b.settings = Settings{};
    refreshScreenFacts(b.item.layout, kScreenWidth, kScreenHeight);
    runItemCreation(b.item, b.settings, kScreenWidth, kScreenHeight, kToday);
    b.settings.nummondisp = months;
    b.settings.hdcountry = hdcountry;
    if (usesHolidayFile(hdcountry)) {
        writeItemFile("fete1.txt", holidayFileOfWords(1000));
        std::char_traits<char16_t>::copy(b.item.programFilesPath, g_programFilesPath.c_str(),
                                         g_programFilesPath.size() + 1);
        readUserFiles(b.item, b.settings);
    }
    const MonthWalk april = walkToMonth(2009, 4);
    b.item.view = {april.facts.year, april.facts.month, april.facts.firstWeekday, april.lastWeekday,
                   april.facts.dayCount};
    b.inputs.windowWidth = kScreenWidth;
    b.inputs.windowHeight = b.item.layout.itemHeight;
    b.inputs.today = kToday;
    b.inputs.todayTextColour = 0x000000;
    b.inputs.lineHeight = 16;
    b.inputs.charWidth = 6;
    b.inputs.texts = &b.item.texts;
}

// Registers one benchmark as a lambda of its state.
template <typename Body> benchmark::internal::Benchmark* add(const std::string& name, Body body) {
    return benchmark::RegisterBenchmark(name.c_str(), body);
}

void refreshQueryDecision(benchmark::State& state) {
    BenchItem b;
    createBenchItem(b, 3, HolidayCountryJapan);
    uint32_t cyp = 0;
    answerRefreshQuery(b.item, b.settings, &cyp, [] { return true; });
    for (auto _ : state) {
        benchmark::DoNotOptimize(answerRefreshQuery(b.item, b.settings, &cyp, [] { return true; }));
        benchmark::ClobberMemory();
    }
}

// The whole paint's core: the writes over the in-memory registry, then the plan. The plan keeps
// its record storage from paint to paint, as the painter's does.
void paintPlan(benchmark::State& state, int months, int32_t hdcountry) {
    BenchItem b;
    createBenchItem(b, months, hdcountry);
    PaintPlan plan;
    planPaint(plan, b.item, b.settings, b.inputs);
    constexpr int kCounted = 100;
    const uint64_t before = heapAllocations();
    for (int i = 0; i < kCounted; ++i) {
        planPaint(plan, b.item, b.settings, b.inputs);
    }
    const double allocations = static_cast<double>(heapAllocations() - before) / kCounted;
    // The registry calls of one paint with nothing changed, counted at the registry layer.
    g_registryOperations = RegistryOperationCounts{};
    planPaint(plan, b.item, b.settings, b.inputs);
    const RegistryOperationCounts calls = g_registryOperations;
    for (auto _ : state) {
        planPaint(plan, b.item, b.settings, b.inputs);
        benchmark::DoNotOptimize(plan.records.data());
        benchmark::ClobberMemory();
    }
    state.counters["records"] = static_cast<double>(plan.records.size());
    state.counters["allocs/paint"] = allocations;
    state.counters["key_opens/paint"] = static_cast<double>(calls.creates + calls.opens);
    state.counters["registry_calls/paint"] =
        static_cast<double>(calls.creates + calls.opens + calls.closes + calls.queries +
                            calls.sets + calls.deletes + calls.enumerations);
}

// The plan alone from what the writes left: no registry at all.
void planOnly(benchmark::State& state, int months, int32_t hdcountry) {
    BenchItem b;
    createBenchItem(b, months, hdcountry);
    PaintFacts facts;
    applyPaintWrites(facts, b.item, b.settings, b.inputs);
    PaintPlan plan;
    buildPaintPlan(plan, facts, b.item, b.settings, b.inputs);
    constexpr int kCounted = 100;
    const uint64_t before = heapAllocations();
    for (int i = 0; i < kCounted; ++i) {
        buildPaintPlan(plan, facts, b.item, b.settings, b.inputs);
    }
    const double allocations = static_cast<double>(heapAllocations() - before) / kCounted;
    for (auto _ : state) {
        buildPaintPlan(plan, facts, b.item, b.settings, b.inputs);
        benchmark::DoNotOptimize(plan.records.data());
        benchmark::ClobberMemory();
    }
    state.counters["records"] = static_cast<double>(plan.records.size());
    state.counters["allocs/paint"] = allocations;
}

// The creation steps with hdcountry on holiday file 1: the settings loaded, the month view and
// the estimate, then the store rebuilt from the file (every month key of 1900-2200 deleted, then
// each date stored). The registry holds what the creation before left, as at a host's restart.
void creation(benchmark::State& state, int words) {
    memoryRegistryReset();
    storeText(u"hdcountry", u"4");
    writeItemFile("fete1.txt", holidayFileOfWords(words));
    for (auto _ : state) {
        state.PauseTiming();
        BenchItem b;
        state.ResumeTiming();
        runItemCreation(b.item, b.settings, kScreenWidth, kScreenHeight, kToday);
        std::char_traits<char16_t>::copy(b.item.programFilesPath, g_programFilesPath.c_str(),
                                         g_programFilesPath.size() + 1);
        readUserFiles(b.item, b.settings);
        benchmark::DoNotOptimize(b.item.holidays.mask);
    }
    state.counters["month_keys"] = static_cast<double>(
        memorySubkeys(std::u16string(kItemKeyPath) + u"\\customholiday1").size());
}

int daysOfCenturies() {
    int days = 0;
    for (MonthWalk walk = walkToMonth(1900, 1); walk.facts.year <= 2100; walkMonthForward(walk)) {
        days += walk.facts.dayCount;
    }
    return days;
}

void holidayRules(benchmark::State& state, bool (*lookup)(const MonthFacts&, int)) {
    int holidays = 0;
    for (auto _ : state) {
        holidays = 0;
        for (MonthWalk walk = walkToMonth(1900, 1); walk.facts.year <= 2100;
             walkMonthForward(walk)) {
            for (int day = 1; day <= walk.facts.dayCount; ++day) {
                holidays += lookup(walk.facts, day) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(holidays);
    }
    state.counters["holidays"] = holidays;
}

void languageFile(benchmark::State& state) {
    UiTexts texts;
    for (auto _ : state) {
        loadLanguageFile(texts, g_programFilesPath.c_str());
        benchmark::DoNotOptimize(texts.monthNames[0][0]);
        benchmark::ClobberMemory();
    }
}

int lineCount(const std::string& text);

// A calendar of one all-day event of the given lines (DTSTART and the rest).
std::string oneEventCalendar(const std::string& lines) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Calendar//EN\r\n"
           "BEGIN:VEVENT\r\nUID:bench\r\nDTSTAMP:20240101T000000Z\r\n" +
           lines + "SUMMARY:Bench\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// A daily rule of 10,000 days from 2000 with every other day taken away by an EXDATE.
std::string exdateCalendar() {
    std::string lines = "DTSTART;VALUE=DATE:20000101\r\nRRULE:FREQ=DAILY;COUNT=10000\r\n";
    for (int64_t day = dayNumberOf(2000, 1, 2), n = 0; n < 5000; day += 2, ++n) {
        const CalendarDate d = dateOfDayNumber(day);
        char line[40];
        std::snprintf(line, sizeof line, "EXDATE;VALUE=DATE:%04d%02d%02d\r\n", d.year, d.month,
                      d.day);
        lines += line;
    }
    return oneEventCalendar(lines);
}

void importCalendar(benchmark::State& state, const std::string& calendar, const char* to) {
    static FILE* const messages = std::fopen("/dev/null", "w");
    CalendarImportRequest request;
    request.path = "bench.ics";
    request.toText = to;
    request.to = to != nullptr ? std::atoi(to) : 9999;
    std::string text;
    int status = 0;
    for (auto _ : state) {
        text.clear();
        status = importCalendarText(calendar, request, text, messages);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["days"] = static_cast<double>(lineCount(text) - 5);
    state.counters["status"] = status;
}

int lineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

struct Country {
    const char* name;
    int32_t hdcountry;
};
constexpr Country kCountries[] = {
    {"us", HolidayCountryUnitedStates},
    {"jp", HolidayCountryJapan},
    {"file_1000_words", HolidayCountryFile1},
};

} // namespace

int main(int argc, char** argv) {
    makeProgramFiles();
    const std::string language = fullLanguageFile();
    writeItemFile("lang.txt", language);

    add("refresh_query_decision/queries:1", refreshQueryDecision);
    for (int months = 1; months <= 3; ++months) {
        for (const Country& country : kCountries) {
            const std::string size = "/months:" + std::to_string(months) + "/" + country.name;
            add("paint_writes_and_plan" + size, [months, country](benchmark::State& state) {
                paintPlan(state, months, country.hdcountry);
            });
        }
    }
    for (const Country& country : kCountries) {
        add(std::string("paint_plan_only/months:3/") + country.name,
            [country](benchmark::State& state) { planOnly(state, 3, country.hdcountry); });
    }
    for (int words : {100, 1000, 10000}) {
        add("creation/holiday_file_words:" + std::to_string(words), [words](
                                                                        benchmark::State& state) {
            creation(state, words);
        })->Unit(benchmark::kMillisecond);
    }
    const std::string days = "/days:" + std::to_string(daysOfCenturies()) + "_1900-2100";
    add("holiday_rules/us" + days, [](benchmark::State& state) {
        holidayRules(state, lookupUsHoliday);
    })->Unit(benchmark::kMillisecond);
    add("holiday_rules/jp" + days, [](benchmark::State& state) {
        holidayRules(state, lookupJapanHoliday);
    })->Unit(benchmark::kMillisecond);
    add("load_language_file/lines:" + std::to_string(lineCount(language)), languageFile);
    struct CalendarCase {
        const char* name;
        std::string calendar;
        const char* to;
    };
    static const CalendarCase kCalendars[] = {
        {"import_ics/typo_year_0002_yearly_to_2030",
         oneEventCalendar("DTSTART;VALUE=DATE:00020625\r\nDTEND;VALUE=DATE:20020626\r\n"
                          "RRULE:FREQ=YEARLY\r\n"),
         "2030"},
        {"import_ics/100_year_event_daily_count_20000",
         oneEventCalendar("DTSTART;VALUE=DATE:19000101\r\nDTEND;VALUE=DATE:20000101\r\n"
                          "RRULE:FREQ=DAILY;COUNT=20000\r\n"),
         nullptr},
        {"import_ics/daily_10000_days_exdates_5000", exdateCalendar(), nullptr},
    };
    for (const CalendarCase& c : kCalendars) {
        add(c.name, [&c](benchmark::State& state) {
            importCalendar(state, c.calendar, c.to);
        })->Unit(benchmark::kMillisecond);
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    memoryRegistryReset();
    std::filesystem::remove_all(g_programFiles);
    return 0;
}
