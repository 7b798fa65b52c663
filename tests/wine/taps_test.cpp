// Taps, the TapMenu and the commands of the item window, end to end in this process: the shell
// library's item in a recording host, taps and commands sent as messages, the programs that the
// item starts replaced by stand-ins that record their command lines.
#include "dialog_driver.h"
#include "dialogs/options_dialog_win32.h"
#include "item/item_win32.h"
#include "item/month_view.h"
#include "item/press_win32.h"
#include "labelsmith/launch_code.h"
#include "one_day.h"
#include "wine_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// Every program started from this process joins the job of the tests, so the job's count of
// processes tells exactly how many the item started, without waiting for any of them.
HANDLE testJob() {
    static HANDLE job = [] {
        // The desktop comes first: Wine starts its desktop process on the first call that needs
        // it, and that process must not join the job.
        GetDesktopWindow();
        HANDLE created = CreateJobObjectW(nullptr, nullptr);
        if (created != nullptr && !AssignProcessToJobObject(created, GetCurrentProcess())) {
            CloseHandle(created);
            created = nullptr;
        }
        return created;
    }();
    return job;
}

JOBOBJECT_BASIC_ACCOUNTING_INFORMATION jobCounts() {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    QueryInformationJobObject(testJob(), JobObjectBasicAccountingInformation, &info, sizeof info,
                              nullptr);
    return info;
}

struct Started {
    std::string program;    // the stand-in's own path
    std::string parameters; // its command line
};

std::string utf8(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::wstring programFiles() {
    return reinterpret_cast<const wchar_t*>(g_item.programFilesPath);
}

// Every program under Program Files that the item may start. Whatever the prefix holds there (an
// installed item's labelsmith, say) is set aside for the test and put back afterwards.
constexpr const wchar_t* kStartablePrograms[] = {
    L"\\OffisnailDate\\OffisnailDate.exe",
    L"\\OffisnailDate\\OffisnailDate6.exe",
    L"\\Offisnail\\Date+\\OffisnailDate+.exe",
    L"\\SaiSuke2007\\Saisuke.exe",
    L"\\Moonleaf\\labelsmith.exe",
};

class SetAside {
  public:
    void all() {
        for (const wchar_t* program : kStartablePrograms) {
            std::wstring path = programFiles() + program;
            if (MoveFileExW(path.c_str(), (path + kSuffix).c_str(), MOVEFILE_REPLACE_EXISTING)) {
                moved_.push_back(path);
            }
        }
    }
    void restore() {
        for (const std::wstring& path : moved_) {
            MoveFileExW((path + kSuffix).c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
        }
        moved_.clear();
    }

  private:
    static constexpr const wchar_t* kSuffix = L".set-aside";
    std::vector<std::wstring> moved_;
};

// The stand-in recorder placed under Program Files as another program, and removed again with
// the folders it needed.
class PlacedProgram {
  public:
    PlacedProgram(const std::wstring& folder, const wchar_t* name) {
        std::wstring path = programFiles();
        size_t start = 0;
        while (start < folder.size()) {
            size_t end = folder.find(L'\\', start);
            if (end == std::wstring::npos) {
                end = folder.size();
            }
            path += L"\\" + folder.substr(start, end - start);
            if (CreateDirectoryW(path.c_str(), nullptr)) {
                madeFolders_.push_back(path);
            }
            start = end + 1;
        }
        file_ = path + L"\\" + name;
        placed_ = CopyFileW(besideTests(L"standin-recorder.exe").c_str(), file_.c_str(), FALSE);
    }
    ~PlacedProgram() {
        DeleteFileW(file_.c_str());
        for (auto folder = madeFolders_.rbegin(); folder != madeFolders_.rend(); ++folder) {
            RemoveDirectoryW(folder->c_str());
        }
    }
    PlacedProgram(const PlacedProgram&) = delete;
    PlacedProgram& operator=(const PlacedProgram&) = delete;
    bool placed() const { return placed_; }
    std::string path() const { return lower(utf8(file_)); }

  private:
    std::wstring file_;
    std::vector<std::wstring> madeFolders_;
    bool placed_ = false;
};

// An item window of the shell library in a recording host, 480 x 200 at (0, 30), with
// the cells of a paint placed by the test.
class ItemTaps : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(testJob(), nullptr);
        log = ownFileBesideTests(L"started.txt");
        DeleteFileW(log.c_str());
        SetEnvironmentVariableW(L"MOONLEAF_STANDIN_LOG", log.c_str());
        window = openShellItem(host, listItem);
        ASSERT_NE(window, nullptr);
        SetWindowPos(window, nullptr, 0, 30, 480, 200, SWP_NOZORDER);
        // The test places the drawn days itself; nothing is painted over them.
        ValidateRect(window, nullptr);
        for (DayCell& cell : g_item.cells) {
            cell = DayCell{};
        }
        g_settings.nummondisp = 3; // an empty item key shows no month
        // The menus in Japanese, as a first installation has them (an empty key reads as English).
        g_settings.uilang = UiLanguageJapanese;
        ASSERT_FALSE(programFiles().empty());
        setAside.all();
        startedBefore = jobCounts().TotalProcesses;
    }
    void TearDown() override {
        waitForStartedPrograms();
        if (window != nullptr) {
            DestroyWindow(window);
        }
        setAside.restore();
        libraryDetach();
        closeRecordingHost(host);
        deleteItemKey();
        SetEnvironmentVariableW(L"MOONLEAF_STANDIN_LOG", nullptr);
        DeleteFileW(log.c_str());
    }

    // A drawn day of month position m as painting records it.
    void placeDay(int m, int column, int row, int32_t day, int32_t x, int32_t y) {
        g_item.cells[dayCellIndex(m, column, row)] = {day, x, y};
    }
    void tap(int x, int y) { SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    void command(WORD id) { SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    bool repaintRequested() {
        RECT update;
        return GetUpdateRect(window, &update, FALSE) != FALSE;
    }
    // How many programs the item started since the last call.
    DWORD programsStarted() {
        DWORD total = jobCounts().TotalProcesses;
        DWORD started = total - startedBefore;
        startedBefore = total;
        return started;
    }
    // Waits until every started program has ended; only this process is left in the job.
    void waitForStartedPrograms() {
        for (int i = 0; i < 3000 && jobCounts().ActiveProcesses > 1; ++i) {
            Sleep(10);
        }
        EXPECT_EQ(jobCounts().ActiveProcesses, 1u) << "a started program did not end";
    }
    std::vector<Started> recordedStarts() {
        waitForStartedPrograms();
        std::vector<Started> starts;
        for (const std::string& line : splitLines(readTextFile(log))) {
            size_t bar = line.find('|');
            if (bar != std::string::npos) {
                starts.push_back({lower(line.substr(0, bar)), line.substr(bar + 1)});
            }
        }
        DeleteFileW(log.c_str());
        return starts;
    }
    void tapAndExpectStart(int x, int y, const std::string& program,
                           const std::string& parameters) {
        tap(x, y);
        EXPECT_EQ(programsStarted(), 1u);
        std::vector<Started> starts = recordedStarts();
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].program, program);
        EXPECT_EQ(starts[0].parameters, parameters);
    }

    RecordingHost host;
    TODAYLISTITEM listItem{};
    HWND window = nullptr;
    std::wstring log;
    DWORD startedBefore = 0;
    SetAside setAside;
};

// The font-size table's large-screen row for size 5: the day cells are 12 wide, 16 high.
TEST_F(ItemTaps, ADayTapWithLinkTenOpensTheDeviceCalendarOnThatDate) {
    g_settings.link = TapActionOpenScheduler;
    g_settings.yoteihyotype = LinkedSchedulerCalendar;
    g_item.monthDates[0] = {2008, 12};
    g_item.monthDates[1] = {2009, 1};
    placeDay(0, 4, 4, 25, 100, 100);
    placeDay(1, 5, 1, 9, 300, 60);
    ValidateRect(window, nullptr);

    const std::string poutlook = lower(utf8(besideTests(L"poutlook.exe")));
    tapAndExpectStart(101, 101, poutlook, "calendar -vd -d20081225");
    EXPECT_TRUE(g_item.selected.chosen);
    EXPECT_EQ(g_item.selected.year, 2008);
    EXPECT_EQ(g_item.selected.month, 12);
    EXPECT_EQ(g_item.selected.day, 25);
    tapAndExpectStart(312, 76, poutlook, "calendar -vd -d20090109");
    EXPECT_EQ(g_item.selected.day, 9);
    // The edges of the cell are outside it.
    const ItemLayout& layout = g_item.layout;
    tap(100, 101);
    tap(100 + layout.digitWidth + 1, 101);
    tap(101, 100 + layout.lineHeight + 1);
    EXPECT_EQ(programsStarted(), 0u);
    EXPECT_FALSE(repaintRequested());
}

TEST_F(ItemTaps, SaiSukeGetsTheSpacedDateFromProgramFiles) {
    PlacedProgram saisuke(L"SaiSuke2007", L"Saisuke.exe");
    ASSERT_TRUE(saisuke.placed());
    g_settings.link = TapActionOpenScheduler;
    g_settings.yoteihyotype = LinkedSchedulerSaiSuke;
    g_item.monthDates[0] = {2008, 10};
    g_item.monthDates[1] = {2008, 11};
    placeDay(0, 5, 0, 3, 200, 50);
    placeDay(1, 6, 2, 15, 400, 90);
    tapAndExpectStart(201, 51, saisuke.path(), "-d 2008 10 03");
    tapAndExpectStart(401, 91, saisuke.path(), "-d 2008 11 15");
}

TEST_F(ItemTaps, OffisnailDateFallsBackToItsSixthEdition) {
    PlacedProgram sixth(L"OffisnailDate", L"OffisnailDate6.exe");
    ASSERT_TRUE(sixth.placed());
    g_settings.link = TapActionOpenScheduler;
    g_settings.yoteihyotype = LinkedSchedulerOffisnailDate;
    g_item.monthDates[0] = {2009, 1};
    placeDay(0, 5, 1, 9, 200, 50);
    tapAndExpectStart(201, 51, sixth.path(), "calendar -vd -d20090109");
}

TEST_F(ItemTaps, AMissingSchedulerStartsNothing) {
    g_settings.link = TapActionOpenScheduler;
    g_item.monthDates[0] = {2008, 12};
    placeDay(0, 4, 4, 25, 100, 100);
    for (int32_t scheduler : {2, 3, 4, 0, 5}) {
        SCOPED_TRACE(scheduler);
        g_settings.yoteihyotype = scheduler;
        tap(101, 101);
        EXPECT_EQ(programsStarted(), 0u);
    }
    // The tap still selected the day.
    EXPECT_TRUE(g_item.selected.chosen);
    EXPECT_EQ(g_item.selected.day, 25);
}

// A visible top-level window of the class that belongs to this process, or null. Other programs
// of the same Wine prefix may show windows of the same class meanwhile.
struct WindowSearch {
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK matchOwnWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    wchar_t name[32] = L"";
    DWORD process = 0;
    GetClassNameW(window, name, 32);
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && lstrcmpiW(name, search->className) == 0 &&
        IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND findOwnWindow(const wchar_t* className) {
    WindowSearch search{className, nullptr};
    EnumWindows(matchOwnWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Watches for a message box of this process while a command runs, and closes it.
struct MessageBoxWatch {
    HANDLE thread = nullptr;
    volatile LONG stop = 0;
    volatile LONG seen = 0;

    static DWORD WINAPI watch(void* parameter) {
        auto* self = static_cast<MessageBoxWatch*>(parameter);
        while (InterlockedCompareExchange(&self->stop, 0, 0) == 0) {
            HWND box = findOwnWindow(L"#32770");
            if (box != nullptr) {
                InterlockedExchange(&self->seen, 1);
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            }
            Sleep(20);
        }
        return 0;
    }
    void start() { thread = CreateThread(nullptr, 0, watch, this, 0, nullptr); }
    bool finish() {
        InterlockedExchange(&stop, 1);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        return seen != 0;
    }
};

TEST_F(ItemTaps, LabelsmithStartsFromTheItemFolderWithTheLaunchCode) {
    {
        // Not installed: the start fails, silently.
        MessageBoxWatch watch;
        watch.start();
        command(40069);
        EXPECT_FALSE(watch.finish()) << "a failed start showed a message";
        EXPECT_EQ(programsStarted(), 0u);
    }
    PlacedProgram labelsmith(L"Moonleaf", L"labelsmith.exe");
    ASSERT_TRUE(labelsmith.placed());
    EXPECT_EQ(labelsmith.path(), lower(utf8(programFiles() + L"\\Moonleaf\\labelsmith.exe")));
    command(40069);
    EXPECT_EQ(programsStarted(), 1u);
    std::vector<Started> starts = recordedStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, labelsmith.path());
    EXPECT_EQ(starts[0].parameters, std::to_string(kLaunchCode));
}

TEST_F(ItemTaps, LinkElevenOpensTheCreationDateFromTheAppointmentHeader) {
    g_settings.link = TapActionAppointments;
    g_settings.yoteihyotype = LinkedSchedulerCalendar;
    g_item.monthDates[0] = {2008, 12};
    placeDay(0, 4, 4, 25, 100, 100);
    tap(101, 101);
    EXPECT_EQ(programsStarted(), 0u);
    EXPECT_EQ(g_item.selected.day, 25);

    // 480 x 640 is portrait: the area starts at (yoteidispxv, yoteidispyv), here in the
    // calendar area, 15 characters wide and a line and 2 pixels high, bounds included.
    g_settings.yoteidispxv = 150;
    g_settings.yoteidispyv = 120;
    const int right = 150 + 15 * g_item.layout.charWidth;
    const int bottom = 120 + g_item.layout.lineHeight + 2;
    tap(149, 120);
    tap(150, bottom + 1);
    EXPECT_EQ(programsStarted(), 0u);
    char expected[40];
    std::snprintf(expected, sizeof expected, "calendar -vd -d%04d%02d%02d",
                  g_item.creationDate.year, g_item.creationDate.month, g_item.creationDate.day);
    const std::string poutlook = lower(utf8(besideTests(L"poutlook.exe")));
    tapAndExpectStart(right, bottom, poutlook, expected);

    // Link 12 does nothing there.
    g_settings.link = TapActionNothing;
    tap(right, bottom);
    tap(101, 101);
    EXPECT_EQ(programsStarted(), 0u);
}

int daysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Carries out the pending repaint, then checks that the three months from year-month are the
// ones drawn, each with every one of its days in the cells.
void expectPaintedMonths(HWND window, int year, int month) {
    UpdateWindow(window);
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(g_item.monthDates[m].year, year);
        EXPECT_EQ(g_item.monthDates[m].month, month);
        int drawn = 0;
        int last = 0;
        for (int i = 0; i < kGridColumns; ++i) {
            for (int r = 0; r < kGridRows; ++r) {
                const DayCell& cell = g_item.cells[dayCellIndex(m, i, r)];
                if (cell.day != 0) {
                    ++drawn;
                    last = std::max(last, static_cast<int>(cell.day));
                }
            }
        }
        EXPECT_EQ(drawn, daysInMonth(year, month));
        EXPECT_EQ(last, daysInMonth(year, month));
        if (++month == 13) {
            month = 1;
            ++year;
        }
    }
}

// The months painted follow the arrows, and the today dot brings back today's: every expectation
// from one date (onOneDay), which the item reads as well at the dot.
TEST_F(ItemTaps, ArrowsAndTheDotMoveThePaintedMonths) {
    onOneDay([&](const SYSTEMTIME& now) {
        // The months that the item's creation shows, as it takes them from today, with the move
        // icons on.
        g_settings.startlastm = false;
        g_settings.jiconoff = false;
        resetToToday(g_item.view, g_settings, dateOf(now));
        InvalidateRect(window, nullptr, TRUE);
        expectPaintedMonths(window, now.wYear, now.wMonth);
        // The icon positions of that paint.
        const ItemLayout& layout = g_item.layout;
        const int rowY = layout.iconY + 8;

        ValidateRect(window, nullptr);
        tap(layout.previousArrowX + 1, rowY);
        EXPECT_TRUE(repaintRequested());
        int year = now.wMonth == 1 ? now.wYear - 1 : now.wYear;
        int month = now.wMonth == 1 ? 12 : now.wMonth - 1;
        EXPECT_EQ(g_item.view.firstYear, year);
        EXPECT_EQ(g_item.view.firstMonth, month);
        expectPaintedMonths(window, year, month);

        for (int i = 0; i < 14; ++i) {
            ValidateRect(window, nullptr);
            tap(layout.nextArrowX + layout.arrowWidth - 1, rowY);
            EXPECT_TRUE(repaintRequested());
            if (++month == 13) {
                month = 1;
                ++year;
            }
            expectPaintedMonths(window, year, month);
        }

        // A pixel off the icons: nothing moves, nothing repaints.
        ValidateRect(window, nullptr);
        tap(layout.previousArrowX, rowY);
        tap(layout.todayDotX + layout.dotWidth, rowY);
        tap(layout.nextArrowX + layout.arrowWidth, rowY);
        EXPECT_FALSE(repaintRequested());
        EXPECT_EQ(g_item.view.firstMonth, month);

        tap(layout.todayDotX + 1, rowY);
        EXPECT_TRUE(repaintRequested());
        expectPaintedMonths(window, now.wYear, now.wMonth);

        // Without the move icons their places do nothing.
        g_settings.jiconoff = true;
        ValidateRect(window, nullptr);
        tap(layout.previousArrowX + 1, rowY);
        tap(layout.nextArrowX + 1, rowY);
        EXPECT_FALSE(repaintRequested());
        EXPECT_EQ(g_item.view.firstMonth, now.wMonth);
    });
}

TEST_F(ItemTaps, APaintedDayOpensTheCalendarOnItsDate) {
    g_settings.link = TapActionOpenScheduler;
    g_settings.yoteihyotype = LinkedSchedulerCalendar;
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    // Day 5 of the second month, wherever the paint put it.
    const DayCell* fifth = paintedCell(1, 5);
    ASSERT_NE(fifth, nullptr);
    const MonthDate shown = g_item.monthDates[1];
    char expected[40];
    std::snprintf(expected, sizeof expected, "calendar -vd -d%04d%02d05", shown.year, shown.month);
    const std::string poutlook = lower(utf8(besideTests(L"poutlook.exe")));
    tapAndExpectStart(fifth->x + 1, fifth->y + 1, poutlook, expected);
    EXPECT_EQ(g_item.selected.year, shown.year);
    EXPECT_EQ(g_item.selected.month, shown.month);
    EXPECT_EQ(g_item.selected.day, 5);
    EXPECT_FALSE(repaintRequested());
}

// Three months at the largest font size are wider than the usable width of every screen but the
// widest: the first month still starts inside the window, and a tap at the middle of a day in its
// first column opens the calendar on that day.
TEST_F(ItemTaps, AtTheLargestSizeADayInTheFirstColumnOfThreeMonthsOpensItsDate) {
    g_settings.link = TapActionOpenScheduler;
    g_settings.yoteihyotype = LinkedSchedulerCalendar;
    g_settings.fonts = 8;
    g_settings.aligntype = 2;
    // The refresh query takes the size's estimate, from which the paint places the months.
    SendMessageW(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&listItem), 0);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    // Row 1 of a month always has a day in its first column.
    const DayCell first = g_item.cells[dayCellIndex(0, 0, 1)];
    ASSERT_NE(first.day, 0);
    const int x = first.x + g_item.layout.digitWidth / 2;
    const int y = first.y + g_item.layout.lineHeight / 2;
    ASSERT_GT(x, 0) << "the middle of the first column lies left of the window";
    const MonthDate shown = g_item.monthDates[0];
    char expected[40];
    std::snprintf(expected, sizeof expected, "calendar -vd -d%04d%02d%02d", shown.year, shown.month,
                  first.day);
    tapAndExpectStart(x, y, lower(utf8(besideTests(L"poutlook.exe"))), expected);
    EXPECT_EQ(g_item.selected.day, first.day);
}

// What a second thread read from the popup menu that the item tracked.
struct MenuReading {
    bool found = false;
    HMENU menu = nullptr;
    RECT rect{};
    std::vector<std::wstring> captions; // "-" for a separator
    std::vector<UINT> ids;              // 0xFFFFFFFF for the submenu
    HMENU submenu = nullptr;
    std::vector<std::wstring> submenuCaptions;
    std::vector<UINT> submenuIds;
};

std::wstring menuCaption(HMENU menu, int position) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
    if (info.fType & MFT_SEPARATOR) {
        return L"-";
    }
    wchar_t caption[128] = L"";
    GetMenuStringW(menu, static_cast<UINT>(position), caption, 128, MF_BYPOSITION);
    return caption;
}

// The popup menu that this process tracks now, with its menu; false while there is none.
bool trackedMenu(HWND& popup, HMENU& menu) {
    popup = findOwnWindow(L"#32768");
    menu = popup != nullptr ? reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0))
                            : nullptr;
    if (menu == nullptr) {
        Sleep(20);
        return false;
    }
    return true;
}

DWORD WINAPI readTrackedMenu(void* parameter) {
    auto* reading = static_cast<MenuReading*>(parameter);
    HWND popup = nullptr;
    HMENU menu = nullptr;
    for (int i = 0; i < 1000 && !reading->found; ++i) {
        if (!trackedMenu(popup, menu)) {
            continue;
        }
        reading->found = true;
        reading->menu = menu;
        GetWindowRect(popup, &reading->rect);
        for (int position = 0; position < GetMenuItemCount(menu); ++position) {
            reading->captions.push_back(menuCaption(menu, position));
            reading->ids.push_back(GetMenuItemID(menu, position));
        }
        reading->submenu = GetSubMenu(menu, 4);
        for (int position = 0; position < GetMenuItemCount(reading->submenu); ++position) {
            reading->submenuCaptions.push_back(menuCaption(reading->submenu, position));
            reading->submenuIds.push_back(GetMenuItemID(reading->submenu, position));
        }
        EndMenu();
    }
    return 0;
}

MenuReading tapAndReadMenu(HWND window, int x, int y) {
    MenuReading reading;
    HANDLE reader = CreateThread(nullptr, 0, readTrackedMenu, &reading, 0, nullptr);
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    WaitForSingleObject(reader, INFINITE);
    CloseHandle(reader);
    return reading;
}

const std::vector<std::wstring> kEnglishTapMenu = {
    L"Months && font size...",
    L"Calendar position...",
    L"Display height...",
    L"Language && holidays...",
    L"Day kinds",
    L"Linked calendar app...",
    L"Other settings...",
    L"-",
    L"About Moonleaf Basic...",
};
const std::vector<std::wstring> kEnglishDayKinds = {L"Colours...", L"Backgrounds..."};

void expectTapMenu(const MenuReading& reading) {
    ASSERT_TRUE(reading.found) << "no popup menu was tracked";
    const std::vector<std::wstring> captions = {
        L"カレンダーの表示範囲&&フォント設定...",
        L"カレンダーの表示位置設定...",
        L"カレンダーの高さ設定...",
        L"言語と祝日表示設定...",
        L"平日・土・日・祝日設定",
        L"連携する予定表設定...",
        L"その他の設定...",
        L"-",
        L"Moonleaf Basic について...",
    };
    EXPECT_EQ(reading.captions, captions);
    const std::vector<UINT> ids = {40051, 40095, 40100, 40055, 0xFFFFFFFFu, 40102, 40046, 0, 40016};
    EXPECT_EQ(reading.ids, ids);
    EXPECT_EQ(reading.submenu, g_library.dayKindMenu);
    EXPECT_EQ(reading.submenuCaptions, (std::vector<std::wstring>{L"色設定...", L"背景設定..."}));
    EXPECT_EQ(reading.submenuIds, (std::vector<UINT>{40053, 40054}));
}

TEST_F(ItemTaps, TheIconSquareOpensTheTapMenuAtTheTapPoint) {
    g_settings.jiconoff = true;
    g_settings.ciconoff = true;
    MenuReading first = tapAndReadMenu(window, 10, 10);
    expectTapMenu(first);
    POINT point = {10, 10};
    ClientToScreen(window, &point);
    EXPECT_EQ(first.rect.left, point.x);
    EXPECT_EQ(first.rect.top, point.y);
    EXPECT_EQ(g_library.tapMenu, first.menu);

    // A second tap builds a new menu with the same entries and destroys the first one, but not
    // the shared submenu.
    MenuReading second = tapAndReadMenu(window, 3, 3);
    expectTapMenu(second);
    EXPECT_EQ(g_library.tapMenu, second.menu);
    EXPECT_FALSE(IsMenu(first.menu));
    EXPECT_TRUE(IsMenu(g_library.dayKindMenu));
    EXPECT_EQ(GetMenuItemCount(g_library.dayKindMenu), 2);
    EXPECT_TRUE(IsMenu(second.menu));

    // Destroying the last TapMenu, as library detach does, leaves the submenu to be destroyed
    // once on its own.
    DestroyMenu(g_library.tapMenu);
    g_library.tapMenu = nullptr;
    EXPECT_TRUE(IsMenu(g_library.dayKindMenu));
}

// The language is taken when the menu opens: uilang 1 and 3 give the English captions, 2 and any
// other value the Japanese ones, in the same shared submenu.
TEST_F(ItemTaps, TheTapMenuSpeaksTheLanguageOfTheMomentItOpens) {
    struct Case {
        int32_t uilang;
        bool english;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{3, true}, Case{0, false},
                          Case{4, false}, Case{1, true}}) {
        SCOPED_TRACE(c.uilang);
        g_settings.uilang = c.uilang;
        const MenuReading reading = tapAndReadMenu(window, 10, 10);
        if (!c.english) {
            expectTapMenu(reading);
            continue;
        }
        ASSERT_TRUE(reading.found);
        EXPECT_EQ(reading.captions, kEnglishTapMenu);
        EXPECT_EQ(reading.submenu, g_library.dayKindMenu);
        EXPECT_EQ(reading.submenuCaptions, kEnglishDayKinds);
        EXPECT_EQ(reading.submenuIds, (std::vector<UINT>{40053, 40054}));
        const std::vector<UINT> ids = {40051, 40095, 40100, 40055, 0xFFFFFFFFu,
                                       40102, 40046, 0,     40016};
        EXPECT_EQ(reading.ids, ids);
    }
    g_settings.uilang = UiLanguageJapanese;
}

TEST_F(ItemTaps, TagCommandsMarkTheTappedDay) {
    g_settings.link = TapActionNothing;
    g_item.monthDates[0] = {2008, 12};
    placeDay(0, 4, 4, 25, 100, 100);
    const wchar_t* monthKey = L"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate2\\200812";
    auto storedMask = [&]() -> int64_t {
        DWORD mask = 0;
        DWORD size = sizeof mask;
        if (RegGetValueW(HKEY_LOCAL_MACHINE, monthKey, L"cday2DWORD", RRF_RT_REG_DWORD, nullptr,
                         &mask, &size) != ERROR_SUCCESS) {
            return -1;
        }
        return mask;
    };
    // No day selected yet: nothing is stored, no refresh asked for.
    g_item.refreshPending = false;
    command(40071);
    EXPECT_EQ(storedMask(), -1);
    EXPECT_FALSE(g_item.refreshPending);

    tap(101, 101);
    EXPECT_EQ(programsStarted(), 0u);
    command(40071);
    EXPECT_EQ(storedMask(), 1 << 24);
    EXPECT_TRUE(g_item.refreshPending);
    command(40071);
    EXPECT_EQ(storedMask(), 0);
}

TEST_F(ItemTaps, AnUnknownCommandChangesNothing) {
    g_item.selected = {true, 2008, 12, 25};
    g_item.refreshPending = false;
    g_item.currentCategory = 2;
    const MonthView view = g_item.view;
    for (WORD id : {WORD{40042}, WORD{40052}, WORD{40076}, WORD{40078}, WORD{40101}, WORD{40103}}) {
        SCOPED_TRACE(id);
        command(id);
        EXPECT_EQ(g_item.view.firstYear, view.firstYear);
        EXPECT_EQ(g_item.view.firstMonth, view.firstMonth);
        EXPECT_EQ(g_item.view.firstWeekday, view.firstWeekday);
        EXPECT_TRUE(g_item.selected.chosen);
        EXPECT_EQ(g_item.selected.day, 25);
        EXPECT_EQ(g_item.currentCategory, 2);
        EXPECT_FALSE(g_item.refreshPending);
        EXPECT_EQ(programsStarted(), 0u);
        EXPECT_EQ(findOwnWindow(L"#32770"), nullptr);
    }
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                            L"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate1\\200812", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_FALSE(openOptionsDialog(g_library.instance, window, 40042));
    EXPECT_FALSE(openOptionsDialog(g_library.instance, window, 40069));
}

// The item window is 200 pixels high here; a drawn day below it (as a short item may record one)
// is where the stylus is lifted.
TEST_F(ItemTaps, APressLiftedOutsideTheItemWindowIsNoTap) {
    g_settings.link = TapActionOpenScheduler;
    g_settings.yoteihyotype = LinkedSchedulerCalendar;
    g_item.monthDates[0] = {2008, 12};
    placeDay(0, 3, 3, 18, 100, 100);
    placeDay(0, 4, 4, 25, 100, 230);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(101, 101));
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(101, 231));
    tap(101, 231);
    EXPECT_EQ(programsStarted(), 0u);
    EXPECT_EQ(g_item.selected.day, 0);
    // A lift that the host forwards without a press is the tap it always was.
    tapAndExpectStart(101, 231, lower(utf8(besideTests(L"poutlook.exe"))),
                      "calendar -vd -d20081225");
}

// What a second thread read from the day menu that a hold opened, and the entry it chose.
struct HeldMenu {
    UINT choose = 0; // the command to choose, by keys as a user would; 0: close the menu
    bool found = false;
    HMENU menu = nullptr;
    HMENU submenu = nullptr;
    RECT rect{};
    // Top to bottom: "-" for a separator, "> caption" for the submenu, "[x] caption id" for a
    // checked entry and "caption id" for any other.
    std::vector<std::wstring> lines;
    std::vector<std::wstring> submenuLines;
    volatile LONG stop = 0; // set when no menu is to be waited for any longer
};

std::vector<std::wstring> menuLines(HMENU menu, HMENU& submenu) {
    std::vector<std::wstring> lines;
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        const std::wstring caption = menuCaption(menu, position);
        const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
        if (caption == L"-") {
            lines.push_back(caption);
        } else if (GetSubMenu(menu, position) != nullptr) {
            submenu = GetSubMenu(menu, position);
            lines.push_back(L"> " + caption);
        } else {
            lines.push_back(((state & MF_CHECKED) != 0 ? L"[x] " : L"") + caption + L" " +
                            std::to_wstring(GetMenuItemID(menu, position)));
        }
    }
    return lines;
}

// Keys as the stylus-less user presses them, to the menu loop of the item's thread.
void pressKey(HWND popup, WPARAM key) {
    PostMessageW(popup, WM_KEYDOWN, key, 1);
    PostMessageW(popup, WM_KEYUP, key, 0xC0000001);
    Sleep(30);
}

// How many entries a key down takes from the top of the menu to the entry (separators are
// passed over), or -1 when the menu has no such entry.
int stepsTo(HMENU menu, UINT command) {
    int steps = 0;
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        if (menuCaption(menu, position) == L"-") {
            continue;
        }
        ++steps;
        if (GetMenuItemID(menu, position) == command) {
            return steps;
        }
    }
    return -1;
}

void chooseEntry(HWND popup, HeldMenu& reading) {
    const int direct = stepsTo(reading.menu, reading.choose);
    const int nested = reading.submenu != nullptr ? stepsTo(reading.submenu, reading.choose) : -1;
    if (direct < 0 && nested < 0) {
        EndMenu();
        return;
    }
    if (direct > 0) {
        for (int i = 0; i < direct; ++i) {
            pressKey(popup, VK_DOWN);
        }
    } else {
        for (int position = 0; position < GetMenuItemCount(reading.menu); ++position) {
            if (menuCaption(reading.menu, position) != L"-") {
                pressKey(popup, VK_DOWN);
            }
            if (GetSubMenu(reading.menu, position) == reading.submenu) {
                break;
            }
        }
        // The submenu opens with its first entry selected.
        pressKey(popup, VK_RIGHT);
        for (int i = 1; i < nested; ++i) {
            pressKey(popup, VK_DOWN);
        }
    }
    pressKey(popup, VK_RETURN);
}

DWORD WINAPI readHeldMenu(void* parameter) {
    auto* reading = static_cast<HeldMenu*>(parameter);
    HWND popup = nullptr;
    HMENU menu = nullptr;
    for (int i = 0;
         i < 500 && !reading->found && InterlockedCompareExchange(&reading->stop, 0, 0) == 0; ++i) {
        if (!trackedMenu(popup, menu)) {
            continue;
        }
        reading->found = true;
        reading->menu = menu;
        GetWindowRect(popup, &reading->rect);
        reading->lines = menuLines(menu, reading->submenu);
        HMENU none = nullptr;
        if (reading->submenu != nullptr) {
            reading->submenuLines = menuLines(reading->submenu, none);
        }
        chooseEntry(popup, *reading);
    }
    return 0;
}

// The categories' names as labelsmith stores them: 512 bytes of name and nulls.
void storeCategoryName(int category, const wchar_t* name) {
    const std::wstring path =
        L"Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate" + std::to_wstring(category);
    const std::wstring value = L"cday" + std::to_wstring(category) + L"name";
    wchar_t buffer[256] = {};
    lstrcpynW(buffer, name, 256);
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
    RegSetValueExW(key, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(buffer),
                   sizeof buffer);
    RegCloseKey(key);
}

// The item painted as the host shows it, with the categories that the day menu lists, and the
// stylus pressed and held on it.
class ItemHolds : public ItemTaps {
  protected:
    void SetUp() override {
        ItemTaps::SetUp();
        ready = CreateEventW(nullptr, TRUE, TRUE, TODAY_SHELL_READY_EVENT);
        ASSERT_NE(ready, nullptr);
        g_settings.link = TapActionOpenScheduler;
        g_settings.yoteihyotype = LinkedSchedulerCalendar;
        g_settings.categories[1].showinmenu = 1;
        g_settings.categories[1].showinmenuOn = true;
        g_settings.categories[1].txclr = kMarkColour;
        g_settings.categories[3].showinmenu = 1;
        g_settings.categories[3].showinmenuOn = true;
        storeCategoryName(2, L"Paydays");
        storeCategoryName(5, L"Football");
        repaint();
    }
    void TearDown() override {
        CloseHandle(ready);
        ItemTaps::TearDown();
    }
    // The host's refresh query, then the paint it asks for.
    void repaint() {
        SendMessageW(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&listItem),
                     0);
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
    }
    // Presses at (x, y) and keeps the stylus down while messages flow, until the day menu has
    // been read and the entry chosen (or the menu closed); then the lift.
    HeldMenu hold(int x, int y, UINT choose = 0) {
        HeldMenu reading;
        reading.choose = choose;
        HANDLE reader = CreateThread(nullptr, 0, readHeldMenu, &reading, 0, nullptr);
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        while (MsgWaitForMultipleObjects(1, &reader, FALSE, INFINITE, QS_ALLINPUT) !=
               WAIT_OBJECT_0) {
            pumpMessages();
        }
        CloseHandle(reader);
        pumpMessages(); // the chosen entry's command
        // The hold's own lift went to the menu (the real-input tests make it); a lift sent now
        // would be a lift-only tap after the hold.
        return reading;
    }
    // Sends the message and answers whether a menu was tracked meanwhile (it is closed).
    bool tracksMenu(UINT message, WPARAM wParam, LPARAM lParam) {
        HeldMenu reading;
        HANDLE reader = CreateThread(nullptr, 0, readHeldMenu, &reading, 0, nullptr);
        SendMessageW(window, message, wParam, lParam);
        InterlockedExchange(&reading.stop, 1);
        WaitForSingleObject(reader, INFINITE);
        CloseHandle(reader);
        return reading.found;
    }
    // The pixels of a drawn day's number in the mark's colour.
    int markedPixels(const DayCell& cell) {
        int marked = 0;
        for (COLORREF pixel :
             windowPixels(window, cell.x, cell.y, cell.x + g_item.layout.digitWidth + 1,
                          cell.y + g_item.layout.lineHeight + 1)) {
            marked += pixel == kMarkColour ? 1 : 0;
        }
        return marked;
    }

    static constexpr COLORREF kMarkColour = RGB(0x12, 0x9A, 0x3C);
    HANDLE ready = nullptr;
};

// The submenu and the entries below it, with the names stored for categories 2 and 5.
const std::vector<std::wstring> kDayMenuEntries = {
    L"> カスタム日の設定", L"カスタム日の名前の変更... 40069", L"予定の設定... 40089",
    L"過ぎた日の表示設定... 40093", L"予定の表示位置設定... 40098"};
const std::vector<std::wstring> kCategoryDialogEntries = {L"カテゴリ1 40077", L"Paydays 40079",
                                                          L"カテゴリ3 40081", L"カテゴリ4 40083",
                                                          L"Football 40085",  L"カテゴリ6 40087"};

std::vector<std::wstring> withEntries(std::vector<std::wstring> head) {
    head.insert(head.end(), kDayMenuEntries.begin(), kDayMenuEntries.end());
    return head;
}

// The day menu speaks the language of the moment it opens, as the TapMenu does: the stand-ins of
// unnamed categories and the entries in English for uilang 1 and 3, the names as written.
TEST_F(ItemHolds, TheDayMenuSpeaksTheLanguageOfTheMomentItOpens) {
    const DayCell* fifth = paintedCell(0, 5);
    ASSERT_NE(fifth, nullptr);
    const std::vector<std::wstring> english = {L"Paydays 40071",
                                               L"Category 4 40073",
                                               L"-",
                                               L"> Custom days",
                                               L"Rename custom days... 40069",
                                               L"Appointments... 40089",
                                               L"Past days... 40093",
                                               L"Appointment position... 40098"};
    const std::vector<std::wstring> englishDialogs = {L"Category 1 40077", L"Paydays 40079",
                                                      L"Category 3 40081", L"Category 4 40083",
                                                      L"Football 40085",   L"Category 6 40087"};
    for (int32_t uilang : {1, 2, 3, 0}) {
        SCOPED_TRACE(uilang);
        g_settings.uilang = uilang;
        HeldMenu held = hold(fifth->x + 1, fifth->y + 1);
        ASSERT_TRUE(held.found);
        if (uilang == 1 || uilang == 3) {
            EXPECT_EQ(held.lines, english);
            EXPECT_EQ(held.submenuLines, englishDialogs);
        } else {
            EXPECT_EQ(held.lines, withEntries({L"Paydays 40071", L"カテゴリ4 40073", L"-"}));
            EXPECT_EQ(held.submenuLines, kCategoryDialogEntries);
        }
    }
}

TEST_F(ItemHolds, AHoldOnADayOpensTheDayMenuWhoseCategoryMarksAndUnmarksIt) {
    // A day of the first month, so that the menu has room to open right of the press point.
    const DayCell* fifth = paintedCell(0, 5);
    ASSERT_NE(fifth, nullptr);
    const MonthDate month = g_item.monthDates[0];
    const int x = fifth->x + 1;
    const int y = fifth->y + 1;
    EXPECT_EQ(markedPixels(*fifth), 0);

    HeldMenu first = hold(x, y, CMD_TAG_CATEGORY2);
    ASSERT_TRUE(first.found) << "no menu after the hold";
    EXPECT_EQ(first.lines, withEntries({L"Paydays 40071", L"カテゴリ4 40073", L"-"}));
    EXPECT_EQ(first.submenuLines, kCategoryDialogEntries);
    POINT point = {x, y};
    ClientToScreen(window, &point);
    EXPECT_EQ(first.rect.left, point.x);
    EXPECT_EQ(first.rect.top, point.y);
    EXPECT_EQ(g_item.selected.year, month.year);
    EXPECT_EQ(g_item.selected.month, month.month);
    EXPECT_EQ(g_item.selected.day, 5);
    EXPECT_EQ(programsStarted(), 0u);
    EXPECT_EQ(storedMonthMask(2, month), 1 << 4);
    repaint();
    EXPECT_GT(markedPixels(*fifth), 0);

    HeldMenu second = hold(x, y, CMD_TAG_CATEGORY2);
    ASSERT_TRUE(second.found);
    EXPECT_EQ(second.lines, withEntries({L"[x] Paydays 40071", L"カテゴリ4 40073", L"-"}));
    EXPECT_EQ(storedMonthMask(2, month), 0);
    repaint();
    EXPECT_EQ(markedPixels(*fifth), 0);
    EXPECT_EQ(programsStarted(), 0u);
}

TEST_F(ItemHolds, AHoldOffTheDaysListsNoCategoryAndAQuickTapStaysATap) {
    // The icon row away from every icon, and the edge of a day's cell.
    const DayCell* first = paintedCell(0, 1);
    ASSERT_NE(first, nullptr);
    const ItemLayout& layout = g_item.layout;
    g_item.selected = {};
    for (POINT at : {POINT{layout.iconSize + 2, layout.iconY + 2}, POINT{first->x, first->y}}) {
        HeldMenu held = hold(at.x, at.y);
        ASSERT_TRUE(held.found);
        EXPECT_EQ(held.lines, kDayMenuEntries);
        EXPECT_EQ(held.submenuLines, kCategoryDialogEntries);
        EXPECT_FALSE(g_item.selected.chosen);
        EXPECT_EQ(g_library.dayMenu, held.menu);
        EXPECT_EQ(g_library.tapMenu, nullptr);
    }

    // A press lifted before the hold time: the tap as it always was.
    const DayCell* fifth = paintedCell(1, 5);
    ASSERT_NE(fifth, nullptr);
    const MonthDate month = g_item.monthDates[1];
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(fifth->x + 1, fifth->y + 1));
    char expected[40];
    std::snprintf(expected, sizeof expected, "calendar -vd -d%04d%02d05", month.year, month.month);
    tapAndExpectStart(fifth->x + 1, fifth->y + 1, lower(utf8(besideTests(L"poutlook.exe"))),
                      expected);
    // Its hold timer is gone, and a late tick of it would open nothing.
    EXPECT_FALSE(KillTimer(window, kHoldTimerId));
    EXPECT_FALSE(tracksMenu(WM_TIMER, kHoldTimerId, 0));
}

TEST_F(ItemHolds, APressThatMovesOpensNoMenuAndItsLiftIsATapWhereItLifts) {
    const DayCell* fifth = paintedCell(1, 5);
    const DayCell* twelfth = paintedCell(1, 12);
    ASSERT_NE(fifth, nullptr);
    ASSERT_NE(twelfth, nullptr);
    const MonthDate month = g_item.monthDates[1];
    const int x = fifth->x + 1;
    const int y = fifth->y + 1;
    const int dragX = GetSystemMetrics(SM_CXDRAG);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    // Within the tolerance the press may still become a hold; one pixel more and it cannot.
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + dragX, y));
    EXPECT_TRUE(g_item.press.pending);
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + dragX + 1, y));
    EXPECT_FALSE(g_item.press.pending);
    EXPECT_FALSE(KillTimer(window, kHoldTimerId)) << "the hold time still runs";
    EXPECT_FALSE(tracksMenu(WM_TIMER, kHoldTimerId, 0));
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(twelfth->x + 1, twelfth->y + 1));
    char expected[40];
    std::snprintf(expected, sizeof expected, "calendar -vd -d%04d%02d12", month.year, month.month);
    tapAndExpectStart(twelfth->x + 1, twelfth->y + 1, lower(utf8(besideTests(L"poutlook.exe"))),
                      expected);
    EXPECT_EQ(g_item.selected.day, 12);

    // A press held still after a small move is a hold.
    HeldMenu held = hold(x, y);
    EXPECT_TRUE(held.found);
}

// On the arrows, the today dot and the icon square a press held long is the tap it would have
// been: no hold time runs there, no day menu opens, and the lift acts.
TEST_F(ItemHolds, APressHeldOnAControlIsItsTapAtTheLift) {
    const ItemLayout& layout = g_item.layout;
    const int rowY = layout.iconY + 2;
    struct Control {
        const char* what;
        POINT at;
    };
    const Control controls[] = {
        {"previous arrow", {layout.previousArrowX + 1, rowY}},
        {"next arrow", {layout.nextArrowX + 1, rowY}},
        {"today dot", {layout.todayDotX + 1, rowY}},
        {"icon square", {2, 2}},
    };
    for (const Control& control : controls) {
        SCOPED_TRACE(control.what);
        const LPARAM at = MAKELPARAM(control.at.x, control.at.y);
        const MonthView before = g_item.view;
        ValidateRect(window, nullptr);
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        EXPECT_FALSE(KillTimer(window, kHoldTimerId)) << "a hold time runs on a control";
        EXPECT_FALSE(tracksMenu(WM_TIMER, kHoldTimerId, 0));
        EXPECT_EQ(g_library.dayMenu, nullptr);
        const bool menuAtLift = tracksMenu(WM_LBUTTONUP, 0, at);
        if (std::string(control.what) == "icon square") {
            EXPECT_TRUE(menuAtLift) << "the TapMenu";
            EXPECT_NE(g_library.tapMenu, nullptr);
        } else {
            EXPECT_FALSE(menuAtLift);
            EXPECT_TRUE(repaintRequested());
        }
        if (std::string(control.what) == "previous arrow") {
            EXPECT_NE(g_item.view.firstMonth, before.firstMonth);
        }
        resetToToday(g_item.view, g_settings, localToday());
    }
}

// A hold whose lift never reaches the item (the menu took it, or a host forwards only lifts) is
// over once its menu has closed: the next lift-only tap is a tap.
TEST_F(ItemHolds, AHoldEndsWithItsMenuAndTheNextLiftOnlyTapActs) {
    const DayCell* fifth = paintedCell(0, 5);
    ASSERT_NE(fifth, nullptr);
    HeldMenu reading;
    HANDLE reader = CreateThread(nullptr, 0, readHeldMenu, &reading, 0, nullptr);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(fifth->x + 1, fifth->y + 1));
    while (MsgWaitForMultipleObjects(1, &reader, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        pumpMessages();
    }
    CloseHandle(reader);
    pumpMessages();
    ASSERT_TRUE(reading.found);
    EXPECT_FALSE(g_item.press.held);

    const ItemLayout& layout = g_item.layout;
    const MonthView before = g_item.view;
    ValidateRect(window, nullptr);
    tap(layout.nextArrowX + 1, layout.iconY + 2);
    EXPECT_TRUE(repaintRequested());
    EXPECT_NE(g_item.view.firstMonth, before.firstMonth);
}

TEST_F(ItemHolds, TheRenameEntryStartsLabelsmithWithTheLaunchCode) {
    PlacedProgram labelsmith(L"Moonleaf", L"labelsmith.exe");
    ASSERT_TRUE(labelsmith.placed());
    HeldMenu held = hold(4, 40, CMD_START_LABELSMITH);
    ASSERT_TRUE(held.found);
    EXPECT_EQ(programsStarted(), 1u);
    std::vector<Started> starts = recordedStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, labelsmith.path());
    EXPECT_EQ(starts[0].parameters, std::to_string(kLaunchCode));
}

// Each dialog entry of the day menu and what tells its template: a control of that template
// with its caption or class, the portrait size (the tests' screen is 480 x 640), and for the
// category dialogs the category made current and its name shown.
struct DialogEntry {
    UINT command;
    int category;
    int control;
    const wchar_t* className;
    const wchar_t* caption; // null: not looked at
};

constexpr DialogEntry kDialogEntries[] = {
    {CMD_CATEGORY1, 1, IDC_CAT_IN_MENU, L"Button", L"Tap&&Holdメニューに表示"},
    {CMD_CATEGORY2, 2, IDC_CAT_NAME, L"Static", L"Paydays"},
    {CMD_CATEGORY3, 3, IDC_CAT_IN_MENU, L"Button", L"Tap&&Holdメニューに表示"},
    {CMD_CATEGORY4, 4, IDC_CAT_KEEP_TEXT, L"Button", L"テキスト色は変えない"},
    {CMD_CATEGORY5, 5, IDC_CAT_NAME, L"Static", L"Football"},
    {CMD_CATEGORY6, 6, IDC_CAT_NO_BG, L"Button", L"背景色をオフ"},
    {CMD_APPOINTMENT_MARKS, 0, IDC_APP_MARK_DAYS, L"Button", L"予定のある日に印を付ける"},
    {CMD_PAST_DAYS, 0, IDC_PAST_MARK, L"Button", L"過ぎた日に X 印をつける"},
    {CMD_APPOINTMENT_POSITION, 0, IDC_APPPOS_YH_UPDOWN, L"msctls_updown32", nullptr},
};

TEST_F(ItemHolds, EachDialogEntryOpensItsDialog) {
    for (const DialogEntry& entry : kDialogEntries) {
        SCOPED_TRACE(entry.command);
        g_item.currentCategory = 0;
        HeldMenu held;
        std::wstring className, caption;
        bool sized = false;
        const bool opened = driveDialogOpenedBy([&] { held = hold(4, 40, entry.command); },
                                                [&](HWND dialog, HWND) {
                                                    HWND control =
                                                        GetDlgItem(dialog, entry.control);
                                                    wchar_t text[64] = L"";
                                                    GetClassNameW(control, text, 64);
                                                    className = text;
                                                    GetWindowTextW(control, text, 64);
                                                    caption = text;
                                                    sized = hasTemplateSize(dialog, 136, 152);
                                                    pressOk(dialog);
                                                    return true;
                                                });
        ASSERT_TRUE(held.found);
        EXPECT_TRUE(opened);
        EXPECT_TRUE(sized) << "not the portrait template";
        EXPECT_EQ(className, entry.className);
        if (entry.caption != nullptr) {
            EXPECT_EQ(caption, entry.caption);
        }
        EXPECT_EQ(g_item.currentCategory, entry.category);
        EXPECT_EQ(findOwnWindow(L"#32770"), nullptr);
    }
}

TEST_F(ItemHolds, TheCategoryDialogsBoxListsTheCategoryInTheDayMenu) {
    const DayCell* fifth = paintedCell(0, 5);
    ASSERT_NE(fifth, nullptr);
    bool wasChecked = true;
    ASSERT_TRUE(driveDialogOpenedBy([&] { EXPECT_TRUE(hold(4, 40, CMD_CATEGORY3).found); },
                                    [&](HWND dialog, HWND) {
                                        wasChecked = controlChecked(dialog, IDC_CAT_IN_MENU);
                                        clickControl(dialog, IDC_CAT_IN_MENU);
                                        pressOk(dialog);
                                        return true;
                                    }));
    EXPECT_FALSE(wasChecked);
    EXPECT_EQ(storedItemNumber(L"cday3showinmenu"), std::optional<DWORD>(1));
    HeldMenu held = hold(fifth->x + 1, fifth->y + 1);
    ASSERT_TRUE(held.found);
    EXPECT_EQ(held.lines,
              withEntries({L"Paydays 40071", L"カテゴリ3 40072", L"カテゴリ4 40073", L"-"}));
}

TEST_F(ItemHolds, TwentyHoldsLeaveOneDayMenuAndDetachDestroysIt) {
    std::vector<HMENU> earlier;
    HeldMenu last;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        last = hold(4 + i, 40);
        ASSERT_TRUE(last.found);
        ASSERT_NE(last.submenu, nullptr);
        EXPECT_EQ(g_library.dayMenu, last.menu);
        for (HMENU menu : earlier) {
            EXPECT_FALSE(IsMenu(menu));
        }
        earlier.push_back(last.menu);
        earlier.push_back(last.submenu);
    }
    EXPECT_TRUE(IsMenu(last.menu));
    EXPECT_TRUE(IsMenu(last.submenu));
    EXPECT_TRUE(IsMenu(g_library.dayKindMenu));
    DestroyWindow(window);
    window = nullptr;
    libraryDetach();
    EXPECT_FALSE(IsMenu(last.menu));
    EXPECT_FALSE(IsMenu(last.submenu));
    EXPECT_EQ(g_library.dayMenu, nullptr);
    libraryAttach(GetModuleHandleW(nullptr));
}

} // namespace
