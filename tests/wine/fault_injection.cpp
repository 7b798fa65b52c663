#include "fault_injection.h"

#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

struct Injection {
    FaultRecord record;
    std::size_t failing = 0;
    UINT menuPick = 0;
    COLORREF colourPick = 0;
    bool counting = false;        // inside failsNow, whose record may itself allocate
    bool runtimeStarting = false; // inside the library's entry at attach
};
Injection g_injection;

// Counts a failable call; true when it is the armed one. A call made while a call is being
// counted (the record's own allocation, where the test program's imports are patched) is
// neither counted nor failed.
bool failsNow(FaultCall call) {
    if (g_injection.counting ||
        (g_injection.runtimeStarting && call == FaultCall::HeapAllocation)) {
        return false;
    }
    FaultRecord& record = g_injection.record;
    g_injection.counting = true;
    record.calls.push_back(call);
    g_injection.counting = false;
    if (g_injection.failing != 0 && record.calls.size() == g_injection.failing) {
        record.failed = true;
        return true;
    }
    return false;
}

// The platform's functions, as the library's import table held them before the patch.
struct Originals {
    decltype(&RegCreateKeyExW) regCreateKeyEx = nullptr;
    decltype(&RegOpenKeyExW) regOpenKeyEx = nullptr;
    decltype(&RegQueryValueExW) regQueryValueEx = nullptr;
    decltype(&RegSetValueExW) regSetValueEx = nullptr;
    decltype(&RegDeleteValueW) regDeleteValue = nullptr;
    decltype(&RegDeleteKeyW) regDeleteKey = nullptr;
    decltype(&RegEnumKeyExW) regEnumKeyEx = nullptr;
    decltype(&RegCloseKey) regCloseKey = nullptr;
    decltype(&CreateFontIndirectW) createFontIndirect = nullptr;
    decltype(&CreatePen) createPen = nullptr;
    decltype(&CreateSolidBrush) createSolidBrush = nullptr;
    decltype(&SelectObject) selectObject = nullptr;
    decltype(&LoadImageW) loadImage = nullptr;
    decltype(&LoadIconW) loadIcon = nullptr;
    decltype(&CreatePopupMenu) createPopupMenu = nullptr;
    decltype(&CreateMenu) createMenu = nullptr;
    decltype(&LoadMenuW) loadMenu = nullptr;
    decltype(&AppendMenuW) appendMenu = nullptr;
    decltype(&TrackPopupMenuEx) trackPopupMenuEx = nullptr;
    decltype(&DialogBoxIndirectParamW) dialogBoxIndirectParam = nullptr;
    decltype(&DialogBoxParamW) dialogBoxParam = nullptr;
    decltype(&ChooseColorW) chooseColour = nullptr;
    decltype(&MessageBoxW) messageBox = nullptr;
    decltype(&_wfopen) wfopen = nullptr;
    decltype(&fread) freadFunction = nullptr;
    decltype(&fclose) fcloseFunction = nullptr;
    decltype(&ShellExecuteExW) shellExecuteEx = nullptr;
    decltype(&SHGetSpecialFolderLocation) specialFolderLocation = nullptr;
    decltype(&OpenEventW) openEvent = nullptr;
    decltype(&malloc) mallocFunction = nullptr;
    decltype(&GetLocalTime) getLocalTime = nullptr;
};
Originals g_real;

// The library's clock while a sweep fixes it (fixLibraryClock).
struct FixedClock {
    bool fixed = false;
    SYSTEMTIME time{};
};
FixedClock g_clock;

LONG WINAPI faultRegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass,
                                DWORD options, REGSAM access, const LPSECURITY_ATTRIBUTES security,
                                PHKEY result, LPDWORD disposition) {
    if (failsNow(FaultCall::KeyCreate)) {
        return ERROR_OUTOFMEMORY;
    }
    const LONG status = g_real.regCreateKeyEx(key, subKey, reserved, keyClass, options, access,
                                              security, result, disposition);
    g_injection.record.keysOpen += status == ERROR_SUCCESS ? 1 : 0;
    return status;
}

LONG WINAPI faultRegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access,
                              PHKEY result) {
    if (failsNow(FaultCall::KeyOpen)) {
        return ERROR_OUTOFMEMORY;
    }
    const LONG status = g_real.regOpenKeyEx(key, subKey, options, access, result);
    g_injection.record.keysOpen += status == ERROR_SUCCESS ? 1 : 0;
    return status;
}

LONG WINAPI faultRegQueryValueEx(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type,
                                 LPBYTE data, LPDWORD size) {
    if (failsNow(FaultCall::ValueQuery)) {
        return ERROR_OUTOFMEMORY;
    }
    return g_real.regQueryValueEx(key, name, reserved, type, data, size);
}

LONG WINAPI faultRegSetValueEx(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                               DWORD size) {
    if (failsNow(FaultCall::ValueSet)) {
        return ERROR_OUTOFMEMORY;
    }
    return g_real.regSetValueEx(key, name, reserved, type, data, size);
}

LONG WINAPI faultRegDeleteValue(HKEY key, LPCWSTR name) {
    if (failsNow(FaultCall::ValueDelete)) {
        return ERROR_OUTOFMEMORY;
    }
    return g_real.regDeleteValue(key, name);
}

LONG WINAPI faultRegDeleteKey(HKEY key, LPCWSTR subKey) {
    if (failsNow(FaultCall::KeyDelete)) {
        return ERROR_OUTOFMEMORY;
    }
    return g_real.regDeleteKey(key, subKey);
}

LONG WINAPI faultRegEnumKeyEx(HKEY key, DWORD index, LPWSTR name, LPDWORD length, LPDWORD reserved,
                              LPWSTR keyClass, LPDWORD classLength, PFILETIME written) {
    if (failsNow(FaultCall::KeyEnumeration)) {
        return ERROR_OUTOFMEMORY;
    }
    return g_real.regEnumKeyEx(key, index, name, length, reserved, keyClass, classLength, written);
}

LONG WINAPI countRegCloseKey(HKEY key) {
    const LONG status = g_real.regCloseKey(key);
    g_injection.record.keysOpen -= status == ERROR_SUCCESS ? 1 : 0;
    return status;
}

// Keeps what the library did, in a record whose own allocation counts nothing.
template <typename Kept> void keep(std::vector<Kept>& into, Kept kept) {
    const bool counting = g_injection.counting;
    g_injection.counting = true;
    into.push_back(std::move(kept));
    g_injection.counting = counting;
}

// Keeps a handle the library made.
template <typename Handle, typename Kept> Handle made(Handle handle, std::vector<Kept>& into) {
    if (handle != nullptr) {
        keep<Kept>(into, handle);
    }
    return handle;
}

HFONT WINAPI faultCreateFontIndirect(const LOGFONTW* font) {
    if (failsNow(FaultCall::FontCreation)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return made(g_real.createFontIndirect(font), g_injection.record.gdiObjects);
}

HPEN WINAPI faultCreatePen(int style, int width, COLORREF colour) {
    if (failsNow(FaultCall::PenCreation)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return made(g_real.createPen(style, width, colour), g_injection.record.gdiObjects);
}

HBRUSH WINAPI faultCreateSolidBrush(COLORREF colour) {
    if (failsNow(FaultCall::BrushCreation)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return made(g_real.createSolidBrush(colour), g_injection.record.gdiObjects);
}

HGDIOBJ WINAPI faultSelectObject(HDC dc, HGDIOBJ object) {
    if (failsNow(FaultCall::ObjectSelection)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return g_real.selectObject(dc, object);
}

HANDLE WINAPI faultLoadImage(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height,
                             UINT load) {
    if (failsNow(FaultCall::ImageLoad)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return made(g_real.loadImage(instance, name, type, width, height, load),
                g_injection.record.icons);
}

// An icon of a module's resources is shared: the module's end frees it, so it is not kept.
HICON WINAPI faultLoadIcon(HINSTANCE instance, LPCWSTR name) {
    if (failsNow(FaultCall::ImageLoad)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return g_real.loadIcon(instance, name);
}

HMENU WINAPI faultCreatePopupMenu() {
    if (failsNow(FaultCall::MenuCreation)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return made(g_real.createPopupMenu(), g_injection.record.menus);
}

HMENU WINAPI faultCreateMenu() {
    if (failsNow(FaultCall::MenuCreation)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return made(g_real.createMenu(), g_injection.record.menus);
}

HMENU WINAPI faultLoadMenu(HINSTANCE instance, LPCWSTR name) {
    if (failsNow(FaultCall::MenuCreation)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Its pop-ups are menus of their own: one that the caller takes out must be freed by it.
    HMENU menu = made(g_real.loadMenu(instance, name), g_injection.record.menus);
    const int items = menu != nullptr ? GetMenuItemCount(menu) : 0;
    for (int i = 0; i < items; ++i) {
        made(GetSubMenu(menu, i), g_injection.record.menus);
    }
    return menu;
}

BOOL WINAPI faultAppendMenu(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text) {
    if (failsNow(FaultCall::MenuAppend)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    return g_real.appendMenu(menu, flags, item, text);
}

// The commands of a menu in the order it shows them, a submenu's where its entry stands.
void listMenu(HMENU menu, std::vector<UINT>& into) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        HMENU submenu = GetSubMenu(menu, i);
        if (submenu != nullptr) {
            listMenu(submenu, into);
        } else {
            into.push_back(GetMenuItemID(menu, i));
        }
    }
}

// The user's pick stands in for the tracking on the screen: the command is posted to the owner
// as the menu posts it, once the menu is known to hold it.
BOOL WINAPI faultTrackPopupMenuEx(HMENU menu, UINT, int, int, HWND owner, LPTPMPARAMS) {
    if (failsNow(FaultCall::MenuTracking)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    const bool counting = g_injection.counting;
    g_injection.counting = true;
    g_injection.record.menuShown.clear();
    listMenu(menu, g_injection.record.menuShown);
    g_injection.counting = counting;
    const UINT pick = g_injection.menuPick;
    g_injection.menuPick = 0;
    if (pick != 0 && GetMenuState(menu, pick, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
        PostMessageW(owner, WM_COMMAND, pick, 0);
    }
    return TRUE;
}

INT_PTR WINAPI faultDialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate,
                                           HWND owner, DLGPROC procedure, LPARAM parameter) {
    ++g_injection.record.dialogs;
    if (failsNow(FaultCall::DialogCreation)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return -1;
    }
    return g_real.dialogBoxIndirectParam(instance, dialogTemplate, owner, procedure, parameter);
}

INT_PTR WINAPI faultDialogBoxParam(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC procedure,
                                   LPARAM parameter) {
    ++g_injection.record.dialogs;
    if (failsNow(FaultCall::DialogCreation)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return -1;
    }
    return g_real.dialogBoxParam(instance, name, owner, procedure, parameter);
}

// A user's pick in the colour picker, which is never shown: it opens on the colour the record
// keeps and chooses the run's colour. Failing, it answers as the platform does when the picker
// cannot be made for want of memory (FALSE; its extended error CDERR_MEMALLOCFAILURE, which the
// library does not ask for), and leaves the record's colour black: it holds a choice only when
// the answer is TRUE, so a caller that took it anyway would store black.
BOOL WINAPI faultChooseColour(CHOOSECOLORW* choice) {
    if (failsNow(FaultCall::ColourChoice)) {
        choice->rgbResult = RGB(0, 0, 0);
        return FALSE;
    }
    keep(g_injection.record.colourPicks, choice->rgbResult);
    choice->rgbResult = g_injection.colourPick;
    return TRUE;
}

int WINAPI countMessageBox(HWND, LPCWSTR, LPCWSTR, UINT) {
    ++g_injection.record.messageBoxes;
    return IDOK;
}

FILE* __cdecl faultWfopen(const wchar_t* path, const wchar_t* mode) {
    if (failsNow(FaultCall::FileOpen)) {
        errno = ENOMEM;
        return nullptr;
    }
    FILE* file = g_real.wfopen(path, mode);
    g_injection.record.filesOpen += file != nullptr ? 1 : 0;
    return file;
}

size_t __cdecl faultFread(void* buffer, size_t size, size_t count, FILE* file) {
    if (failsNow(FaultCall::FileRead)) {
        file->_flag |= _IOERR; // as the runtime marks a stream whose read failed
        errno = EIO;
        return 0;
    }
    return g_real.freadFunction(buffer, size, count, file);
}

int __cdecl countFclose(FILE* file) {
    g_injection.record.filesOpen -= file != nullptr ? 1 : 0;
    return g_real.fcloseFunction(file);
}

// A start is recorded and answered as the shell answers one that worked (an instance value
// above 32, no process handle unless asked for); no process is made, so a sweep leaves none
// behind. Failing, it answers as the shell does when memory runs short.
BOOL WINAPI faultShellExecuteEx(SHELLEXECUTEINFOW* info) {
    if (failsNow(FaultCall::ProgramStart)) {
        info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_OOM));
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    keep(g_injection.record.starts,
         StartedProgram{info->lpFile != nullptr ? info->lpFile : L"",
                        info->lpParameters != nullptr ? info->lpParameters : L""});
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
    if ((info->fMask & SEE_MASK_NOCLOSEPROCESS) != 0) {
        info->hProcess = nullptr;
    }
    return TRUE;
}

HRESULT WINAPI faultSpecialFolderLocation(HWND owner, int folder, PIDLIST_ABSOLUTE* list) {
    if (failsNow(FaultCall::FolderLookup)) {
        *list = nullptr;
        return E_OUTOFMEMORY;
    }
    return g_real.specialFolderLocation(owner, folder, list);
}

HANDLE WINAPI faultOpenEvent(DWORD access, BOOL inherit, LPCWSTR name) {
    if (failsNow(FaultCall::EventOpen)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return g_real.openEvent(access, inherit, name);
}

void* __cdecl faultMalloc(size_t size) {
    if (failsNow(FaultCall::HeapAllocation)) {
        errno = ENOMEM;
        return nullptr;
    }
    return g_real.mallocFunction(size);
}

void WINAPI clockGetLocalTime(SYSTEMTIME* time) {
    if (g_clock.fixed) {
        *time = g_clock.time;
        return;
    }
    g_real.getLocalTime(time);
}

struct Replacement {
    const char* library;
    const char* function;
    void* wrapper;
    void** original;
};

template <typename Function> void** slot(Function*& original) {
    return reinterpret_cast<void**>(&original);
}

template <typename Function> void* entry(Function* wrapper) {
    return reinterpret_cast<void*>(wrapper);
}

const Replacement kReplacements[] = {
    {"advapi32.dll", "RegCreateKeyExW", entry(faultRegCreateKeyEx), slot(g_real.regCreateKeyEx)},
    {"advapi32.dll", "RegOpenKeyExW", entry(faultRegOpenKeyEx), slot(g_real.regOpenKeyEx)},
    {"advapi32.dll", "RegQueryValueExW", entry(faultRegQueryValueEx), slot(g_real.regQueryValueEx)},
    {"advapi32.dll", "RegSetValueExW", entry(faultRegSetValueEx), slot(g_real.regSetValueEx)},
    {"advapi32.dll", "RegDeleteValueW", entry(faultRegDeleteValue), slot(g_real.regDeleteValue)},
    {"advapi32.dll", "RegDeleteKeyW", entry(faultRegDeleteKey), slot(g_real.regDeleteKey)},
    {"advapi32.dll", "RegEnumKeyExW", entry(faultRegEnumKeyEx), slot(g_real.regEnumKeyEx)},
    {"advapi32.dll", "RegCloseKey", entry(countRegCloseKey), slot(g_real.regCloseKey)},
    {"gdi32.dll", "CreateFontIndirectW", entry(faultCreateFontIndirect),
     slot(g_real.createFontIndirect)},
    {"gdi32.dll", "CreatePen", entry(faultCreatePen), slot(g_real.createPen)},
    {"gdi32.dll", "CreateSolidBrush", entry(faultCreateSolidBrush), slot(g_real.createSolidBrush)},
    {"gdi32.dll", "SelectObject", entry(faultSelectObject), slot(g_real.selectObject)},
    {"user32.dll", "LoadImageW", entry(faultLoadImage), slot(g_real.loadImage)},
    {"user32.dll", "LoadIconW", entry(faultLoadIcon), slot(g_real.loadIcon)},
    {"user32.dll", "CreatePopupMenu", entry(faultCreatePopupMenu), slot(g_real.createPopupMenu)},
    {"user32.dll", "CreateMenu", entry(faultCreateMenu), slot(g_real.createMenu)},
    {"user32.dll", "LoadMenuW", entry(faultLoadMenu), slot(g_real.loadMenu)},
    {"user32.dll", "AppendMenuW", entry(faultAppendMenu), slot(g_real.appendMenu)},
    {"user32.dll", "TrackPopupMenuEx", entry(faultTrackPopupMenuEx), slot(g_real.trackPopupMenuEx)},
    {"user32.dll", "DialogBoxIndirectParamW", entry(faultDialogBoxIndirectParam),
     slot(g_real.dialogBoxIndirectParam)},
    {"user32.dll", "DialogBoxParamW", entry(faultDialogBoxParam), slot(g_real.dialogBoxParam)},
    {"comdlg32.dll", "ChooseColorW", entry(faultChooseColour), slot(g_real.chooseColour)},
    {"user32.dll", "MessageBoxW", entry(countMessageBox), slot(g_real.messageBox)},
    {"msvcrt.dll", "_wfopen", entry(faultWfopen), slot(g_real.wfopen)},
    {"msvcrt.dll", "fread", entry(faultFread), slot(g_real.freadFunction)},
    {"msvcrt.dll", "fclose", entry(countFclose), slot(g_real.fcloseFunction)},
    {"shell32.dll", "ShellExecuteExW", entry(faultShellExecuteEx), slot(g_real.shellExecuteEx)},
    {"shell32.dll", "SHGetSpecialFolderLocation", entry(faultSpecialFolderLocation),
     slot(g_real.specialFolderLocation)},
    {"kernel32.dll", "OpenEventW", entry(faultOpenEvent), slot(g_real.openEvent)},
    {"msvcrt.dll", "malloc", entry(faultMalloc), slot(g_real.mallocFunction)},
    {"kernel32.dll", "GetLocalTime", entry(clockGetLocalTime), slot(g_real.getLocalTime)},
};

const Replacement* replacementOf(const char* library, const char* function) {
    for (const Replacement& r : kReplacements) {
        if (_stricmp(r.library, library) == 0 && std::strcmp(r.function, function) == 0) {
            return &r;
        }
    }
    return nullptr;
}

void writeSlot(void** at, void* value) {
    DWORD was = 0;
    if (VirtualProtect(at, sizeof *at, PAGE_READWRITE, &was)) {
        *at = value;
        VirtualProtect(at, sizeof *at, was, &was);
    }
}

} // namespace

const char* faultCallName(FaultCall call) {
    constexpr const char* kNames[] = {
        "RegCreateKeyExW",
        "RegOpenKeyExW",
        "RegQueryValueExW",
        "RegSetValueExW",
        "RegDeleteValueW",
        "RegDeleteKeyW",
        "RegEnumKeyExW",
        "CreateFontIndirectW",
        "CreatePen",
        "CreateSolidBrush",
        "SelectObject",
        "LoadImageW/LoadIconW",
        "CreatePopupMenu/CreateMenu/LoadMenuW",
        "AppendMenuW",
        "TrackPopupMenuEx",
        "DialogBoxIndirectParamW/DialogBoxParamW",
        "ChooseColorW",
        "_wfopen",
        "fread",
        "ShellExecuteExW",
        "SHGetSpecialFolderLocation",
        "OpenEventW",
        "malloc",
    };
    static_assert(std::size(kNames) == static_cast<std::size_t>(FaultCall::HeapAllocation) + 1);
    return kNames[static_cast<int>(call)];
}

namespace {

// Puts the wrappers into the library's import address table in place of the failable calls.
// With resolve, the table is the one the loader left unbound (DONT_RESOLVE_DLL_REFERENCES): each
// named library is loaded (into imported, released again at unload) and every entry bound to its
// function, by name or by ordinal; without, the entries already hold the platform's functions.
// The number of entries replaced, or -1 where an import could not be bound.
int placeImports(HMODULE library, bool resolve, std::vector<HMODULE>* imported) {
    auto* base = reinterpret_cast<BYTE*>(library);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        return 0;
    }
    int patched = 0;
    for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         d->Name != 0; ++d) {
        const char* dll = reinterpret_cast<const char*>(base + d->Name);
        HMODULE from = nullptr;
        if (resolve) {
            from = LoadLibraryA(dll);
            if (from == nullptr) {
                return -1;
            }
            imported->push_back(from);
        }
        // An unbound table holds the names itself where no separate list of them was kept.
        const DWORD namesAt = d->OriginalFirstThunk != 0 ? d->OriginalFirstThunk
                              : resolve                  ? d->FirstThunk
                                                         : 0;
        if (namesAt == 0) {
            continue; // no names to go by
        }
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + namesAt);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            const bool byOrdinal = IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal);
            const char* function =
                byOrdinal
                    ? nullptr
                    : reinterpret_cast<const char*>(reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(
                                                        base + names->u1.AddressOfData)
                                                        ->Name);
            void** at = reinterpret_cast<void**>(&addresses->u1.Function);
            void* real = *at;
            if (resolve) {
                real = reinterpret_cast<void*>(GetProcAddress(
                    from,
                    byOrdinal ? MAKEINTRESOURCEA(IMAGE_ORDINAL(names->u1.Ordinal)) : function));
                if (real == nullptr) {
                    return -1;
                }
            }
            const Replacement* r = function != nullptr ? replacementOf(dll, function) : nullptr;
            if (r != nullptr) {
                *r->original = real;
                writeSlot(at, r->wrapper);
                ++patched;
            } else if (resolve) {
                writeSlot(at, real);
            }
        }
    }
    return patched;
}

using EntryPoint = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);

// What the loader does for a library at attach and detach: its thread-local storage callbacks
// first, then its entry point (the runtime's start-up, which calls DllMain). The entry's answer.
BOOL callEntry(HMODULE library, DWORD reason) {
    auto* base = reinterpret_cast<BYTE*>(library);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& tls = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_TLS];
    if (tls.VirtualAddress != 0) {
        const auto* directory =
            reinterpret_cast<const IMAGE_TLS_DIRECTORY*>(base + tls.VirtualAddress);
        // The image was relocated where it was mapped: the directory holds addresses.
        const auto* callbacks =
            reinterpret_cast<const PIMAGE_TLS_CALLBACK*>(directory->AddressOfCallBacks);
        for (; callbacks != nullptr && *callbacks != nullptr; ++callbacks) {
            (*callbacks)(library, reason, nullptr);
        }
    }
    if (nt->OptionalHeader.AddressOfEntryPoint == 0) {
        return TRUE;
    }
    const auto entry = reinterpret_cast<EntryPoint>(
        reinterpret_cast<void*>(base + nt->OptionalHeader.AddressOfEntryPoint));
    return entry(library, reason, nullptr);
}

// The libraries that loadLibraryUnderFaults loaded for the library's imports.
std::vector<HMODULE> g_imported;

void unloadImports() {
    for (auto m = g_imported.rbegin(); m != g_imported.rend(); ++m) {
        FreeLibrary(*m);
    }
    g_imported.clear();
}

} // namespace

int patchLibraryImports(HMODULE library) {
    return placeImports(library, false, nullptr);
}

HMODULE loadLibraryUnderFaults(const wchar_t* path) {
    HMODULE library = LoadLibraryExW(path, nullptr, DONT_RESOLVE_DLL_REFERENCES);
    if (library == nullptr) {
        return nullptr;
    }
    if (placeImports(library, true, &g_imported) <= 0) {
        unloadImports();
        FreeLibrary(library);
        return nullptr;
    }
    g_injection.runtimeStarting = true;
    const BOOL attached = callEntry(library, DLL_PROCESS_ATTACH);
    g_injection.runtimeStarting = false;
    if (!attached) {
        // As the loader answers an attach that failed: the library detached, unloaded, no handle.
        callEntry(library, DLL_PROCESS_DETACH);
        unloadImports();
        FreeLibrary(library);
        return nullptr;
    }
    return library;
}

void unloadLibraryUnderFaults(HMODULE library) {
    if (library == nullptr) {
        return;
    }
    callEntry(library, DLL_PROCESS_DETACH);
    FreeLibrary(library);
    unloadImports();
}

void armFault(std::size_t n) {
    g_injection.record = FaultRecord{};
    g_injection.failing = n;
    g_injection.menuPick = 0;
}

const FaultRecord& faultRecord() {
    return g_injection.record;
}

void fixLibraryClock(const SYSTEMTIME* time) {
    g_clock.fixed = time != nullptr;
    if (time != nullptr) {
        g_clock.time = *time;
    }
}

void setMenuPick(UINT command) {
    g_injection.menuPick = command;
}

void setColourPick(COLORREF colour) {
    g_injection.colourPick = colour;
}
