// The Roof Properties sheet (a section's, the PROJECT's, a template's or a
// new section's roof build-up and default edge properties) and the Edge
// Properties sheet of picked edges.
#pragma once
#include <cstddef>

#include "model/records.h"
#include "platform/types.h"

// The template a new project starts from ("<name>.I80" in the program folder).
extern char cur_template[256];

// kind 0: the current section (or the PROJECT), 1: the template
// cur_template, 2: the section Add Roof Section is about to create
// (newsect_inf). 1 when OK stored the record, else 0.
int roofprops_fn(HWND hwnd, int kind);
// The section Add Roof Section is about to create: its roof properties,
// kind (0 regular, 1 interior, 2 void) and name, which the sheet of kind 2
// shows and edits and Add Roof Section stores afterwards.
extern INFREC newsect_inf;
extern int newsect_kind;
extern char newsect_name[SEC_NAMELEN + 1];
// count: how many edges rec stands for. 1 and rec overwritten on OK; 0 and
// rec untouched on Cancel.
int edgeprops_sheet(HWND hwnd, EDGEPROPS *rec, int count);
// 1 when a field that the calculation depends on differs.
int infrec_changed(const INFREC *old_rec, const INFREC *new_rec);
// The name the PROJECT goes by in captions and lists: the project name cut
// to 20 characters when setting "refer_mainsection" is 1, else "PROJECT".
void project_label(char *out, size_t size);
// Writes source, with the section's own scale, as the roof properties of
// rec, flagging rec changed when the calculation inputs differ; 0 when a
// write failed (1 also for a record that cannot be read: left alone).
int copy_roofprops_to(const INFREC *source, SECREC *rec);
