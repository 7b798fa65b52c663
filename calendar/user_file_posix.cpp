// Reading a user's file in the native build: the device's backslashes become slashes and the
// path is opened as UTF-8.
#include "calendar/user_file.h"

#include <cerrno>
#include <cstdio>

UserFileRead readUserFile(const char16_t* path, std::string& bytes) {
    bytes.clear();
    std::string local;
    for (const char16_t* p = path; *p != u'\0'; ++p) {
        const char32_t c = *p;
        if (c == u'\\') {
            local.push_back('/');
        } else if (c < 0x80) {
            local.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            local.push_back(static_cast<char>(0xC0 | (c >> 6)));
            local.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            // Surrogate halves cannot name a file here; they stand as themselves.
            local.push_back(static_cast<char>(0xE0 | (c >> 12)));
            local.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            local.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    FILE* file = std::fopen(local.c_str(), "rb");
    if (file == nullptr) {
        return openRefusal(errno);
    }
    return readAndCloseUserFile(file, bytes) ? UserFileRead::Read : UserFileRead::Failed;
}
