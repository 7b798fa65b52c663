/*
 * Interprets the rows of kSettingValues: it finds the rows of a group and converts between a
 * text-form value's ValueText and its setting. Compile-time checks hold the table to the shape
 * that the code relies on, with each group in one block and a ValueText exactly where the form
 * needs one. After a load, applyTextLoadRule turns the text into the setting; before a write,
 * formSaveText turns the setting back into text and writtenCharacters tells how much of it to
 * write. Load and save rules are chosen separately for a row and need not mirror each other.
 */
#include "settings/value_table.h"

#include "calendar/white_space.h"

#include <limits>

namespace {

constexpr std::size_t kValueCount = std::size(kSettingValues);

struct GroupRange {
    std::size_t first;
    std::size_t count;
};

// Takes the first matching row and counts all matches, so the result describes the group only if
// its rows are adjacent, which contiguous() checks. Position gives first 45 and count 6; a group
// without rows would give an empty range at the end of the table.
constexpr GroupRange rangeOf(SettingsGroup group) {
    std::size_t first = kValueCount;
    std::size_t count = 0;
    for (std::size_t i = 0; i < kValueCount; ++i) {
        if (kSettingValues[i].group == group) {
            if (count == 0) {
                first = i;
            }
            ++count;
        }
    }
    return {first, count};
}

constexpr bool contiguous(SettingsGroup group) {
    GroupRange r = rangeOf(group);
    // With rows A A B A, group A has first 0 and count 3, so the walk meets B at index 2 and
    // fails.
    for (std::size_t i = r.first; i < r.first + r.count; ++i) {
        if (kSettingValues[i].group != group) {
            return false;
        }
    }
    return true;
}

// Adding or removing a row stops the build until the count of its group is changed here. The seven
// counts add up to 102.
static_assert(rangeOf(SettingsGroup::Main).count == 45);
static_assert(rangeOf(SettingsGroup::Position).count == 6);
static_assert(rangeOf(SettingsGroup::Height).count == 2);
static_assert(rangeOf(SettingsGroup::Category).count == 36);
static_assert(rangeOf(SettingsGroup::Appointment).count == 6);
static_assert(rangeOf(SettingsGroup::AppointmentPosition).count == 4);
static_assert(rangeOf(SettingsGroup::PastDay).count == 3);
static_assert(contiguous(SettingsGroup::Main) && contiguous(SettingsGroup::Position) &&
              contiguous(SettingsGroup::Height) && contiguous(SettingsGroup::Category) &&
              contiguous(SettingsGroup::Appointment) &&
              contiguous(SettingsGroup::AppointmentPosition) && contiguous(SettingsGroup::PastDay));

// Text forms, and only they, have a ValueText.
constexpr bool textsWhereNeeded() {
    for (const SettingValue& row : kSettingValues) {
        const bool text = row.form == ValueForm::DigitText || row.form == ValueForm::TwoDigitText ||
                          row.form == ValueForm::Switch;
        if (text != (row.text != nullptr)) {
            return false;
        }
    }
    return true;
}
// Loading and saving follow row.text for each text form without testing it, so a text row without
// one must not compile.
static_assert(textsWhereNeeded());

bool textIs(const ValueText& text, const char16_t* expected) {
    int i = 0;
    for (; i < kValueTextCapacity; ++i) {
        // The first difference ends the comparison, so expected is not read past its null. "10"
        // against "1" fails at the second character, where '0' meets the null.
        if (text.text[i] != expected[i]) {
            return false;
        }
        if (expected[i] == u'\0') {
            return true;
        }
    }
    return false;
}

// The text is a single digit from low to high: its value, otherwise -1.
int singleDigit(const ValueText& text, int low, int high) {
    char16_t c = text.text[0];
    // The second character must be the null, so "05" is refused as well as "12". An empty text
    // fails the digit test. The callers' ranges start at 1 or above, which keeps -1 free to mean
    // no match.
    if (text.text[1] != u'\0' || c < u'0' || c > u'9') {
        return -1;
    }
    int value = c - u'0';
    return value >= low && value <= high ? value : -1;
}

void setText(ValueText& text, const char16_t* value) {
    int i = 0;
    for (; i < kValueTextCapacity - 1 && value[i] != u'\0'; ++i) {
        text.text[i] = value[i];
    }
    // Clearing the whole rest removes what a longer earlier text left behind and supplies the
    // nulls that writtenCharacters may count as padding.
    for (; i < kValueTextCapacity; ++i) {
        text.text[i] = u'\0';
    }
}

// Replaces the text by the decimal digits of a value 0 to 99.
void setDigits(ValueText& text, int32_t value) {
    // The third element stays null and ends the text: 12 gives '1', '2', null. Callers test the
    // range first, since other values would give characters that are not digits.
    char16_t digits[3] = {};
    if (value >= 10) {
        digits[0] = static_cast<char16_t>(u'0' + value / 10);
        digits[1] = static_cast<char16_t>(u'0' + value % 10);
    } else {
        digits[0] = static_cast<char16_t>(u'0' + value);
    }
    setText(text, digits);
}

} // namespace

std::span<const SettingValue> settingValuesOf(SettingsGroup group) {
    GroupRange r = rangeOf(group);
    // The span points into the static table, so it stays valid and its rows can be used to find
    // their stored-value slots.
    return {kSettingValues + r.first, r.count};
}

int32_t decimalValueOfText(const char16_t* text) {
    const char16_t* p = text;
    while (isRuntimeWhiteSpace(*p)) {
        ++p;
    }
    bool negative = false;
    if (*p == u'+' || *p == u'-') {
        negative = *p == u'-';
        ++p;
    }
    // Accumulate towards the limit of the sign so that the most negative value is reachable.
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    const int64_t limit = negative ? kMax + 1 : kMax;
    int64_t value = 0;
    while (*p >= u'0' && *p <= u'9') {
        value = value * 10 + (*p - u'0');
        // Clamping after every digit keeps the next multiplication far inside int64_t, however
        // long the text is. "2147483648" is cut to 2147483647, while with a minus sign the limit
        // is one higher and the result is -2147483648.
        if (value > limit) {
            value = limit;
        }
        ++p;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

void applyTextLoadRule(const SettingValue& row, const ValueText& text, Settings& settings) {
    // Switch rows have no number field, so they must be finished before row.number is called
    // below.
    if (row.form == ValueForm::Switch) {
        bool& on = *row.flag(settings);
        if (textIs(text, u"10")) {
            on = true;
        } else if (textIs(text, u"11")) {
            on = false;
        }
        return;
    }
    int32_t& setting = *row.number(settings);
    int digit = -1;
    switch (row.load) {
    case LoadRule::Uilang:
        // Uilang and LinkMain fall back to a fixed value for any other text, an empty one
        // included, whereas Hdcountry, Fonts and Bkground keep the current setting.
        setting = textIs(text, u"2") ? 2 : textIs(text, u"3") ? 3 : 1;
        break;
    case LoadRule::Hdcountry:
        if ((digit = singleDigit(text, 1, 6)) >= 0) {
            setting = digit;
        }
        break;
    case LoadRule::Fonts:
        if ((digit = singleDigit(text, 5, 8)) >= 0) {
            setting = digit;
        }
        break;
    case LoadRule::Decimal:
        setting = decimalValueOfText(text.text);
        break;
    case LoadRule::LinkMain:
        setting = textIs(text, u"10") ? 10 : textIs(text, u"11") ? 11 : 12;
        break;
    case LoadRule::LinkAppointment:
        // Numbers other than 11 pass through untested: "25" gives 25 and an empty text gives 0.
        setting = decimalValueOfText(text.text);
        if (setting == TapActionAppointments) {
            setting = TapActionNothing;
        }
        break;
    case LoadRule::Bkground:
        if ((digit = singleDigit(text, 1, 4)) >= 0) {
            // The stored digit is one above the shape, so "4" becomes 3, DayShapeBrush. The save
            // rule adds the 1 again.
            setting = digit - 1;
        }
        break;
    case LoadRule::Switch:
    case LoadRule::Stored:
    // The Stored rules belong to number and colour rows, which loadSettingsGroup converts itself.
    case LoadRule::StoredWithFlag:
        break;
    }
}

void formSaveText(const SettingValue& row, Settings& settings, ValueText& text) {
    if (row.form == ValueForm::Switch) {
        setText(text, *row.flag(settings) ? u"10" : u"11");
        return;
    }
    const int32_t value = *row.number(settings);
    switch (row.save) {
    case SaveRule::Uilang:
        setDigits(text, value == 2 || value == 3 ? value : 1);
        break;
    case SaveRule::Hdcountry:
        setDigits(text, value >= 1 && value <= 6 && value != 3 ? value : 3);
        break;
    case SaveRule::Fonts:
        if (value >= 0 && value <= 9) {
            setDigits(text, value);
        }
        break;
    case SaveRule::Nummondisp:
        // The load takes any number, so a stored "7" is held as 7 and becomes "1" at the next
        // save.
        setDigits(text, value == 2 || value == 3 ? value : 1);
        break;
    case SaveRule::Link:
        // A link of 0, its initial value, has no text of its own, so the ValueText stays as the
        // last load or save left it.
        if (value >= 10 && value <= 12) {
            setDigits(text, value);
        }
        break;
    case SaveRule::Bkground:
        if (value >= DayShapeCircle && value <= DayShapeBrush) {
            setDigits(text, value + 1);
        }
        break;
    case SaveRule::Aligntype:
        if (value >= 1 && value <= 4) {
            setDigits(text, value);
        }
        break;
    case SaveRule::OneOrTwo:
        if (value == 1 || value == 2) {
            setDigits(text, value);
        }
        break;
    case SaveRule::Switch:
    case SaveRule::Stored:
        break;
    }
}

int writtenCharacters(ValueForm form, const ValueText& text) {
    int length = 0;
    while (length < kValueTextCapacity - 1 && text.text[length] != u'\0') {
        ++length;
    }
    const int width = form == ValueForm::DigitText ? 1 : 2;
    // The width is a minimum and not a cut: a digit row holding "12" is written with 2 characters,
    // while an empty link text is written as two nulls.
    return length > width ? length : width;
}
