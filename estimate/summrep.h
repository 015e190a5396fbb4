// The printed summaries: the sections' roof properties ("pr_sec.txt"), one
// letter scheme's panels ("pr_ltr.txt") and the title information
// ("pr_title.txt"), written in the program folder and printed at once.
#pragma once
#include <cstdio>

// Table flags of the section summary, in order.
enum {
    SUMM_TAPER, SUMM_FILL, SUMM_LOWHIGH, SUMM_CRIKTAPER, SUMM_CRIKFILL, SUMM_BASE, SUMM_OVERLAY, SUMM_THERMAL,
    SUMM_NTABLES
};

// Writes and prints the section summary with the tables whose flag is 1.
int secsumm_rep(int compressed, int taper, int fill, int lowhigh, int criktaper, int crikfill, int base, int overlay,
                int thermal);
void do_secsumm(FILE *f, int compressed, const int tables[SUMM_NTABLES]);
// Writes and prints the summary of the scheme whose file the caller opened
// (open_storefile type 5); 1 when printed.
int ltrsumm_rep(const char *scheme);
void write_ltrsumm(FILE *f, const char *scheme);
// existing 1: the open project; 0: a project being titled. 1 when printed.
int print_titleinfo(int existing);
void write_titleinfo(FILE *f, int existing);
