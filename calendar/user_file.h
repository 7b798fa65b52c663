// The files a user writes into the item's folder (the holiday files and the language file): how
// their bytes are fetched and decoded into UTF-16 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// A file is read up to this many bytes; what lies beyond is not read. Ninety years of holidays
// take about 30 KB, so only a file that is not a holiday or language file at all reaches it.
constexpr std::size_t kMaxUserFileBytes = 4 * 1024 * 1024;

// A user file's path: the Program Files folder (260 characters at most), the item's folder and
// the file name, and the null.
constexpr std::size_t kUserFilePathCapacity = 260 + 32;

// What a read of a user file found: the file, no file to read (absent, or not ours to read), or
// a file that the system could not read now (short of memory or of file handles, a failing
// read), which a later read may find.
enum class UserFileRead { Read, Absent, Failed };
// How a file that did not open counts, by the runtime's errno.
UserFileRead openRefusal(int error);

// The whole file (at most kMaxUserFileBytes of it) at path. The path uses backslashes as the
// device does.
UserFileRead readUserFile(const char16_t* path, std::string& bytes);

// The rest of an opened file, at most a little over kMaxUserFileBytes, and closes it. False, with
// no bytes, when a read failed or the bytes found no memory: a file read in part is not read.
bool readAndCloseUserFile(std::FILE* file, std::string& bytes);

enum class FileEncoding {
    Utf8,          // no signature
    Utf8Signature, // UTF-8 that starts with the signature EF BB BF
    Utf16Le,       // starts with the byte-order mark FF FE
    Utf16Be,       // starts with the byte-order mark FE FF
};

const char* fileEncodingName(FileEncoding encoding);

struct DecodedFile {
    std::u16string text;
    FileEncoding encoding = FileEncoding::Utf8;
    bool cut = false; // the file was larger than kMaxUserFileBytes
    // Lines (1-based) that held bytes that are not UTF-8, each once, in order; they read as
    // U+FFFD, one for every maximal invalid part.
    std::vector<int32_t> invalidLines;
    // Read as UTF-8, but a zero byte stands in most of the odd or most of the even places, as
    // in UTF-16 saved without its byte-order mark; such a file is still read as UTF-8.
    bool looksLikeUtf16 = false;
};

// The bytes as text: UTF-16LE or UTF-16BE after its byte-order mark (FF FE or FE FF), otherwise
// UTF-8 with a leading signature skipped; the mark or signature is not part of the text. An odd
// last byte of a UTF-16 file is dropped. A carriage return directly before a line feed is dropped,
// as text mode does.
DecodedFile decodeUserFile(std::string_view bytes);
