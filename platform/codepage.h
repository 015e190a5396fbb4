// Texts written in other encodings, for the program's 8-bit Windows-1252
// strings. Qt-free.
#pragma once
#include <cstddef>
#include <string>

// len bytes in the encoding charset names ("UTF-8", "windows-1251",
// "GBK" ...) as Windows-1252 in *out; a character that Windows-1252 cannot
// hold, or a byte the encoding does not allow, becomes '?'. 0 with *out
// untouched when the encoding is not known.
int pl_to_cp1252(const char *bytes, size_t len, const char *charset, std::string *out);
