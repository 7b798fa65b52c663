// labelsmith's path start -> rename -> OK with every failable call of the program failing in turn.
// The shipped labelsmith.exe is started as the item starts it (its launch code as the command
// line), suspended, and the fault agent (tests/wine/agent) is put into it as the program's own
// code starts: its wWinMain (found by the symbol table of its file) becomes a jump to itself, the
// program runs until its main thread sits there (the loader and the runtime's start are done),
// is suspended, a thread started in it loads the agent, whose attach patches the program's
// imports with the counting wrappers of fault_injection.h, and wWinMain gets its bytes back. The
// runtime's own start (its copies of the command line, its static objects) is the desktop
// runtime's, not the program's, and is not swept. The path runs once with nothing failing to
// count its calls, then once per call with that call failing, then once more with nothing
// failing.
//
// Every run must show: the program ends by itself with exit code 0 when its menu bar's OK closes
// it (no crash code; a program that does not end within the patience is killed and fails the
// run); no message box (labelsmith has none: its one error text is painted in its window); every
// menu and GDI object it made gone and every registry key and file it opened closed when it
// ends; the item key as before the run, or as the clean run's rename left it (the renamed
// category's name and nothing else): a rename that could not be saved leaves the old name and
// is told not at all, and no other name, empty or partial, is ever written.
#include "labelsmith/launch_code.h"
#include "labelsmith/layout.h"
#include "resources/labelsmith_ids.h"
#include "settings/value_table.h"
#include "wine_support.h"

#include <gtest/gtest.h>

#include <winternl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* kRenameCaptions[] = {L"Rename", L"変更"};
constexpr int kRenamedCategory = 2;
constexpr wchar_t kNewName[] = L"Dentist";

// The user's key: English, one month, categories 1, 2 and 4 named (the 4th with an ampersand),
// the others never named.
void storeUsersKey() {
    deleteItemKey();
    ASSERT_TRUE(writeItemText(L"uilang", L"1"));
    ASSERT_TRUE(writeItemText(L"nummondisp", L"1"));
    const std::pair<int, const wchar_t*> names[] = {{1, L"Birthdays"}, {2, L"Gym"}, {4, L"R&D"}};
    for (const auto& [category, name] : names) {
        const std::wstring value = L"cday" + std::to_wstring(category) + L"name";
        ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE,
                                  reinterpret_cast<const wchar_t*>(kCategoryKeyPaths[category - 1]),
                                  value.c_str(), REG_SZ, name,
                                  static_cast<DWORD>((std::wcslen(name) + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
}

// What the agent recorded in the program, as it wrote it when the process ended.
struct AgentRecord {
    bool written = false;
    long calls = -1, failed = -1, objects = -1, menus = -1, keys = -1, files = -1, boxes = -1;
    std::vector<std::string> callNames; // in order
};

AgentRecord readAgentRecord(const std::wstring& path) {
    AgentRecord record;
    const std::pair<const char*, long AgentRecord::*> figures[] = {
        {"calls ", &AgentRecord::calls},     {"failed ", &AgentRecord::failed},
        {"objects ", &AgentRecord::objects}, {"menus ", &AgentRecord::menus},
        {"keys ", &AgentRecord::keys},       {"files ", &AgentRecord::files},
        {"boxes ", &AgentRecord::boxes},
    };
    for (const std::string& line : splitLines(readTextFile(path))) {
        record.written = true;
        if (line.rfind("call ", 0) == 0) {
            record.callNames.push_back(line.substr(5));
            continue;
        }
        for (const auto& [name, figure] : figures) {
            if (line.rfind(name, 0) == 0) {
                record.*figure = std::atol(line.c_str() + std::strlen(name));
            }
        }
    }
    return record;
}

// Memory of another process.
bool readRemote(HANDLE process, const BYTE* at, void* into, SIZE_T size) {
    SIZE_T read = 0;
    return ReadProcessMemory(process, at, into, size, &read) && read == size;
}

bool writeRemoteCode(HANDLE process, BYTE* at, const void* bytes, SIZE_T size) {
    DWORD was = 0;
    if (!VirtualProtectEx(process, at, size, PAGE_EXECUTE_READWRITE, &was)) {
        return false;
    }
    SIZE_T written = 0;
    const bool ok = WriteProcessMemory(process, at, bytes, size, &written) && written == size;
    VirtualProtectEx(process, at, size, was, &was);
    FlushInstructionCache(process, at, size);
    return ok;
}

// Where the started program's image lies, from its process block.
BYTE* imageBaseOf(HANDLE process) {
    using Query = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    PEB peb{};
    if (query == nullptr ||
        query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0 ||
        !readRemote(process, reinterpret_cast<const BYTE*>(basic.PebBaseAddress), &peb,
                    sizeof peb)) {
        return nullptr;
    }
    return static_cast<BYTE*>(peb.Reserved3[1]); // the image base address
}

// Where the program's wWinMain lies once loaded at image: from the symbol table of its file (the
// build keeps one), the section's place and the symbol's offset in it. Null when it has none.
BYTE* winMainOf(const std::wstring& program, BYTE* image) {
    const std::string file = readTextFile(program);
    const auto at = [&file](std::size_t offset, std::size_t size) {
        return offset + size <= file.size() ? file.data() + offset : nullptr;
    };
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(at(0, sizeof(IMAGE_DOS_HEADER)));
    const auto* nt =
        dos != nullptr
            ? reinterpret_cast<const IMAGE_NT_HEADERS*>(at(dos->e_lfanew, sizeof(IMAGE_NT_HEADERS)))
            : nullptr;
    if (image == nullptr || nt == nullptr || nt->FileHeader.PointerToSymbolTable == 0) {
        return nullptr;
    }
    const IMAGE_FILE_HEADER& header = nt->FileHeader;
    const std::size_t sections =
        dos->e_lfanew + offsetof(IMAGE_NT_HEADERS, OptionalHeader) + header.SizeOfOptionalHeader;
    const std::size_t strings =
        header.PointerToSymbolTable + std::size_t{header.NumberOfSymbols} * IMAGE_SIZEOF_SYMBOL;
    for (DWORD i = 0; i < header.NumberOfSymbols; ++i) {
        const auto* symbol = reinterpret_cast<const IMAGE_SYMBOL*>(
            at(header.PointerToSymbolTable + std::size_t{i} * IMAGE_SIZEOF_SYMBOL,
               IMAGE_SIZEOF_SYMBOL));
        if (symbol == nullptr) {
            return nullptr;
        }
        std::string name;
        if (symbol->N.Name.Short != 0) {
            name.assign(reinterpret_cast<const char*>(symbol->N.ShortName),
                        strnlen(reinterpret_cast<const char*>(symbol->N.ShortName), 8));
        } else if (const char* text = at(strings + symbol->N.Name.Long, 1)) {
            name = text;
        }
        const auto* section = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
            at(sections + (symbol->SectionNumber - 1) * sizeof(IMAGE_SECTION_HEADER),
               sizeof(IMAGE_SECTION_HEADER)));
        if ((name == "_wWinMain@16" || name == "wWinMain") && symbol->SectionNumber > 0 &&
            section != nullptr) {
            return image + section->VirtualAddress + symbol->Value;
        }
        i += symbol->NumberOfAuxSymbols;
    }
    return nullptr;
}

// Whether the suspended thread stands at the address; it is left suspended when it does.
bool suspendedAt(HANDLE thread, const BYTE* at) {
    SuspendThread(thread);
    CONTEXT context{};
    context.ContextFlags = CONTEXT_CONTROL;
    if (GetThreadContext(thread, &context)) {
#ifdef _WIN64
        const DWORD64 instruction = context.Rip;
#else
        const DWORD instruction = context.Eip;
#endif
        if (instruction == reinterpret_cast<UINT_PTR>(at)) {
            return true;
        }
    }
    ResumeThread(thread);
    return false;
}

// Loads the agent into the suspended program as its own code starts (its runtime has started
// and calls wWinMain) and lets it go on.
bool putAgentInto(const PROCESS_INFORMATION& process, const std::wstring& program) {
    BYTE* entry = winMainOf(program, imageBaseOf(process.hProcess));
    BYTE saved[2] = {};
    constexpr BYTE kJumpToItself[2] = {0xEB, 0xFE};
    if (entry == nullptr || !readRemote(process.hProcess, entry, saved, sizeof saved) ||
        !writeRemoteCode(process.hProcess, entry, kJumpToItself, sizeof kJumpToItself)) {
        return false;
    }
    ResumeThread(process.hThread);
    bool there = false;
    for (DWORD waited = 0; !there && waited < kPatienceMs; waited += 5) {
        there = suspendedAt(process.hThread, entry);
        if (!there) {
            Sleep(5);
        }
    }
    if (!there) {
        return false;
    }
    const std::wstring agent = besideTests(L"fault_agent.dll");
    const SIZE_T bytes = (agent.size() + 1) * sizeof(wchar_t);
    void* remotePath =
        VirtualAllocEx(process.hProcess, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    SIZE_T written = 0;
    HANDLE loader = nullptr;
    // The system libraries lie at the same addresses in every process of the prefix.
    const auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
    if (remotePath != nullptr &&
        WriteProcessMemory(process.hProcess, remotePath, agent.c_str(), bytes, &written)) {
        loader =
            CreateRemoteThread(process.hProcess, nullptr, 0, loadLibrary, remotePath, 0, nullptr);
    }
    DWORD loaded = 0;
    if (loader != nullptr) {
        WaitForSingleObject(loader, kPatienceMs);
        GetExitCodeThread(loader, &loaded);
        CloseHandle(loader);
    }
    if (remotePath != nullptr) {
        VirtualFreeEx(process.hProcess, remotePath, 0, MEM_RELEASE);
    }
    const bool restored = writeRemoteCode(process.hProcess, entry, saved, sizeof saved);
    ResumeThread(process.hThread);
    return loaded != 0 && restored;
}

struct SweepRun {
    int exitCode = -1;    // -1: it did not end by itself
    bool renamed = false; // the rename dialog opened and its OK was pressed
    AgentRecord record;
};

// The number of the last tap whose handling was reported: a tap's answer that comes only after
// its run gave up on it names its own tap, never a later one.
ULONG_PTR g_lastTapHandled = 0;

void CALLBACK tapHandled(HWND, UINT, ULONG_PTR tap, LRESULT) {
    g_lastTapHandled = tap;
}

// A tap on the renamed category's button, sent so that this thread learns when the program has
// handled it (its rename dialog, when one opened, closed again), without a guessed time.
struct Tap {
    ULONG_PTR number = 0;
    bool handled = false;
};
void sendTap(HWND window, Tap& tap) {
    static ULONG_PTR taps = 0;
    tap.number = ++taps;
    const LayoutMetrics& layout =
        layoutFor(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    const int x = layout.buttonLeft + 5;
    const int y = rowTop(layout, kRenamedCategory) + 5;
    SendMessageCallbackW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y), tapHandled,
                         tap.number);
}
bool tapHandledYet(Tap& tap) {
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); // takes the callback in
    tap.handled = tap.handled || g_lastTapHandled == tap.number;
    return tap.handled;
}

// labelsmith started as the item starts it, with call number failing of its failable calls
// failing (0: none), the renamed category's button tapped, the new name set and OK pressed where
// the rename dialog opened, then the program closed through its menu bar's OK.
SweepRun runPath(std::size_t failing) {
    SweepRun run;
    const std::wstring recordPath = ownFileBesideTests(L"fault_agent_record.txt");
    DeleteFileW(recordPath.c_str());
    SetEnvironmentVariableW(L"MOONLEAF_FAULT_AT", std::to_wstring(failing).c_str());
    SetEnvironmentVariableW(L"MOONLEAF_FAULT_RECORD", recordPath.c_str());
    const std::wstring program = besideTests(L"labelsmith.exe");
    std::wstring line = L"\"" + program + L"\" " + std::to_wstring(kLaunchCode);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                                        CREATE_SUSPENDED, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableW(L"MOONLEAF_FAULT_AT", nullptr);
    SetEnvironmentVariableW(L"MOONLEAF_FAULT_RECORD", nullptr);
    if (!started) {
        ADD_FAILURE() << "labelsmith.exe could not be started";
        return run;
    }
    if (!putAgentInto(process, program)) {
        ADD_FAILURE() << "the fault agent could not be put into labelsmith";
        TerminateProcess(process.hProcess, 1);
    }
    HWND window = nullptr;
    WaitForInputIdle(process.hProcess, kPatienceMs);
    waitFor(
        [&] {
            return (window = labelsmithWindowOf(process.dwProcessId)) != nullptr ||
                   WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
        },
        kPatienceMs);
    if (window != nullptr) {
        Tap tap;
        sendTap(window, tap);
        HWND dialog = nullptr;
        waitFor(
            [&] {
                dialog = nullptr;
                // English as the key says, or Japanese where the program could not read its
                // language.
                for (const wchar_t* caption : kRenameCaptions) {
                    dialog = dialog != nullptr ? dialog : FindWindowW(L"#32770", caption);
                }
                return (dialog != nullptr && IsWindowVisible(dialog)) || tapHandledYet(tap);
            },
            kPatienceMs);
        if (dialog != nullptr && !tap.handled) {
            SetDlgItemTextW(dialog, IDC_LABELSMITH_NAME, kNewName);
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_LABELSMITH_RENAME_OK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_LABELSMITH_RENAME_OK)));
            run.renamed = true;
        }
        EXPECT_TRUE(waitFor([&] { return tapHandledYet(tap); }, kPatienceMs))
            << "the tap was never handled";
        PostMessageW(window, WM_COMMAND, IDM_LABELSMITH_CLOSE, 0);
    }
    DWORD code = 0;
    if (WaitForSingleObject(process.hProcess, kPatienceMs) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(process.hProcess, &code)) {
        run.exitCode = static_cast<int>(code);
    } else {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, kPatienceMs);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.record = readAgentRecord(recordPath);
    DeleteFileW(recordPath.c_str());
    return run;
}

// What every run must show, whatever failed.
void expectSoundRun(const SweepRun& run, const StoredKey& before, const StoredKey& renamed) {
    EXPECT_EQ(run.exitCode, 0) << "labelsmith crashed or did not end";
    ASSERT_TRUE(run.record.written) << "the agent's record is missing";
    EXPECT_EQ(run.record.boxes, 0) << "a message box";
    EXPECT_EQ(run.record.objects, 0) << "GDI objects left";
    EXPECT_EQ(run.record.menus, 0) << "menus left";
    EXPECT_EQ(run.record.keys, 0) << "registry keys left open";
    EXPECT_EQ(run.record.files, 0) << "files left open";
    const StoredKey after = storedItemKey();
    EXPECT_TRUE(after == before || after == renamed)
        << "the key holds what neither the user's key nor the rename holds";
}

class LabelsmithFaultSweep : public ::testing::Test {
  protected:
    void TearDown() override { deleteItemKey(); }
};

TEST_F(LabelsmithFaultSweep, EveryFailingCallOfStartRenameOkLeavesTheNamesWholeAndNothingOpen) {
    const auto started = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(storeUsersKey());
    const StoredKey before = storedItemKey();
    const SweepRun clean = runPath(0);
    ASSERT_TRUE(clean.renamed);
    const StoredKey renamed = storedItemKey();
    {
        SCOPED_TRACE("clean");
        expectSoundRun(clean, before, renamed);
    }
    // The clean run renamed the category, and nothing else changed.
    StoredKey expected = before;
    KeyValue& name =
        expected[reinterpret_cast<const wchar_t*>(kCategoryKeyPaths[kRenamedCategory - 1]) +
                 (L"|cday" + std::to_wstring(kRenamedCategory) + L"name")];
    name.type = REG_SZ;
    name.bytes.assign(512, 0);
    for (std::size_t i = 0; i < std::wcslen(kNewName); ++i) {
        name.bytes[2 * i] = static_cast<BYTE>(kNewName[i] & 0xFF);
        name.bytes[2 * i + 1] = static_cast<BYTE>(kNewName[i] >> 8);
    }
    EXPECT_EQ(renamed == expected, true) << "the clean rename stored what was not typed";
    const std::vector<std::string>& calls = clean.record.callNames;
    ASSERT_FALSE(calls.empty());
    for (std::size_t n = 1; n <= calls.size(); ++n) {
        SCOPED_TRACE("call " + std::to_string(n) + " failing: " + calls[n - 1]);
        ASSERT_NO_FATAL_FAILURE(storeUsersKey());
        const SweepRun run = runPath(n);
        expectSoundRun(run, before, renamed);
        EXPECT_EQ(run.record.failed, 1) << "the armed call never came";
        const auto upTo = calls.begin() + static_cast<std::ptrdiff_t>(n);
        EXPECT_TRUE(run.record.callNames.size() >= n &&
                    std::equal(calls.begin(), upTo, run.record.callNames.begin()))
            << "the calls up to the failing one differ from the clean run's";
    }
    ASSERT_NO_FATAL_FAILURE(storeUsersKey());
    const SweepRun again = runPath(0);
    SCOPED_TRACE("clean again");
    expectSoundRun(again, before, renamed);
    EXPECT_TRUE(again.renamed);
    EXPECT_EQ(storedItemKey() == renamed, true) << "the clean path no longer renames";
    EXPECT_EQ(again.record.callNames, calls);
    std::map<std::string, int> byCall;
    for (const std::string& call : calls) {
        ++byCall[call];
    }
    for (const auto& [call, count] : byCall) {
        std::printf("fault sweep: labelsmith %-24s %4d failure points\n", call.c_str(), count);
    }
    const double seconds = secondsSince(started);
    std::printf("fault sweep: labelsmith %zu failure points in all, %zu runs, %.1f s\n",
                calls.size(), calls.size() + 2, seconds);
}

} // namespace
