// The month keys that a settings export holds below a category's subkey or customholiday1,
// named by the decimal year and then the decimal month without a leading zero (20083, 200812).
#pragma once

#include <string>
#include <vector>

struct MonthKey {
    int year = 0;
    int month = 0;
    std::u16string name;
};

// The month that a key's name stands for; false for any other name. A four-digit year is read
// first, so no two months share a name.
bool monthOfKeyName(std::u16string_view name, int& year, int& month);

// The month keys below customdateN and below customholiday1, in date order; names that are not
// months are left out (keysNotMonths lists them).
std::vector<MonthKey> categoryMonthKeys(int category);
std::vector<MonthKey> holidayMonthKeys();
std::vector<std::u16string> keysNotMonths(const std::u16string& path);
