// Reading a user's file on the device: the whole file as bytes, through the wide-character
// runtime so the Program Files path may hold any character.
#include "calendar/user_file.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>

UserFileRead readUserFile(const char16_t* path, std::string& bytes) {
    bytes.clear();
    FILE* file = _wfopen(reinterpret_cast<const wchar_t*>(path), L"rb");
    if (file == nullptr) {
        return openRefusal(errno);
    }
    return readAndCloseUserFile(file, bytes) ? UserFileRead::Read : UserFileRead::Failed;
}
