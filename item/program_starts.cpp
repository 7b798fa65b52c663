#include "item/program_starts.h"

#include "calendar/bounded_text.h"
#include "labelsmith/launch_code.h"

#include <cstddef>
#include <initializer_list>

namespace {

// Month below 10 / day below 10, in the order: both, month only, day only, neither.
constexpr const char16_t* kCalendarPatterns[] = {
    u"calendar -vd -d%d0%d0%d",
    u"calendar -vd -d%d0%d%d",
    u"calendar -vd -d%d%d0%d",
    u"calendar -vd -d%d%d%d",
};
constexpr const char16_t* kSpacedPatterns[] = {
    u"-d %d 0%d 0%d",
    u"-d %d 0%d %d",
    u"-d %d %d 0%d",
    u"-d %d %d %d",
};

// A pattern filled into its buffer, or an empty buffer and false when it does not fit: a start
// is refused rather than cut into another path or command line.
bool fillPattern(char16_t* out, std::size_t capacity, const char16_t* pattern,
                 const char16_t* folder, std::initializer_list<int32_t> numbers) {
    if (!formatText(out, capacity, pattern, {folder}, numbers)) {
        out[0] = u'\0';
        return false;
    }
    return true;
}

// Length of the folder text, or -1 when it has no terminating null within its buffer.
int folderLength(const char16_t (&path)[kProgramFilesCapacity]) {
    for (int i = 0; i < kProgramFilesCapacity; ++i) {
        if (path[i] == u'\0') {
            return i;
        }
    }
    return -1;
}

bool fillPath(char16_t (&file)[kStartFileCapacity], const char16_t* pattern,
              const char16_t (&programFilesPath)[kProgramFilesCapacity]) {
    int length = folderLength(programFilesPath);
    if (length < 0) {
        file[0] = u'\0';
        return false;
    }
    return fillPattern(file, kStartFileCapacity, pattern, programFilesPath, {});
}

const SchedulerProgram* findScheduler(int32_t scheduler) {
    for (const SchedulerProgram& program : kSchedulerPrograms) {
        if (program.scheduler == scheduler) {
            return &program;
        }
    }
    return nullptr;
}

} // namespace

bool formatSchedulerParameters(char16_t (&parameters)[kStartParametersCapacity],
                               ParameterFamily family, int32_t year, int32_t month, int32_t day) {
    int pattern = (month >= 10 ? 2 : 0) + (day >= 10 ? 1 : 0);
    const char16_t* text =
        family == ParameterFamily::Spaced ? kSpacedPatterns[pattern] : kCalendarPatterns[pattern];
    return fillPattern(parameters, kStartParametersCapacity, text, nullptr, {year, month, day});
}

bool prepareSchedulerStart(ProgramStart& start,
                           const char16_t (&programFilesPath)[kProgramFilesCapacity],
                           int32_t scheduler, int32_t year, int32_t month, int32_t day,
                           PresenceTest present) {
    start.file[0] = u'\0';
    start.parameters[0] = u'\0';
    const SchedulerProgram* program = findScheduler(scheduler);
    if (program == nullptr) {
        return false; // no file for this value: nothing can be started
    }
    bool found = fillPath(start.file, program->file, programFilesPath) &&
                 (!program->presenceTest || present(start.file));
    if (!found && program->fallbackFile != nullptr) {
        found =
            fillPath(start.file, program->fallbackFile, programFilesPath) && present(start.file);
    }
    if (!found) {
        start.file[0] = u'\0';
        return false;
    }
    return formatSchedulerParameters(start.parameters, program->family, year, month, day);
}

bool prepareLabelsmithStart(ProgramStart& start,
                            const char16_t (&programFilesPath)[kProgramFilesCapacity]) {
    start.parameters[0] = u'\0';
    if (!fillPath(start.file, kLabelsmithFile, programFilesPath)) {
        return false;
    }
    return fillPattern(start.parameters, kStartParametersCapacity, kLabelsmithParameters, nullptr,
                       {kLaunchCode});
}
