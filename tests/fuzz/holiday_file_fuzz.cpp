// Fuzzing the holiday-file reader: any bytes, read as the item reads fete1.txt .. fete3.txt,
// into the custom-holiday store of the in-memory registry, which must then hold every date read.
#include "calendar/user_file.h"
#include "settings/custom_holidays.h"
#include "settings/holiday_file.h"
#include "settings/registry_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    memoryRegistryReset();
    CustomHolidayStore store;
    // Every date the reader takes, heard as the text is stored, each month read back once.
    std::vector<HolidayDate> dates;
    storeHolidayText(
        store, decodeUserFile(bytes).text,
        [](void* context, const HolidayWord& word) {
            if (word.kind == HolidayWordKind::Date) {
                static_cast<std::vector<HolidayDate>*>(context)->push_back(
                    {word.year, word.month, word.day});
            }
        },
        &dates);
    std::sort(dates.begin(), dates.end());
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const HolidayDate& date = dates[i];
        if (date.year < 1900 || date.year > 2200 || date.month < 1 || date.month > 12 ||
            date.day < 1 || date.day > 31) {
            std::abort();
        }
        if (i == 0 || dates[i - 1].year != date.year || dates[i - 1].month != date.month) {
            loadHolidayMonth(store, date.year, date.month);
        }
        if ((store.mask >> (date.day - 1) & 1u) == 0) {
            std::abort();
        }
    }
    if (memoryOpenKeyCount() != 0) {
        std::abort();
    }
    return 0;
}
