// Painting labelsmith's main window: the six names with their change buttons, or the error text
// when the program was not started by the item.
#pragma once

#include "labelsmith/layout.h"
#include "labelsmith/names.h"

#include <windows.h>

// Paints into dc, whose client rectangle is client, in the dc's default font, pen and brush, and
// records each row's top in rows. Without startedByItem only the error text is drawn and rows
// stay as they were.
void paintLabelsmith(HDC dc, RECT client, const LayoutMetrics& layout, bool startedByItem,
                     const CategoryNames& names, RecordedRows& rows);
