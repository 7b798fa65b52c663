/*
 * Draws either the error text or the six rows, starting from one rectangle placed by the layout's
 * top margin and name edge. While drawing the list it records each row's top, which hitRow later
 * compares taps with.
 */
#include "labelsmith/painter_win32.h"

#include "labelsmith/texts.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "texts are UTF-16 on this platform");

namespace {

// Top-left aligned, broken only at line breaks of the text, clipped to the rectangle; an
// ampersand in a name is shown as written.
void drawText(HDC dc, const char16_t* text, RECT& area) {
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(text), -1, &area, DT_NOPREFIX);
}

} // namespace

void paintLabelsmith(HDC dc, RECT client, const LayoutMetrics& layout, bool startedByItem,
                     const CategoryNames& names, RecordedRows& rows, InterfaceLanguage language) {
    // Only top and left are moved; right and bottom stay those of the client area, so long names
    // are clipped there.
    RECT area = client;
    area.top = layout.topMargin;
    area.left = layout.nameLeft;
    if (!startedByItem) {
        drawText(dc, textIn(kNotStartedByItemText, language), area);
        return;
    }
    for (int k = 1; k <= kLabelsmithRows; ++k) {
        drawText(dc, names.name[k - 1], area);
        rows.top[k - 1] = area.top;
        const ButtonPlacement button = buttonOf(layout, area.top);
        // Drawn before the caption because Rectangle also fills its interior and would cover the
        // text.
        Rectangle(dc, button.left, button.top, button.right, button.bottom);
        // A copy, so that area keeps the row's own top for the step to the next row.
        RECT caption = area;
        caption.left = button.captionLeft;
        caption.top = button.captionTop;
        drawText(dc, textIn(kChangeButtonCaption, language), caption);
        area.top += layout.rowAdvance;
        area.left = layout.nameLeft;
    }
}
