// The files and parameter strings with which the item starts the linked scheduler and
// labelsmith.
#pragma once

#include "item/item_state.h"

#include <cstdint>

constexpr int kStartFileCapacity = 258;       // 257 characters and the terminating null
constexpr int kStartParametersCapacity = 126; // 125 characters and the terminating null

// What one start hands to the shell. The buffers are bounds: a path that does not fit is
// refused, never shortened into another path.
struct ProgramStart {
    char16_t file[kStartFileCapacity] = {};
    char16_t parameters[kStartParametersCapacity] = {};
};

enum class ParameterFamily {
    Calendar, // calendar -vd -dYYYYMMDD
    Spaced,   // -d YYYY MM DD
};

// One LinkedScheduler: the file started ("%s" is the Program Files folder), the file tried when
// the first one is absent (or null), whether the file must be present, and its parameters.
struct SchedulerProgram {
    int32_t scheduler;
    const char16_t* file;
    const char16_t* fallbackFile;
    bool presenceTest;
    ParameterFamily family;
};

inline constexpr SchedulerProgram kSchedulerPrograms[] = {
    {1, u"poutlook.exe", nullptr, false, ParameterFamily::Calendar},
    {2, u"%s\\OffisnailDate\\OffisnailDate.exe", u"%s\\OffisnailDate\\OffisnailDate6.exe", true,
     ParameterFamily::Calendar},
    {3, u"%s\\Offisnail\\Date+\\OffisnailDate+.exe", nullptr, true, ParameterFamily::Calendar},
    {4, u"%s\\SaiSuke2007\\Saisuke.exe", nullptr, true, ParameterFamily::Spaced},
};

inline constexpr const char16_t* kLabelsmithFile = u"%s\\Moonleaf\\labelsmith.exe";
inline constexpr const char16_t* kLabelsmithParameters = u"%d";

// Whether a file can be opened for reading (it is closed again at once).
using PresenceTest = bool (*)(const char16_t* path);

// Fills parameters with the family's pattern for the date: month and day always take two digits.
bool formatSchedulerParameters(char16_t (&parameters)[kStartParametersCapacity],
                               ParameterFamily family, int32_t year, int32_t month, int32_t day);

// Fills start for opening the scheduler `scheduler` (yoteihyotype) on the date. False when
// nothing is to be started: a scheduler of another maker that is not installed, a scheduler
// value outside 1 to 4, or a path that does not fit its buffer.
bool prepareSchedulerStart(ProgramStart& start,
                           const char16_t (&programFilesPath)[kProgramFilesCapacity],
                           int32_t scheduler, int32_t year, int32_t month, int32_t day,
                           PresenceTest present);

// Fills start for labelsmith with the launch code; there is no presence test. False only when
// the path does not fit its buffer.
bool prepareLabelsmithStart(ProgramStart& start,
                            const char16_t (&programFilesPath)[kProgramFilesCapacity]);
