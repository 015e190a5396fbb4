// The header layout sheet: every element of a title header on five pages,
// one per sheet size A to E, edited in a grid and written on OK.
#pragma once
#include <cstdint>

#include "model/header.h"
#include "platform/types.h"

struct HDRNODE {
    HDRREC rec;
    HDRNODE *next;
};
extern HDRNODE *hdrrec_list;

// deflt 1: "DEFMULT.H80", 0: the project's "MULT.H80"; startsize 0-4 or -1
// for header_plotsize. 1 when the sheet ended with OK and was written.
int hdrlayout_fn(HWND parent, int deflt, int startsize);
intptr_t HdrPageHandler(HWND page, UINT msg, WPARAM wp, LPARAM lp, int size);
int init_hdrrec_list();
// 1, or 0 after its message when a write failed.
int writeout_hdrrec_list();
void free_hdrrec_list();
void init_hdrlayoutsheet(int size);
void save_hdrlayoutsheet(int size);
void ps_hdrlayout_refresh(int size);
void ps_hdrlayout_getnames(int size);
int ps_hdrlayout_add(int size);
int ps_hdrlayout_delete(int line);
