// What the installer knows of its product: the medium it runs from, the
// built-in product table, the matched row, and the user's install choices.
#pragma once
#include "platform/types.h"

enum { PRODUCT_COLS = 11, PRODUCT_COLLEN = 50 };
enum {
    PC_TITLE = 0, PC_NAME, PC_NAMEAMP, PC_BACKBMP, PC_DEFDIR, PC_PROGFILE,
    PC_FRAMECLASS, PC_FRAMETITLE, PC_PANELCLASS, PC_MENUFOLDER, PC_LOGOBMP,
};

struct PRODUCTROW {
    const char *key;
    int row;
    const char *col[PRODUCT_COLS];
};

struct PRODUCT {
    char col[PRODUCT_COLS][PRODUCT_COLLEN];
    int row;
};

extern const PRODUCTROW product_table[];
extern const int product_rows;
extern PRODUCT product;

enum { INST_PATHLEN = 260 };
// Folder of the running installer, with a trailing '/', case as it is.
extern char media_dir[INST_PATHLEN];

// Install choices, set by the wizard pages and the driver.
extern int install_type;  // 0 New, 1 Update, 2 Custom
extern int inst_program, inst_samples, inst_tutorials;
extern int task_desktop, task_startmenu, task_readme;
extern char install_dir[INST_PATHLEN];  // without a trailing '/'
extern char version_text[20];

// The frame window every page and box is owned by (null before it exists).
extern HWND install_frame;

void set_mediadir();
// 1 when the first line of "PRODUCT.TXT" names a row (product is filled).
int read_productinfo();
// The installer's message box: OK, titled with the installation title.
void install_box(HWND owner, const char *text);
// The default install folder: product column 4 in the user's home.
void default_installdir(char *out, int size);
