// Every option of the item, one field per registry value of the item key, at its initial value.
#pragma once

#include <cstdint>

enum class SettingsGroup {
    Main,
    Position,
    Height,
    Category,
    Appointment,
    AppointmentPosition,
    PastDay
};

struct Settings {
    int32_t uilang = 2;
    int32_t hdcountry = 2;
    int32_t fonts = 5;
    int32_t nummondisp = 3;
    bool startlastm = false;
    bool ciconoff = false;
    bool jiconoff = false;
    bool realvga = false;
    int32_t heighttype = 1;
    int32_t heightvalue = 100;
};

// The item key below HKEY_LOCAL_MACHINE.
inline constexpr const char16_t* kItemKeyPath = u"Software\\Microsoft\\Today\\Items\\Moonleaf";

void loadSettingsGroup(Settings& settings, SettingsGroup group);
void saveSettingsGroup(const Settings& settings, SettingsGroup group);
void loadCategoryNames(Settings& settings);
