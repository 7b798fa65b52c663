/*
 * Resolves a dialog's colour code to the setting behind it, for reading and for storing. Both
 * paths look the code up in kColourTargets and then branch on dayColour: day colours go through
 * their row's pair of members, other codes through the entry's accessor. Compile-time checks guard
 * the table that the lookup depends on.
 */
#include "dialogs/colour_targets.h"

#include "settings/value_table.h"

#include <iterator>

namespace {

// Codes are unique, and the day-colour codes name ten different rows.
constexpr bool targetsDistinct() {
    for (std::size_t i = 0; i < std::size(kColourTargets); ++i) {
        for (std::size_t j = i + 1; j < std::size(kColourTargets); ++j) {
            const ColourTarget& a = kColourTargets[i];
            const ColourTarget& b = kColourTargets[j];
            // Rows are compared only between day colours, since the other entries all carry Header
            // as a filler.
            if (a.code == b.code || (a.dayColour && b.dayColour && a.row == b.row)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(std::size(kColourTargets) == 16);
static_assert(targetsDistinct());

} // namespace

const ColourTarget* findColourTarget(int32_t code) {
    for (const ColourTarget& target : kColourTargets) {
        if (target.code == code) {
            return &target;
        }
    }
    return nullptr;
}

uint32_t targetColour(Settings& settings, int32_t code, bool darkText, int32_t category) {
    const ColourTarget* target = findColourTarget(code);
    if (target == nullptr) {
        return 0;
    }
    if (target->dayColour) {
        // The row's enum value is the index, so kDayColourRows must keep the order of
        // DayColourRow.
        const DayColourRowFields& pair = kDayColourRows[static_cast<int>(target->row)];
        return darkText ? settings.*pair.dark : settings.*pair.notDark;
    }
    return *target->value(settings, category);
}

bool storePickedColour(Settings& settings, int32_t code, uint32_t colour, int32_t category) {
    const ColourTarget* target = findColourTarget(code);
    if (target == nullptr) {
        return false;
    }
    // Test dayColour before using row: code 150 also carries Header, and would otherwise recolour
    // the header.
    if (target->dayColour) {
        pickDayColour(settings, target->row, colour); // saves the main group
        return true;
    }
    *target->value(settings, category) = colour;
    saveSettingsGroup(settings, target->group);
    return true;
}
