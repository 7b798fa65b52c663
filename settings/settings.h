// Every option of the item, one field per registry value of the item key, at its initial value.
// The record lives for as long as the library is loaded; the item window reads and changes it but
// never resets it, so the ValueTexts inside it outlive any one item window.
#pragma once

#include <cstdint>

// The groups in which the values travel; each is loaded and saved as a unit.
enum class SettingsGroup {
    Main,
    Position,
    Height,
    Category,
    Appointment,
    AppointmentPosition,
    PastDay
};

// The codes of the enumerated options. The fields that hold them are plain int32_t because some
// load rules take a stored number over without a range test.
enum UiLanguage : int32_t { // uilang
    UiLanguageEnglish = 1,
    UiLanguageJapanese = 2,
    UiLanguageFile = 3, // texts from lang.txt
};

enum HolidayCountry : int32_t { // hdcountry
    HolidayCountryUnitedStates = 1,
    HolidayCountryJapan = 2,
    HolidayCountryNone = 3,
    HolidayCountryFile1 = 4, // fete1.txt
    HolidayCountryFile2 = 5, // fete2.txt
    HolidayCountryFile3 = 6, // fete3.txt
};

enum TapAction : int32_t { // link
    TapActionOpenScheduler = 10,
    TapActionAppointments = 11,
    TapActionNothing = 12,
};

enum LinkedScheduler : int32_t { // yoteihyotype
    LinkedSchedulerCalendar = 1,
    LinkedSchedulerOffisnailDate = 2,
    LinkedSchedulerOffisnailDatePlus = 3,
    LinkedSchedulerSaiSuke = 4,
};

enum DayShape : int32_t { // bkground (stored as shape + 1), cdayNbkshape (stored as is)
    DayShapeCircle = 0,
    DayShapeRoundedSquare = 1,
    DayShapeSquare = 2,
    DayShapeBrush = 3,
};

// Built-in background pairs: d while the Today text colour is dark, nd otherwise. 0x00BBGGRR.
constexpr uint32_t kDefaultStbkclrd = 0xFFA6A6;
constexpr uint32_t kDefaultStbkclrnd = 0xFF0000;
constexpr uint32_t kDefaultSubkclrd = 0xFF80FF;
constexpr uint32_t kDefaultSubkclrnd = 0x0000FF;
constexpr uint32_t kDefaultHlbkclrd = 0xFF80FF;
constexpr uint32_t kDefaultHlbkclrnd = 0x0000FF;
constexpr uint32_t kDefaultTdbkclrd = 0x80FF80;
constexpr uint32_t kDefaultTdbkclrnd = 0x00C400;

// The text of one text-form value as last read or written: at most 9 characters and a null.
constexpr int kValueTextCapacity = 10;
struct ValueText {
    char16_t text[kValueTextCapacity] = {};
};

// The registry type and bytes of one value of the item key, as last read or written; unknown
// when it has not been, or when it was larger than any value the item writes.
constexpr int kStoredValueBytes = 2 * kValueTextCapacity;
struct StoredValue {
    bool known = false;
    uint32_t type = 0;
    uint32_t size = 0;
    uint8_t bytes[kStoredValueBytes] = {};
};
// One per distinct value name of the item key's settings.
constexpr int kStoredValueCount = 101;

// One ValueText per text-form value; link has one shared by the main and appointment groups.
// Empty when the library is loaded.
struct ValueTexts {
    ValueText uilang, hdcountry, fonts, nummondisp, link, bkground;
    ValueText smonday, bkoffwe, bkoffho, bkoffto, ciconoff, startlastm, jiconoff, realvga;
    ValueText usdfclrhd, usdfclrwd, usdfclrst, usdfclrsu, usdfclrhl, usdfclrtd;
    ValueText usdfclrstbg, usdfclrsubg, usdfclrhlbg, usdfclrtdbg;
    ValueText aligntype, aligntypey, heighttype;
};

constexpr int kCategoryCount = 6;
constexpr int kCategoryNameCapacity = 256; // 255 characters and a null

// One custom-day category (cdayN... values, N = index + 1). The three options dontchangecolor,
// offbkcolor and showinmenu are held as the stored number and, beside it, the flag that everything
// else asks (on exactly when the stored number is not 0).
struct CustomDayCategory {
    char16_t name[kCategoryNameCapacity] = {}; // cdayNname below customdateN, up to the first null
    int32_t bkshape = DayShapeCircle;
    uint32_t bkclr = 0x000000;
    uint32_t txclr = 0x000000;
    int32_t dontchangecolor = 0;
    bool dontchangecolorOn = false;
    int32_t offbkcolor = 0;
    bool offbkcolorOn = false;
    int32_t showinmenu = 0;
    bool showinmenuOn = false;
};

struct Settings {
    // Main group: text-form values.
    int32_t uilang = UiLanguageJapanese;
    int32_t hdcountry = HolidayCountryJapan;
    int32_t fonts = 5; // 5 to 8; painting adds 3 while realvga is on
    int32_t nummondisp = 3;
    int32_t link = 0; // TapAction
    bool smonday = false;
    bool bkoffwe = false;
    bool bkoffho = false;
    bool bkoffto = false;
    int32_t bkground = DayShapeBrush; // DayShape
    bool ciconoff = false;
    bool startlastm = false;
    bool jiconoff = false;
    bool realvga = false;

    // Main group: the use-theme flag of each day-colour row.
    bool usdfclrhd = true;
    bool usdfclrwd = true;
    bool usdfclrst = true;
    bool usdfclrsu = true;
    bool usdfclrhl = true;
    bool usdfclrtd = true;
    bool usdfclrstbg = true;
    bool usdfclrsubg = true;
    bool usdfclrhlbg = true;
    bool usdfclrtdbg = true;

    // Main group: the day colours, d while the Today text colour is dark, nd otherwise.
    uint32_t hdclrd = 0x000000;
    uint32_t hdclrnd = 0x000000;
    uint32_t tdclrd = 0x000000;
    uint32_t tdclrnd = 0x000000;
    uint32_t wdclrd = 0x000000;
    uint32_t wdclrnd = 0x000000;
    uint32_t stclrd = 0x000000;
    uint32_t stclrnd = 0x000000;
    uint32_t suclrd = 0x000000;
    uint32_t suclrnd = 0x000000;
    uint32_t hlclrd = 0x000000;
    uint32_t hlclrnd = 0x000000;
    uint32_t stbkclrd = kDefaultStbkclrd;
    uint32_t stbkclrnd = kDefaultStbkclrnd;
    uint32_t subkclrd = kDefaultSubkclrd;
    uint32_t subkclrnd = kDefaultSubkclrnd;
    uint32_t hlbkclrd = kDefaultHlbkclrd;
    uint32_t hlbkclrnd = kDefaultHlbkclrnd;
    uint32_t tdbkclrd = kDefaultTdbkclrd;
    uint32_t tdbkclrnd = kDefaultTdbkclrnd;
    int32_t yoteihyotype = LinkedSchedulerCalendar; // LinkedScheduler

    // Position group.
    int32_t aligntype = 2;   // 1 left, 2 centred, 3 right, 4 custom X
    int32_t caledispxv = 30; // portrait
    int32_t caledispyv = 10;
    int32_t caledispxh = 50; // landscape
    int32_t caledispyh = 10;
    int32_t aligntypey = 1; // 1 top border, 2 custom Y

    // Height group.
    int32_t heighttype = 1; // 2: heightvalue; otherwise the computed height
    int32_t heightvalue = 100;

    // Category group and the names below customdate1..6.
    CustomDayCategory categories[kCategoryCount];

    // Appointment group (link is shared with the main group).
    uint32_t appointclr = 0x000000;
    int32_t appointday = 0;
    bool appointdayOn = false;
    uint32_t appheaderclr = 0x0000FF;
    uint32_t appactualclr = 0x00FF00;
    int32_t appyearformat = 2; // 1 d/m/y, 2 y/m/d, 3 m/d/y

    // Appointment-position group.
    int32_t yoteidispxv = 10;
    int32_t yoteidispyv = 10;
    int32_t yoteidispxh = 50;
    int32_t yoteidispyh = 50;

    // Past-day group.
    int32_t pastdaypsize = 1;
    uint32_t pastdayclr = 0xFFA6A6;
    int32_t pastdaymark = 0;
    bool pastdaymarkOn = false;

    // The ValueText of every text-form value.
    ValueTexts texts;

    // What the item key holds of each value as this library load last read or wrote it.
    StoredValue stored[kStoredValueCount];

    // What the last load could not read because the registry refused it (not because a value is
    // absent): bit unreadBit(group) for a group whose key or one of whose values could not be
    // read, kUnreadCategoryNames for the category names. A group that was not read is never
    // written back from what the record holds, until a later load reads it whole or the user
    // confirms it in its dialog.
    uint32_t unread = 0;
    // The groups whose last save could not write every value it had to (bit unreadBit(group)):
    // the record holds what the user chose, the key may not; saved again until it is written.
    uint32_t unsaved = 0;
};

constexpr uint32_t unreadBit(SettingsGroup group) {
    return 1u << static_cast<int>(group);
}
constexpr uint32_t kUnreadCategoryNames = 1u << 7;

// The item key below HKEY_LOCAL_MACHINE.
inline constexpr const char16_t* kItemKeyPath = u"Software\\Microsoft\\Today\\Items\\Moonleaf";

// Opens the item key (creating it), reads every value of the group, closes the key, then
// converts the group's ValueTexts by their load rules. A key that cannot be had changes nothing.
// True when the whole group was read (absent values included); otherwise the group is marked
// unread, and the values that could not be read keep what the record held.
bool loadSettingsGroup(Settings& settings, SettingsGroup group);
// Opens the item key (creating it), forms each text value by its save rule and writes every value
// of the group whose stored type and bytes would change, closes the key. Write failures are
// ignored. A group marked unread is not written at all: the record holds defaults or older
// values where the key may hold the user's.
void saveSettingsGroup(Settings& settings, SettingsGroup group);
// The OK of the group's dialog: what the dialog shows is the user's choice, so the group counts
// as read and is saved.
void confirmSettingsGroup(Settings& settings, SettingsGroup group);
// Reads the name of category index + 1 (cdayNname below customdateN, the key created when
// missing) into name: the whole stored value, cut to its first 255 characters, the rest of the
// buffer nulls. An absent or unreadable name leaves the buffer as it was. False when the key or
// the name could not be read (an absent name is read).
bool loadCategoryName(int index, char16_t (&name)[kCategoryNameCapacity]);
// Reads cday1name..cday6name from customdate1..customdate6; an absent name keeps the previous one.
// The names are marked unread while one of them could not be read.
void loadCategoryNames(Settings& settings);
// The loads of item creation: main, position, the category names, category, appointment,
// appointment-position, past-day, height.
void loadAllSettingsAtCreation(Settings& settings);
// Loads again what the last load could not read, and every load that creation runs after it, in
// creation's order. The bits of Settings::unread that were read this time.
uint32_t reloadUnreadSettings(Settings& settings);
// Saves again each group whose last save could not write all it had to.
void saveUnsavedSettings(Settings& settings);

// The ten rows of the day colours, each a pair of colours with a use-theme flag.
enum class DayColourRow {
    Header,
    Weekday,
    Today,
    Saturday,
    Sunday,
    Holiday,
    SaturdayBackground,
    SundayBackground,
    HolidayBackground,
    TodayBackground,
};

// Start of every paint: every text row whose flag is on takes the Today text colour, every
// background row whose flag is on its built-in pair; the main group is saved when any flag is on.
void applyThemeColours(Settings& settings, uint32_t todayTextColour);
// The reset of the day-colours dialog: text rows to the Today text colour, background rows to
// their built-in pairs, every flag on. Saves nothing.
void resetDayColours(Settings& settings, uint32_t todayTextColour);
// The user picked a colour for a row: both colours of the pair take it, the row's flag turns off,
// and the main group is saved at once.
void pickDayColour(Settings& settings, DayColourRow row, uint32_t colour);
