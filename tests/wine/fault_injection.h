// Fault injection for the Wine tests, with no seam in the shipped code: the test program loads
// moonleaf.dll as the Today host does and replaces entries of the library's import address table
// with wrappers of its own (and the fault agent, tests/wine/agent, does the same to labelsmith.exe
// from inside its process). Each wrapper counts the call; the call whose number was armed fails
// as the platform fails it when memory runs short (a registry call answers ERROR_OUTOFMEMORY, a
// creation answers NULL or FALSE with the last error ERROR_NOT_ENOUGH_MEMORY, a file open NULL
// with errno ENOMEM, the heap NULL), every other call goes through to the platform.
//
// Beside the failures, the wrappers keep what the checks need: the GDI objects, menus and icons
// the library made, the registry keys and files it opened and closed, and every message box it
// asked for (answered at once, never shown). A pop-up menu is not tracked on the screen: the
// wrapper posts the command that the run chose, as a user's pick would, or nothing. The colour
// picker is never shown either: it answers the run's chosen colour as a user's pick would. No
// program is started: each start is recorded and answered as the shell answers a start that
// worked.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The failable calls, one kind per platform function.
enum class FaultCall {
    KeyCreate,
    KeyOpen,
    ValueQuery,
    ValueSet,
    ValueDelete,
    KeyDelete,
    KeyEnumeration,
    FontCreation,
    PenCreation,
    BrushCreation,
    ObjectSelection,
    ImageLoad,
    MenuCreation,
    MenuAppend,
    MenuTracking,
    DialogCreation,
    ColourChoice,
    FileOpen,
    FileRead,
    ProgramStart,
    FolderLookup,
    EventOpen,
    HeapAllocation,
};
const char* faultCallName(FaultCall call);

// A program start that the library asked the shell for.
struct StartedProgram {
    std::wstring file;
    std::wstring parameters;
};

// What a library did between two resets of the record.
struct FaultRecord {
    std::vector<FaultCall> calls;       // every failable call, in order
    std::vector<HGDIOBJ> gdiObjects;    // fonts, pens and brushes made
    std::vector<HMENU> menus;           // pop-up menus made
    std::vector<UINT> menuShown;        // the last menu tracked: its commands, each submenu's
                                        // within its entry's place
    std::vector<HANDLE> icons;          // images loaded
    int keysOpen = 0;                   // registry keys opened and not closed
    int filesOpen = 0;                  // files opened and not closed
    int messageBoxes = 0;               // message boxes asked for
    int dialogs = 0;                    // dialogs asked for (none are shown: each fails)
    std::vector<COLORREF> colourPicks;  // the colour each pick opened on
    std::vector<StartedProgram> starts; // programs started (recorded, never run)
    bool failed = false;                // the armed call came and failed
};

// Replaces the module's imports of every failable call (and of the calls that release what they
// make) with the wrappers: a library's, or a program's own (its module handle). The number of
// entries replaced.
int patchLibraryImports(HMODULE library);
// Loads the library with the wrappers in its import table before any of its code runs, so that
// its attach (DllMain, inside LoadLibrary for the host) meets the failing calls too. The loader
// maps and relocates the image but neither binds its imports nor attaches it
// (DONT_RESOLVE_DLL_REFERENCES); this binds them itself, by name or ordinal from the libraries
// it names, with the wrappers in place of the failable calls as patchLibraryImports places them,
// then attaches it as the loader does: its thread-local storage callbacks, then its entry point
// (the runtime's start-up, which calls DllMain). Unlike the host's LoadLibrary it never attaches
// the library to threads, and the library's own imports are held only while it is loaded. Null
// where the attach failed (the library then detached and unloaded again, as the loader does).
// The heap allocations inside the entry at attach are counted as none: the item's attach
// allocates nothing, and those of the runtime's start-up (its locks, its exception pool, its
// record of the loading thread) are the toolchain's; the threads library of the Windows build
// ends the process when that record cannot be allocated (a read of address 0 in pthread_once),
// which no code of the item can mend and which the device's runtime does not share.
HMODULE loadLibraryUnderFaults(const wchar_t* path);
// Detaches a library that loadLibraryUnderFaults attached, then unloads it and its imports.
void unloadLibraryUnderFaults(HMODULE library);
// Starts a new record; call number n (from 1) of the record fails, 0 makes none fail.
void armFault(std::size_t n);
const FaultRecord& faultRecord();
// The time that the library's GetLocalTime answers from now on (its date is the item's today), so
// that every run of a sweep sees one day however long the sweep takes: a day that turned between
// the clean run and a later one would change the months painted and the masks written back.
// Null gives the platform's clock back.
void fixLibraryClock(const SYSTEMTIME* time);
// The command that the next pop-up menu's pick posts to its owner; 0 picks nothing.
void setMenuPick(UINT command);
// The colour that every colour pick of the record chooses (black until set).
void setColourPick(COLORREF colour);
