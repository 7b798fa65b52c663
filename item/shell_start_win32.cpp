// The shell side of the program starts: the presence test and ShellExecuteEx.
#include "item/shell_start_win32.h"

#include "item/item_win32.h"
#include "item/program_starts.h"

#include <shellapi.h>

#include <cstdio>

namespace {

// The one start record's buffers, reused for every start.
ProgramStart g_start;

const wchar_t* wide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}

bool fileCanBeRead(const char16_t* path) {
    FILE* file = _wfopen(wide(path), L"rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

void launch(const ProgramStart& start) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // A program that cannot be started is not reported: without this flag the shell would show
    // its own error box.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = nullptr;
    info.lpVerb = nullptr;
    info.lpFile = wide(start.file);
    info.lpParameters = wide(start.parameters);
    info.lpDirectory = nullptr;
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&info);
}

} // namespace

void startScheduler(int32_t year, int32_t month, int32_t day) {
    if (prepareSchedulerStart(g_start, g_item.programFilesPath, g_settings.yoteihyotype, year,
                              month, day, fileCanBeRead)) {
        launch(g_start);
    }
}

void startLabelsmith() {
    if (prepareLabelsmithStart(g_start, g_item.programFilesPath)) {
        launch(g_start);
    }
}
