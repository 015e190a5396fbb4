/*
 * Works out which product the medium carries and keeps the state the other installer parts share:
 * the medium's folder, the matched table row and the install choices. media_dir has to be filled
 * before read_productinfo, which builds its path from it, and product has to be filled before
 * install_box and default_installdir, which take their texts from it.
 */
#include "install/product.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include "model/folderlist.h"
#include "platform/files.h"
#include "platform/messagebox.h"

// On this system the default folder sits in the user's home (see
// default_installdir) and the program file is "plnr"; paths keep their case.
const PRODUCTROW product_table[] = {
    {"Planora", 0,
     {"Planora Installation", "Planora", "&Planora", "PlanoraBack", "PLNR", "plnr", "PLANORA:INSTALL",
      "PLANORA INSTALL", "PLANORA:MESSAGE", "Planora", "PlanoraLogo"}},
};
const int product_rows = sizeof product_table / sizeof product_table[0];

PRODUCT product;
char media_dir[INST_PATHLEN];

int install_type;
int inst_program, inst_samples, inst_tutorials;
int task_desktop, task_startmenu, task_readme;
char install_dir[INST_PATHLEN];
char version_text[20];
HWND install_frame;

void set_mediadir()
{
    std::string dir = pl_program_dir();
    // Two of the bytes are held back, one for the slash that may be added and one for the
    // terminating null.
    strcpy_max(dir.c_str(), media_dir, INST_PATHLEN - 2);
    set_trailslash(media_dir, INST_PATHLEN, 1);
}

int read_productinfo()
{
    char path[INST_PATHLEN + 16];
    snprintf(path, sizeof path, "%sPRODUCT.TXT", media_dir);
    int fd = pl_open_plain(path, O_RDONLY, PL_MAX_TEXT);
    if (fd < 0) return 0;
    // Only 50 bytes are read, so a longer key can never match.
    char text[51];
    ssize_t n = read(fd, text, 50);
    close(fd);
    if (n <= 0) return 0;
    text[n] = '\0';
    // Cutting at the first CR or LF keeps one line, whichever line ending the medium has.
    text[strcspn(text, "\r\n")] = '\0';
    trim_blanks(text);
    for (int r = 0; r < product_rows; r++) {
        if (strcasecmp(text, product_table[r].key) != 0) continue;
        for (int c = 0; c < PRODUCT_COLS; c++) strcpy_max(product_table[r].col[c], product.col[c], PRODUCT_COLLEN - 1);
        product.row = product_table[r].row;
        return 1;
    }
    return 0;
}

void install_box(HWND owner, const char *text)
{
    pl_message_box(owner, text, product.col[PC_TITLE], MB_OK);
}

void default_installdir(char *out, int size)
{
    const char *home = getenv("HOME");
    // HOME=/home/u gives /home/u/Planora; with HOME unset or empty the path starts at the root.
    snprintf(out, size, "%s/%s", home && *home ? home : "", product.col[PC_DEFDIR]);
}
