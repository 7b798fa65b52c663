// The library entry: the loader attaches and detaches the item library here.
#include "item/item_win32.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        libraryAttach(instance);
        break;
    case DLL_PROCESS_DETACH:
        libraryDetach();
        break;
    default:
        break;
    }
    return TRUE;
}
