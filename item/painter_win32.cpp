#include "item/painter_win32.h"

#include "item/item_win32.h"
#include "item/layout.h"
#include "platform/today.h"

#include <new>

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
    HGDIOBJ oldPen = pen != nullptr ? SelectObject(dc, pen) : nullptr;
    HGDIOBJ oldBrush = brush != nullptr ? SelectObject(dc, brush) : nullptr;
    switch (shape.figure) {
    case ShapeFigure::Ellipse:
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
    if (!shape.nullBrush) {
        unmake(brush);
    }
}

void drawText(HDC dc, const TextRecord& text) {
    SetTextColor(dc, colourOf(text.colour));
    RECT box = {text.x, text.y, text.right, text.bottom};
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.text), -1, &box,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace

LOGFONTW paintFontDescription(HDC dc, const Settings& settings) {
    // The width is left to follow the height: a stock width kept from the full-size font would
    // stretch the small sizes.
    LOGFONTW description{};
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof description, &description);
    description.lfHeight =
        paintFontHeight(GetDeviceCaps(dc, LOGPIXELSY), effectiveFontSize(settings));
    description.lfWidth = 0;
    return description;
}

void drawPaintPlan(HDC dc, const PaintPlan& plan, const PainterIcons& icons) {
    for (const DrawRecord& record : plan.records) {
        switch (record.kind) {
        case DrawKind::Icon: {
            HICON icon = iconOf(icons, record.icon);
            if (icon != nullptr) {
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
