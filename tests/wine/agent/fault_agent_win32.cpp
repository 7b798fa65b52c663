// The fault agent: a test-only library that a Wine test puts into a program it starts (the
// program's own binary, unchanged), as the program's own code starts. At its attach it
// replaces the program's imports of the failable calls with the counting wrappers of
// fault_injection.h and arms the call numbered in MOONLEAF_FAULT_AT (none when it is absent or
// 0); when the process ends it writes its record to the file named in MOONLEAF_FAULT_RECORD, for
// the test to read once the program has gone:
//   calls N / failed 0|1 / objects N / menus N / keys N / files N / boxes N / dialogs N
// one "name value" line each (objects and menus: those made and still alive at the end, keys and
// files: those opened and not closed), then one "call NAME" line per failable call, in order.
#include "fault_injection.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::wstring environmentText(const wchar_t* name) {
    wchar_t text[MAX_PATH] = L"";
    const DWORD length = GetEnvironmentVariableW(name, text, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(text, length) : std::wstring();
}

template <typename Handle, typename Alive>
int stillAlive(const std::vector<Handle>& handles, Alive alive) {
    int count = 0;
    for (Handle handle : handles) {
        count += alive(handle) ? 1 : 0;
    }
    return count;
}

void writeRecord(const std::wstring& path) {
    const FaultRecord& record = faultRecord();
    std::string text;
    const auto line = [&text](const char* name, long long value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s %lld\n", name, value);
        text += buffer;
    };
    line("calls", static_cast<long long>(record.calls.size()));
    line("failed", record.failed ? 1 : 0);
    line("objects",
         stillAlive(record.gdiObjects, [](HGDIOBJ object) { return GetObjectType(object) != 0; }));
    line("menus", stillAlive(record.menus, [](HMENU menu) { return IsMenu(menu) != FALSE; }));
    line("keys", record.keysOpen);
    line("files", record.filesOpen);
    line("boxes", record.messageBoxes);
    line("dialogs", record.dialogs);
    for (FaultCall call : record.calls) {
        text += "call ";
        text += faultCallName(call);
        text += '\n';
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH: {
        const std::wstring failing = environmentText(L"MOONLEAF_FAULT_AT");
        patchLibraryImports(GetModuleHandleW(nullptr));
        armFault(failing.empty() ? 0 : std::wcstoul(failing.c_str(), nullptr, 10));
        return TRUE;
    }
    case DLL_PROCESS_DETACH: {
        const std::wstring path = environmentText(L"MOONLEAF_FAULT_RECORD");
        if (!path.empty()) {
            writeRecord(path);
        }
        return TRUE;
    }
    default:
        return TRUE;
    }
}
