// Section-information records: "FILE00.I80" and the templates "*.I80".
#pragma once
#include "model/records.h"

struct INF_LIST {
    INFREC rec;
    INF_LIST *next;
};
extern INF_LIST *inf_list;

int crt_defaultinf(const char *name);
int i_crt();
int i_open();
int readin_inf(int fd);
void free_inflist();
// The drawing scale (services/scale.h) from the scale of information record
// 0; a zero scale is reported and changes nothing.
void set_dpsqr();
int i_get_rec(int index, INFREC *out);
int i_put_rec(int index, const INFREC *rec);
// Appends a node; its index, or -1 when memory ran out.
int addto_inflist(const INFREC *rec);
// Drops the last node (undoing an append whose write failed).
void inf_droplast();
int inf_count();
// Builds the nodes-by-index again from the list (seclists_reindex).
void inf_reindex();
