// The take-off report: which sections go in and in which order, the
// quantities of each (perimeter, areas per material, edges, items) in eight
// sorted lists, and the pages of "RPT.TXT" in the project folder.
#pragma once
#include <cstdint>
#include <cstdio>

#include "estimate/rptfile.h"
#include "model/geometry.h"
#include "model/records.h"

enum { RPT_MAXSECTIONS = 500 };

// The selection, kept while the program runs: names trimmed and upper case.
extern char rpt_sections[RPT_MAXSECTIONS][SEC_NAMELEN + 1];
extern int rpt_nsections;
extern int rpt_summarize;   // 1: one summary page for every section chosen
extern int rpt_allsections; // 1: the summary covers every section

struct RPT_TOTALS {
    int32_t sections;
    double perimeter, net_area, tapered;
    int crickets;
};
extern RPT_TOTALS rpt_totals;

struct RI_AREA {
    int16_t id;
    double sqft;
    RI_AREA *next;
};
struct RI_INSUL {
    int16_t id;
    double thick, sqft;
    RI_INSUL *next;
};
struct RI_LENGTH {
    int16_t id;
    int32_t count;
    double linft;
    RI_LENGTH *next;
};
struct RI_FLASH {
    double height;
    int32_t count;
    double linft;
    RI_FLASH *next;
};
struct RI_OBJECT {
    int16_t type;
    double width, height; // feet; -1.0 for an item that is not a rectangle
    int32_t count;
    double linft, sqft;
    RI_OBJECT *next;
};
extern RI_AREA *ri_systems, *ri_decks, *ri_underlayments;
extern RI_INSUL *ri_insulations;
extern RI_LENGTH *ri_edgetypes, *ri_edgeprops;
extern RI_FLASH *ri_flashheights;
extern RI_OBJECT *ri_objects;

// 1 when counted; 0 when the key is ignored or memory ran out.
int addto_ri_system_list(short id, double sqft);
int addto_ri_deck_list(short id, double sqft);
int addto_ri_underlayment_list(short id, double sqft);
int addto_ri_insulation_list(short id, double thick, double sqft);
int addto_ri_edgetype_list(short id, double linft);
int addto_ri_edgeproperty_list(short id, double linft);
int addto_ri_edgeflashingheight_list(double height, double linft);
int addto_ri_object_list(short type, double width, double height, double linft, double sqft);
void free_rilists();
void reset_rilists();
// 0 when the section was already itemised in this report, else notes it.
int rpt_firstvisit(short index);
// Test hook: list nodes that may still be allocated; -1 no limit.
extern int rilist_allocs_left;

// Length in feet of a point list that may hold arc triples (marker,
// centre, end); open 1 leaves out the closing segment.
double measure_length(const pnt *points, int count, int open);
// 0 when the record is the project root "PROJECT" (case ignored), else 1.
int sect_notproject(const SECREC *rec);

void sort_rptselection();
void collect_rptsections(SECREC rec, int depth);
void itemize_section(SECREC *rec);
void itemize_rptsections(FILE *report);
void rpt_projblock(FILE *f, const SECREC *rec);
int write_rptpage(FILE *f, const SECREC *rec);
// Writes "RPT.TXT" for the selection: 1 written, 0 after a message.
int generate_report();
