/*
 * Gives the tests registry snapshots, child processes, pixel reads and windows that play the Today
 * host. openHostedItem opens a recording host, loads moonleaf.dll from beside the test program and
 * calls its entry; what the item then asks of its parent arrives in recordingProc, which finds the
 * RecordingHost through g_recording. openShellItem instead runs the item code linked into this
 * process, after resetting g_item and g_settings, so paintedCell can look into the state a paint
 * left. The registry helpers work on real keys under HKEY_LOCAL_MACHINE, so what one test stores
 * stays for the next until it is deleted.
 */
#include "wine_support.h"

#include "item/item_win32.h"
#include "item/painter_win32.h"
#include "item/shell_state.h"
#include "settings/registry.h"
#include "settings/settings.h"

#include <cstdio>
#include <sstream>

namespace {

constexpr wchar_t kItemsKey[] = L"Software\\Microsoft\\Today\\Items";
constexpr wchar_t kRecordingClass[] = L"MoonleafRecordingHost";

// A window procedure is not handed the test's own data, so recordingProc reaches its host through
// this pointer. There is one for the whole process: opening a second recording host redirects the
// answers and records of the first window to the second host.
RecordingHost* g_recording = nullptr;

// Adds the values of a key and of the keys below it to the map, each under its full path, a bar
// and its name, so equal names in different subkeys stay apart. The map is added to and not
// cleared. A key that is missing and a key without values or subkeys both add nothing, so a
// snapshot cannot tell them apart.
void readKeyInto(HKEY parent, const std::wstring& path, StoredKey& into) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return;
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        // RegEnumValueW overwrites both lengths with what it found, so they have to be set to the
        // buffer sizes again on each pass.
        DWORD nameLength = 512;
        DWORD type = 0;
        BYTE data[4096];
        DWORD size = sizeof data;
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &size) !=
            ERROR_SUCCESS) {
            break;
        }
        into[path + L"|" + name] = {type, std::vector<BYTE>(data, data + size)};
    }
    // The names are gathered first and the key is closed before going down, so no handle stays
    // open during the recursion. Each level opens its key from the same parent by the longer path.
    std::vector<std::wstring> subkeys;
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        DWORD nameLength = 512;
        if (RegEnumKeyExW(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        subkeys.push_back(name);
    }
    RegCloseKey(key);
    for (const std::wstring& subkey : subkeys) {
        readKeyInto(parent, path + L"\\" + subkey, into);
    }
}

// A host's background in one colour, in the item's context.
void fillWatermark(const TODAYDRAWWATERMARKINFO& info, COLORREF colour) {
    if (info.hdc == nullptr) {
        return;
    }
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(info.hdc, &info.rc, brush);
    DeleteObject(brush);
}

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TODAYM_GETCOLOR:
        return g_recording != nullptr ? g_recording->textColour : 0;
    case TODAYM_DRAWWATERMARK:
        if (g_recording != nullptr && lParam != 0) {
            const auto* info = reinterpret_cast<const TODAYDRAWWATERMARKINFO*>(lParam);
            // Stored as a copy, since the structure behind lParam belongs to the sender. It is
            // recorded even when its hdc is null and fillWatermark draws nothing.
            g_recording->watermarks.push_back(*info);
            // The background goes under every paint, as the Today screen's does, so that nothing
            // of an earlier paint shows through the next one.
            fillWatermark(*info, kRecordingBackground);
        }
        return TRUE;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

std::wstring besideTests(const wchar_t* fileName) {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    // Cuts after the last separator and keeps it, so the file name can be appended directly.
    // Without a separator find_last_of gives npos, npos + 1 wraps to 0, and the bare file name
    // remains.
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + fileName;
}

std::wstring ownFileBesideTests(const std::wstring& what) {
    wchar_t screen[64] = L"";
    const DWORD length = GetEnvironmentVariableW(L"MOONLEAF_SCREEN", screen, 64);
    // The call returns 0 for an unset variable and the needed size, 64 or more, for one that does
    // not fit; both give "default". A slash would otherwise act as a folder separator: with the
    // value a/b@96, process 12 and log.txt the name becomes moonleaf-a_b_96-12-log.txt.
    std::wstring name = length > 0 && length < 64 ? screen : L"default";
    for (wchar_t& c : name) {
        c = c == L'/' || c == L'@' ? L'_' : c;
    }
    name = L"moonleaf-" + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" + what;
    return besideTests(name.c_str());
}

// Reads in binary mode, so carriage returns survive and splitLines has to strip them. A file that
// cannot be opened gives the same empty string as an empty one.
std::string readTextFile(const std::wstring& path) {
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) {
        return {};
    }
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    std::fclose(file);
    return text;
}

// Takes one carriage return off each line end and keeps empty lines: "a\r\n\r\nb\r\n" gives "a",
// "" and "b". The final line break adds no further line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

void deleteItemKey() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Today\\Items\\Moonleaf");
}

StoredKey storedKeyAt(const std::wstring& path) {
    StoredKey stored;
    readKeyInto(HKEY_LOCAL_MACHINE, path, stored);
    return stored;
}

StoredKey storedItemKey() {
    // The path is held as char16_t, while the Windows calls take wchar_t; both are 16 bits wide
    // there, so the cast changes the type and not the text.
    return storedKeyAt(reinterpret_cast<const wchar_t*>(kItemKeyPath));
}

bool writeItemText(const wchar_t* name, const wchar_t* text) {
    RegKey key;
    if (regCreateKey(kItemKeyPath, key) != RegStatus::Ok) {
        return false;
    }
    regSetValue(key, reinterpret_cast<const char16_t*>(name), kRegSz, text,
                static_cast<uint32_t>(wcslen(text) * sizeof(wchar_t)));
    regCloseKey(key);
    return true;
}

std::wstring itemFolder() {
    wchar_t programFiles[MAX_PATH] = L"";
    GetEnvironmentVariableW(L"ProgramFiles", programFiles, MAX_PATH);
    return std::wstring(programFiles) + L"\\Moonleaf";
}

// Creating a key that exists opens it, so a second call with the same name overwrites the four
// values. Unlike writeItemText, this stores the text with its terminating null: a path of 5
// characters takes (5 + 1) * 2 = 12 bytes.
void writeTodayItem(const wchar_t* name, const std::wstring& dll, DWORD type, DWORD enabled,
                    DWORD order) {
    std::wstring path = std::wstring(kItemsKey) + L"\\" + name;
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
    RegSetValueExW(key, L"DLL", 0, REG_SZ, reinterpret_cast<const BYTE*>(dll.c_str()),
                   static_cast<DWORD>((dll.size() + 1) * sizeof(wchar_t)));
    RegSetValueExW(key, L"Type", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&type), sizeof type);
    RegSetValueExW(key, L"Enabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enabled),
                   sizeof enabled);
    RegSetValueExW(key, L"Order", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&order),
                   sizeof order);
    RegCloseKey(key);
}

void deleteTodayItem(const wchar_t* name) {
    std::wstring path = std::wstring(kItemsKey) + L"\\" + name;
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
}

RECT controlInDialog(HWND dialog, HWND control) {
    RECT area{};
    GetWindowRect(control, &area);
    // A null source window means screen coordinates. The rectangle is passed as two points, its
    // top left and bottom right corners, hence the count of 2.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

// The conversion depends on the dialog's font, so the handle must be that of a real dialog box.
// The rectangle is taken by value and the caller's stays in dialog units.
RECT dialogUnitsInPixels(HWND dialog, RECT units) {
    MapDialogRect(dialog, &units);
    return units;
}

int runProgram(const std::wstring& commandLine, DWORD timeoutMs) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line it is given, so it gets a copy that can be
    // changed.
    std::wstring mutableLine = commandLine;
    if (!CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return -1;
    }
    DWORD waited = WaitForSingleObject(process.hProcess, timeoutMs);
    DWORD code = static_cast<DWORD>(-1);
    if (waited == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &code);
    } else {
        // Ends the child so that it does not outlive the test. The 1 is the child's own exit code;
        // the caller still gets -1, because the result depends on how the wait ended.
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return waited == WAIT_OBJECT_0 ? static_cast<int>(code) : -1;
}

void openRecordingHost(RecordingHost& host) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = recordingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kRecordingClass;
    RegisterClassW(&wc);
    // Set before the window exists, so that messages sent during its creation already find the
    // host. The RecordingHost must keep its address until closeRecordingHost.
    g_recording = &host;
    host.window = CreateWindowExW(0, kRecordingClass, L"Today", WS_POPUP | WS_VISIBLE, 0, 0,
                                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void closeRecordingHost(RecordingHost& host) {
    if (host.window != nullptr) {
        DestroyWindow(host.window);
        host.window = nullptr;
    }
    pumpMessages();
    g_recording = nullptr;
}

LoadedItem loadItemLibrary() {
    LoadedItem item;
    item.library = LoadLibraryW(besideTests(L"moonleaf.dll").c_str());
    if (item.library != nullptr) {
        item.initialize = reinterpret_cast<PFNCUSTOMINITIALIZEITEM>(reinterpret_cast<void*>(
            GetProcAddress(item.library, MAKEINTRESOURCEA(TODAY_INITIALIZE_ORDINAL))));
    }
    return item;
}

bool openHostedItem(HostedItem& hosted, bool shellReady) {
    openRecordingHost(hosted.host);
    hosted.item = loadItemLibrary();
    // Made before the entry is called, so the item can find the event by name as it starts. It is
    // a manual-reset event and stays signalled for later waits. If the name already exists, that
    // event is opened as it stands and shellReady has no effect.
    hosted.ready = CreateEventW(nullptr, TRUE, shellReady ? TRUE : FALSE, TODAY_SHELL_READY_EVENT);
    if (hosted.host.window == nullptr || hosted.item.initialize == nullptr ||
        hosted.ready == nullptr) {
        // What was opened so far stays in hosted; closeHostedItem checks each part for null and
        // can clean up after a failure too.
        return false;
    }
    hosted.window = hosted.item.initialize(&hosted.listItem, hosted.host.window);
    return hosted.window != nullptr;
}

// The order matters: the window goes first and the messages are pumped while the library is still
// loaded, because library code may run during both. Unloading earlier would leave calls into
// unmapped memory.
void closeHostedItem(HostedItem& hosted) {
    if (hosted.window != nullptr) {
        DestroyWindow(hosted.window);
        hosted.window = nullptr;
    }
    closeRecordingHost(hosted.host);
    if (hosted.item.library != nullptr) {
        FreeLibrary(hosted.item.library);
        hosted.item = {};
    }
    if (hosted.ready != nullptr) {
        CloseHandle(hosted.ready);
        hosted.ready = nullptr;
    }
}

LRESULT queryRefresh(HostedItem& hosted) {
    return SendMessageW(hosted.window, WM_TODAYCUSTOM_QUERYREFRESHCACHE,
                        reinterpret_cast<WPARAM>(&hosted.listItem), 0);
}

void destroyItemAndHost(HWND& window, HWND& host) {
    // The item goes before its host. Destroying a parent also destroys its children, and the item
    // handle would then name a window that is gone.
    if (window != nullptr) {
        DestroyWindow(window);
        window = nullptr;
    }
    if (host != nullptr) {
        DestroyWindow(host);
        host = nullptr;
    }
    pumpMessages();
}

// The year and month are joined without a separator or padding: category 3 in May 2024 goes to
// customdate3\20245, value cday3DWORD. storedMonthMask builds the same path, so the two must
// change together.
bool storeMonthMask(int category, int year, int month, DWORD mask) {
    const std::wstring path = L"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate" +
                              std::to_wstring(category) + L"\\" + std::to_wstring(year) +
                              std::to_wstring(month);
    const std::wstring value = L"cday" + std::to_wstring(category) + L"DWORD";
    return RegSetKeyValueW(HKEY_LOCAL_MACHINE, path.c_str(), value.c_str(), REG_DWORD, &mask,
                           sizeof mask) == ERROR_SUCCESS;
}

bool onScreen(int width, int height, int dpi) {
    HDC screen = GetDC(nullptr);
    int screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return width == GetSystemMetrics(SM_CXSCREEN) && height == GetSystemMetrics(SM_CYSCREEN) &&
           dpi == screenDpi;
}

HBITMAP createTopDownBitmap(HDC dc, int width, int height, void** bits) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    // A negative height puts the top row first. At 32 bits a pixel the rows have no padding, so
    // pixel (x, y) is at index y * width + x. The caller deletes the bitmap, and its pixels go
    // with it.
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(dc, &format, DIB_RGB_COLORS, bits, nullptr, 0);
}

// The right and bottom edges are left out. Pixel (x, y) is at index (y - top) * (right - left) +
// (x - left): for the rectangle 10, 20, 14, 22 there are 8 pixels, and (11, 21) is at 5.
std::vector<COLORREF> windowPixels(HWND window, int left, int top, int right, int bottom) {
    std::vector<COLORREF> out;
    HDC dc = GetDC(window);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            out.push_back(GetPixel(dc, x, y) & 0xFFFFFF);
        }
    }
    ReleaseDC(window, dc);
    return out;
}

void pumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

int countOf(const std::vector<COLORREF>& pixels, COLORREF colour) {
    int n = 0;
    for (COLORREF p : pixels) {
        n += p == colour ? 1 : 0;
    }
    return n;
}

namespace {

COLORREF g_greyHostText = RGB(0, 0, 0);

LRESULT CALLBACK greyHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TODAYM_GETCOLOR:
        // A request for another colour than the text gets magenta, so it stands out in the pixels
        // from the grey background.
        return wParam == TODAYCOLOR_TEXT ? g_greyHostText : RGB(0xFF, 0, 0xFF);
    case TODAYM_DRAWWATERMARK:
        if (lParam != 0) {
            fillWatermark(*reinterpret_cast<const TODAYDRAWWATERMARKINFO*>(lParam), kWatermark);
        }
        return TRUE;
    case WM_ERASEBKGND:
        return TRUE;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

HWND openGreyHost(COLORREF textColour) {
    constexpr wchar_t kGreyHostClass[] = L"MoonleafGreyHost";
    // Shared by all grey hosts, so opening another one also changes what an earlier one answers.
    g_greyHostText = textColour;
    WNDCLASSW wc{};
    wc.lpfnWndProc = greyHostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kGreyHostClass;
    RegisterClassW(&wc);
    return CreateWindowExW(0, kGreyHostClass, L"Today", WS_POPUP | WS_VISIBLE, 0, 0,
                           GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

PaintFontMeasure measureInPaintFont(HWND window, const wchar_t* text) {
    Settings fontsFive;
    fontsFive.fonts = 5;
    fontsFive.realvga = false;
    PaintFontMeasure measure;
    HDC dc = GetDC(window);
    const LOGFONTW description = paintFontDescription(dc, fontsFive);
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ old = SelectObject(dc, font);
    GetTextMetricsW(dc, &measure.metrics);
    if (text != nullptr) {
        GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &measure.extent);
    }
    // The old font is put back first, because a font must not be deleted while a device context
    // has it selected.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(window, dc);
    return measure;
}

// The result points into g_item, so it shows whatever a later paint or reset puts in that cell.
const DayCell* paintedCell(int m, int day) {
    for (int i = 0; i < kGridColumns; ++i) {
        for (int r = 0; r < kGridRows; ++r) {
            const DayCell& cell = g_item.cells[dayCellIndex(m, i, r)];
            if (cell.day == day) {
                return &cell;
            }
        }
    }
    return nullptr;
}

int64_t storedMonthMask(int category, const MonthDate& month) {
    const std::wstring path = L"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate" +
                              std::to_wstring(category) + L"\\" + std::to_wstring(month.year) +
                              std::to_wstring(month.month);
    const std::wstring value = L"cday" + std::to_wstring(category) + L"DWORD";
    DWORD mask = 0;
    DWORD size = sizeof mask;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, path.c_str(), value.c_str(), RRF_RT_REG_DWORD, nullptr,
                     &mask, &size) != ERROR_SUCCESS) {
        return -1;
    }
    // The wider return type keeps -1 apart from a full mask: 0xFFFFFFFF comes back as 4294967295.
    return mask;
}

HWND openShellItem(RecordingHost& host, TODAYLISTITEM& listItem) {
    deleteItemKey();
    openRecordingHost(host);
    if (host.window == nullptr) {
        return nullptr;
    }
    // The state is reset before libraryAttach and the item's entry run, so neither starts from
    // what an earlier test left. The caller has to destroy both windows.
    g_item = ItemState{};
    g_settings = Settings{};
    libraryAttach(GetModuleHandleW(nullptr));
    return InitializeCustomItem(&listItem, host.window);
}

HWND labelsmithWindowOf(DWORD processId) {
    HWND window = FindWindowW(L"LABELSMITH", L"labelsmith");
    DWORD owner = 0;
    if (window != nullptr) {
        GetWindowThreadProcessId(window, &owner);
    }
    // A window of the same class and title may belong to another labelsmith process, so the owner
    // decides.
    return owner == processId ? window : nullptr;
}
