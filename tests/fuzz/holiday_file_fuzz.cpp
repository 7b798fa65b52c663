// Fuzzing the holiday-file reader: any bytes, read as the item reads fete1.txt .. fete3.txt,
// into the custom-holiday store of the in-memory registry.
#include "calendar/user_file.h"
#include "settings/custom_holidays.h"
#include "settings/holiday_file.h"
#include "settings/registry_memory.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    memoryRegistryReset();
    CustomHolidayStore store;
    storeHolidayText(store, decodeUserFile(bytes).text);
    // Every date the reader takes is one the store may hold.
    for (const HolidayDate& date : holidayFileDates(bytes)) {
        if (date.year < 1900 || date.year > 2200 || date.month < 1 || date.month > 12 ||
            date.day < 1 || date.day > 31) {
            std::abort();
        }
        loadHolidayMonth(store, date.year, date.month);
        if ((store.mask >> (date.day - 1) & 1u) == 0) {
            std::abort();
        }
    }
    if (memoryOpenKeyCount() != 0) {
        std::abort();
    }
    return 0;
}
