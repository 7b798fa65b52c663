// Pixels per logical inch of the screen, horizontally and vertically, or -1 when the screen
// cannot be asked. Asked once; the answer is kept while the library is loaded.
#pragma once

int screenDpiX();
int screenDpiY();
