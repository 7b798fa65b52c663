// The screen's dots per inch, asked of the screen device context once per loaded library.
#include "calendar/dpi.h"
#include "calendar/dates.h"

#include <windows.h>

namespace {

DpiCache horizontal;
DpiCache vertical;

int askScreen(int index) {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) {
        return -1;
    }
    int value = GetDeviceCaps(screen, index);
    ReleaseDC(nullptr, screen);
    return value;
}

int askHorizontal() {
    return askScreen(LOGPIXELSX);
}
int askVertical() {
    return askScreen(LOGPIXELSY);
}

} // namespace

int screenDpiX() {
    return rememberedDpi(horizontal, askHorizontal);
}

int screenDpiY() {
    return rememberedDpi(vertical, askVertical);
}
