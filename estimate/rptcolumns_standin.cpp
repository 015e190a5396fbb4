/*
 * Reads three report column orders from the ini settings into a static table and writes them back,
 * with the default in place of a text that is empty.
 */
#include "estimate/rptcolumns_standin.h"

#include "shell/ini.h"

namespace {
struct ColumnKey {
    const char *key;
    const char *def;
    char text[81];
} column_keys[] = {
    {"rowsrpt_columnorder", "010203040506", ""},
    {"cutlistrpt_columnorder", "0102030405060708", ""},
    {"pricerpt_columnorder", "01020304050607080910", ""},
};
}  // namespace

void read_rptcolumnorder()
{
    for (auto &c : column_keys) ini_getstr(c.key, c.def, sizeof c.text, c.text);
}

void write_rptcolumnorder()
{
    for (auto &c : column_keys) ini_putstr(c.key, c.text[0] ? c.text : c.def);
}
