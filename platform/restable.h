// The resource tables of resources/*.rc (menus, accelerator tables, string
// tables), parsed once from the embedded files. Internal to platform/.
#pragma once
#include <string>
#include <vector>

#include "platform/menu.h"
#include "platform/message.h"

struct PL_RES_MENUITEM {
    enum Kind { ITEM, POPUP, SEPARATOR } kind;
    unsigned id;
    unsigned flags;  // MF_GRAYED, MF_CHECKED as written
    std::string text;
    std::vector<PL_RES_MENUITEM> items;
};

// Null when no table of that name (names compare without case).
const std::vector<PL_RES_MENUITEM> *pl_res_menu(const char *name);
const std::vector<ACCEL> *pl_res_accel(const char *name);
// Parses one file's text into the tables; returns 0 and a message on the
// first error. A text that stays as long as the program runs (file_text: the
// embedded files) keeps its dialog templates as text until first asked for.
int pl_res_parse(const char *text, size_t len, const char *file, std::string *error, int file_text = 0);
// Parses every embedded resources/*.rc (once); 0 when one of them was bad.
int pl_res_load_all(std::string *error);
// The dialog layer's parser of one `dialog` block: from after the word to
// after its `end`; null and a message on an error. *line follows the lines.
// With file_text only its name and end are read now, the rest when the
// template is first asked for (an error then is written to stderr).
const char *pl_res_parse_dialog(const char *p, const char *e, int *line, const char *file, int file_text,
                                std::string *error);
