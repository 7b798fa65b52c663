/*
 * Finds the dialog of a command and turns its table row into opening steps and, at OK, into
 * settings. dialogFillSteps asks radioForValue and checkBoxShowsChecked what to check;
 * collectDialog goes the other way through valueOfCheckedRadio and collectCheckBox. Numeric fields
 * take a separate path through fieldPosition and fieldValueOfPosition. No state is kept here: the
 * caller passes the settings and the category, and the row's accessors lead to the value.
 */
#include "dialogs/dialog_table.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::size_t kDialogCount = std::size(kOptionsDialogs);
// A new dialog changes this count, the command total in commandsDistinct and the number of caption
// rows, which is held at two per dialog.
static_assert(kDialogCount == 13);

// Every template number belongs to one dialog and one orientation.
constexpr bool templatesDistinct() {
    uint16_t seen[2 * kDialogCount] = {};
    std::size_t count = 0;
    for (const OptionsDialog& dialog : kOptionsDialogs) {
        for (uint16_t id : {dialog.portraitTemplate, dialog.landscapeTemplate}) {
            for (std::size_t i = 0; i < count; ++i) {
                if (seen[i] == id) {
                    return false;
                }
            }
            seen[count++] = id;
        }
    }
    return true;
}
static_assert(templatesDistinct());

// Every command opens one dialog; the category dialog has one command per category.
constexpr bool commandsDistinct() {
    std::size_t total = 0;
    for (const OptionsDialog& a : kOptionsDialogs) {
        total += a.commands.size();
        for (const OptionsDialog& b : kOptionsDialogs) {
            for (uint16_t x : a.commands) {
                int matches = 0;
                for (uint16_t y : b.commands) {
                    matches += x == y ? 1 : 0;
                }
                // A command must turn up once in its own row and in no other. A number listed
                // twice in one row gives 2 matches and fails too.
                if (matches != (&a == &b ? 1 : 0)) {
                    return false;
                }
            }
        }
    }
    // Twelve dialogs with one command each and the category dialog with six. The loops alone would
    // accept a row without commands; the total does not.
    return total == 18;
}
static_assert(commandsDistinct());
static_assert(std::size(dialog_rows::kCategoryCommands) == kCategoryCount);

// Each radio lies in its group's range and is there once; a default radio is one of the group.
constexpr bool radiosInRange() {
    for (const OptionsDialog& dialog : kOptionsDialogs) {
        for (const RadioGroup& group : dialog.radios) {
            bool defaultFound = group.defaultRadio == 0;
            for (std::size_t i = 0; i < group.choices.size(); ++i) {
                const RadioChoice& choice = group.choices[i];
                if (choice.control < group.first || choice.control > group.last) {
                    return false;
                }
                for (std::size_t j = i + 1; j < group.choices.size(); ++j) {
                    // If two radios had the same value, radioForValue would return the first for
                    // both, and the second could not be shown again.
                    if (group.choices[j].control == choice.control ||
                        group.choices[j].value == choice.value) {
                        return false;
                    }
                }
                defaultFound = defaultFound || choice.control == group.defaultRadio;
            }
            if (!defaultFound) {
                return false;
            }
        }
    }
    return true;
}
static_assert(radiosInRange());

// Each swatch names a known colour target.
constexpr bool swatchTargetsKnown() {
    for (const OptionsDialog& dialog : kOptionsDialogs) {
        for (const SwatchControl& swatch : dialog.swatches) {
            bool known = false;
            for (const ColourTarget& target : kColourTargets) {
                known = known || target.code == swatch.target;
            }
            if (!known) {
                return false;
            }
        }
    }
    return true;
}
static_assert(swatchTargetsKnown());

// Within one dialog no two controls that the framework handles share an identifier, and none is
// the OK button, except where a radio range merely covers it.
constexpr bool controlsDistinctWithinDialogs() {
    for (const OptionsDialog& dialog : kOptionsDialogs) {
        // A dialog with more than 64 identifiers stops the build, since constant evaluation
        // rejects a write past the array.
        uint16_t ids[64] = {};
        std::size_t count = 0;
        auto add = [&](uint16_t id) {
            for (std::size_t i = 0; i < count; ++i) {
                if (ids[i] == id) {
                    return false;
                }
            }
            ids[count++] = id;
            return true;
        };
        bool ok = add(dialog.okButton) && (dialog.resetButton == 0 || add(dialog.resetButton));
        for (const RadioGroup& group : dialog.radios) {
            // The radios are added one by one, not as first..last, so a check box inside the range
            // of the appointment dialog's tap radios is no clash.
            for (const RadioChoice& choice : group.choices) {
                ok = ok && add(choice.control);
            }
        }
        for (const CheckBox& box : dialog.checks) {
            ok = ok && add(box.control);
        }
        for (const SwatchControl& swatch : dialog.swatches) {
            ok = ok && add(swatch.control) && add(swatch.changeButton);
        }
        for (const NumericField& field : dialog.fields) {
            ok = ok && add(field.edit) && add(field.upDown);
        }
        for (const RunTimeLabel& label : dialog.labels) {
            ok = ok && add(label.control);
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}
static_assert(controlsDistinctWithinDialogs());

// The calendar position's fields: edit 1080 + i with up-down 1084 + i.
constexpr bool positionFieldsPaired() {
    for (const NumericField& field : dialog_rows::kPositionFields) {
        if (field.edit < IDC_POS_XV || field.edit > IDC_POS_XV + 3 ||
            field.upDown != field.edit + (IDC_POS_XV_UPDOWN - IDC_POS_XV)) {
            return false;
        }
    }
    return IDC_POS_XV == 1080 && IDC_POS_XV_UPDOWN == 1084;
}
static_assert(positionFieldsPaired());

} // namespace

// The six category commands return the same row, so the caller has to work out the category itself
// and pass it on. A command with bits above the low 16 matches nothing.
const OptionsDialog* findOptionsDialog(uint32_t command) {
    for (const OptionsDialog& dialog : kOptionsDialogs) {
        for (uint16_t id : dialog.commands) {
            if (id == command) {
                return &dialog;
            }
        }
    }
    return nullptr;
}

int32_t fieldPosition(int32_t stored) {
    // Only the low word counts: 65636 opens as 100, while 40000 becomes -25536 and is then raised
    // to 0.
    const auto low = static_cast<int16_t>(static_cast<uint32_t>(stored) & 0xFFFFu);
    return std::clamp<int32_t>(low, kFieldLowest, kFieldHighest);
}

int32_t fieldValueOfPosition(bool textEmpty, uint32_t answer, int32_t current) {
    // The high word is tested before the low one is used: 0x00010005 keeps the current value, not
    // 5.
    if (textEmpty || (answer >> 16) != 0) {
        return current;
    }
    return std::clamp<int32_t>(static_cast<int16_t>(answer & 0xFFFFu), kFieldLowest, kFieldHighest);
}

uint16_t dialogTemplate(const OptionsDialog& dialog, int screenWidth, int screenHeight) {
    return screenWidth < screenHeight ? dialog.portraitTemplate : dialog.landscapeTemplate;
}

uint16_t radioForValue(const RadioGroup& group, int32_t value) {
    for (const RadioChoice& choice : group.choices) {
        if (choice.value == value) {
            return choice.control;
        }
    }
    return group.defaultRadio;
}

// A value without a radio survives OK where the group has no default: font size 9 checks nothing
// and stays 9. An unlisted hdcountry opens with IDC_HOLIDAYS_NONE checked, so OK stores
// HolidayCountryNone instead.
int32_t valueOfCheckedRadio(const RadioGroup& group, uint16_t checked, int32_t current) {
    for (const RadioChoice& choice : group.choices) {
        if (choice.control == checked) {
            return choice.value;
        }
    }
    return current;
}

bool checkBoxShowsChecked(const CheckBox& box, Settings& settings, int32_t category) {
    // The mapping decides which accessor may be called: switchBox leaves number null and linkBox
    // leaves flag null.
    switch (box.mapping) {
    case CheckMapping::Switch:
    case CheckMapping::HeldNumber:
        return *box.flag(settings, category);
    case CheckMapping::TapOpensLink:
        return *box.number(settings, category) == TapActionOpenScheduler;
    }
    return false;
}

void collectCheckBox(const CheckBox& box, bool checked, Settings& settings, int32_t category) {
    switch (box.mapping) {
    case CheckMapping::Switch:
        *box.flag(settings, category) = checked;
        break;
    // Number and flag are written together, because the next opening reads the flag alone.
    case CheckMapping::HeldNumber:
        *box.number(settings, category) = checked ? 1 : 0;
        *box.flag(settings, category) = checked;
        break;
    case CheckMapping::TapOpensLink:
        *box.number(settings, category) = checked ? TapActionOpenScheduler : TapActionNothing;
        break;
    }
}

std::vector<FillStep> dialogFillSteps(const OptionsDialog& dialog, Settings& settings,
                                      int32_t category) {
    std::vector<FillStep> steps;
    for (const RadioGroup& group : dialog.radios) {
        const uint16_t radio = radioForValue(group, *group.setting(settings, category));
        steps.push_back({FillKind::CheckRadios, group.first, group.last, radio, true});
    }
    for (const CheckBox& box : dialog.checks) {
        const bool checked = checkBoxShowsChecked(box, settings, category);
        // An unchecked ordinary box still gets a step, which clears it; a set-only box does not.
        if (checked || !box.setOnly) {
            steps.push_back({FillKind::SetCheck, box.control, box.control, box.control, checked});
        }
    }
    return steps;
}

void collectDialog(const OptionsDialog& dialog, Settings& settings, int32_t category,
                   const std::function<bool(uint16_t)>& isChecked) {
    for (const RadioGroup& group : dialog.radios) {
        uint16_t checked = 0;
        for (const RadioChoice& choice : group.choices) {
            // The first checked radio wins, and later ones are no longer asked.
            if (checked == 0 && isChecked(choice.control)) {
                checked = choice.control;
            }
        }
        int32_t* setting = group.setting(settings, category);
        *setting = valueOfCheckedRadio(group, checked, *setting);
    }
    // Numeric fields and swatches are not collected here, so their settings stay as they are.
    for (const CheckBox& box : dialog.checks) {
        collectCheckBox(box, isChecked(box.control), settings, category);
    }
}
