#include "item/painter_win32.h"

#include "item/item_win32.h"
#include "item/layout.h"
#include "platform/today.h"

#include <cwchar>
#include <new>

// The two counts run on from paint to paint, while lastPaint is emptied at the start of each. Its
// handles have normally been deleted by the end of the paint, so they serve for comparison, not
// for drawing.
PainterLedger g_painterLedger;

namespace {

// The plan of the last paint. Each paint clears and refills it, so its record storage is kept
// and a paint after the first allocates none.
PaintPlan g_plan;

HGDIOBJ made(HGDIOBJ object) {
    if (object != nullptr) {
        ++g_painterLedger.created;
        try {
            g_painterLedger.lastPaint.push_back(object);
        } catch (const std::bad_alloc&) {
            // The ledger misses the object; its maker deletes it all the same.
        }
    }
    return object;
}

// Counts a deletion only when GDI reports success. Callers first select the old object back,
// because an object must not be deleted while a context holds it.
void unmake(HGDIOBJ object) {
    if (object != nullptr && DeleteObject(object)) {
        ++g_painterLedger.deleted;
    }
}

HICON iconOf(const PainterIcons& icons, PlanIcon icon) {
    switch (icon) {
    case PlanIcon::Calendar:
        return icons.calendar;
    case PlanIcon::PreviousMonth:
        return icons.previousMonth;
    case PlanIcon::NextMonth:
        return icons.nextMonth;
    case PlanIcon::TodayDot:
        return icons.todayDot;
    }
    return nullptr;
}

// No channels are reordered: plan colours must already have red in the low byte, so 0x000000FF is
// red.
COLORREF colourOf(uint32_t colour) {
    return static_cast<COLORREF>(colour);
}

// One pen and one brush of the shape's colour, made for this shape and deleted after it; the
// brush stroke draws with the stock null brush.
void drawShape(HDC dc, const ShapeRecord& shape) {
    HPEN pen = static_cast<HPEN>(made(CreatePen(PS_SOLID, shape.penWidth, colourOf(shape.colour))));
    HBRUSH brush = shape.nullBrush
                       ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))
                       : static_cast<HBRUSH>(made(CreateSolidBrush(colourOf(shape.colour))));
    // A null old handle means nothing was selected: the shape is then drawn with the context's
    // current pen or brush, and there is nothing to restore.
    HGDIOBJ oldPen = pen != nullptr ? SelectObject(dc, pen) : nullptr;
    HGDIOBJ oldBrush = brush != nullptr ? SelectObject(dc, brush) : nullptr;
    switch (shape.figure) {
    case ShapeFigure::Ellipse:
        // GDI leaves out the right and bottom edges: left 10 and right 20 cover columns 10 to 19.
        Ellipse(dc, shape.left, shape.top, shape.right, shape.bottom);
        break;
    case ShapeFigure::RoundedRectangle:
        RoundRect(dc, shape.left, shape.top, shape.right, shape.bottom, shape.cornerWidth,
                  shape.cornerHeight);
        break;
    case ShapeFigure::Rectangle:
        Rectangle(dc, shape.left, shape.top, shape.right, shape.bottom);
        break;
    case ShapeFigure::OpenLine: {
        POINT points[4];
        for (int i = 0; i < 4; ++i) {
            points[i] = {shape.points[i].x, shape.points[i].y};
        }
        // Polyline uses only the pen and does not join the last point to the first.
        Polyline(dc, points, 4);
        break;
    }
    }
    if (oldBrush != nullptr) {
        SelectObject(dc, oldBrush);
    }
    if (oldPen != nullptr) {
        SelectObject(dc, oldPen);
    }
    unmake(pen);
    // The stock brush never entered the ledger, so it must not be counted as deleted.
    if (!shape.nullBrush) {
        unmake(brush);
    }
}

int textWidth(HDC dc, const wchar_t* text) {
    SIZE extent{};
    return GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &extent) ? extent.cx : 0;
}

// A font like the one selected, its characters narrowed until the text is at most fit pixels
// wide; null when the text fits already or no narrower font can be made.
HFONT condensedFont(HDC dc, const wchar_t* text, int fit) {
    const int natural = textWidth(dc, text);
    TEXTMETRICW metrics{};
    LOGFONTW description{};
    if (natural <= fit || !GetTextMetricsW(dc, &metrics) ||
        GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof description, &description) == 0) {
        return nullptr;
    }
    // Widths follow the average character width nearly in proportion; rounding in the glyphs
    // can leave a pixel over, so a narrower step is tried until the text fits.
    HGDIOBJ selected = GetCurrentObject(dc, OBJ_FONT);
    for (LONG width = metrics.tmAveCharWidth * fit / natural; width >= 1; --width) {
        description.lfWidth = width;
        HFONT font = static_cast<HFONT>(made(CreateFontIndirectW(&description)));
        if (font == nullptr) {
            return nullptr;
        }
        SelectObject(dc, font);
        const int condensed = textWidth(dc, text);
        SelectObject(dc, selected);
        if (condensed <= fit) {
            return font;
        }
        unmake(font);
    }
    return nullptr;
}

void drawText(HDC dc, const TextRecord& text) {
    const auto* characters = reinterpret_cast<const wchar_t*>(text.text);
    HFONT condensed = text.fitWidth > 0 ? condensedFont(dc, characters, text.fitWidth) : nullptr;
    HGDIOBJ previous = condensed != nullptr ? SelectObject(dc, condensed) : nullptr;
    SetTextColor(dc, colourOf(text.colour));
    RECT box = {text.x, text.y, text.right, text.bottom};
    DrawTextW(dc, characters, -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    if (previous != nullptr) {
        SelectObject(dc, previous);
    }
    unmake(condensed);
}

} // namespace

LOGFONTW paintFontDescription(HDC dc, const Settings& settings) {
    // The width is left to follow the height: a stock width kept from the full-size font would
    // stretch the small sizes.
    LOGFONTW description{};
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof description, &description);
    // Negative heights ask for character height without internal leading. At 96 pixels per inch,
    // size 9 gives 96 x 9 / 72 = 12, hence -12.
    description.lfHeight =
        paintFontHeight(GetDeviceCaps(dc, LOGPIXELSY), effectiveFontSize(settings));
    description.lfWidth = 0;
    return description;
}

const PaintPlan& lastPaintPlan() {
    return g_plan;
}

// Record order is drawing order, so a later record covers an earlier one where they overlap.
void drawPaintPlan(HDC dc, const PaintPlan& plan, const PainterIcons& icons) {
    for (const DrawRecord& record : plan.records) {
        switch (record.kind) {
        case DrawKind::Icon: {
            HICON icon = iconOf(icons, record.icon);
            if (icon != nullptr) {
                // Zero width and height without DI_DEFAULTSIZE keep the icon's own size.
                DrawIconEx(dc, record.x, record.y, icon, 0, 0, 0, nullptr, DI_NORMAL);
            }
            break;
        }
        case DrawKind::Shape:
            drawShape(dc, record.shape);
            break;
        case DrawKind::Text:
            drawText(dc, record.text);
            break;
        }
    }
}

void paintItemWindow(HWND window, ItemState& item, Settings& settings, const PainterIcons& icons) {
    g_painterLedger.lastPaint.clear();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc == nullptr) {
        return;
    }
    RECT client{};
    GetClientRect(window, &client);
    SetBkMode(dc, TRANSPARENT);

    // A font that cannot be made leaves the context's own font, which is then the one measured.
    const LOGFONTW description = paintFontDescription(dc, settings);
    HFONT font = static_cast<HFONT>(made(CreateFontIndirectW(&description)));
    HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;

    PaintInputs inputs;
    inputs.windowWidth = client.right - client.left;
    inputs.windowHeight = client.bottom - client.top;
    inputs.today = localToday();
    inputs.todayTextColour = static_cast<uint32_t>(
        SendMessageW(GetParent(window), TODAYM_GETCOLOR, TODAYCOLOR_TEXT, 0) & 0xFFFFFFFF);
    SetTextColor(dc, colourOf(inputs.todayTextColour));
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) {
        inputs.lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
        inputs.charWidth = metrics.tmAveCharWidth;
    } else {
        inputs.lineHeight = item.layout.lineHeight;
        inputs.charWidth = item.layout.charWidth;
    }

    inputs.texts = &item.texts;

    try {
        planPaint(g_plan, item, settings, inputs);
        drawPaintPlan(dc, g_plan, icons);
    } catch (const std::bad_alloc&) {
        // No memory for the plan: this paint draws nothing, and the next one plans again.
    }

    if (oldFont != nullptr) {
        SelectObject(dc, oldFont);
    }
    unmake(font);
    EndPaint(window, &ps);
}
