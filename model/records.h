// Fixed-layout records of the project store: the section list, the
// section-information records and the section shape files. On disk every
// record is little-endian and packed; the structs below are the in-memory
// form and go to and from bytes only through the encode/decode pairs.
#pragma once
#include <cstdint>

enum {
    SECREC_SIZE = 88,
    INFREC_SIZE = 944,
    SHPHDR_SIZE = 512,
    SHPREC_SIZE = 232,
    EDGEPROPS_SIZE = 192,
    EDGESIDE_SIZE = 96,
    INFLAYER_SIZE = 24,
};

enum { SEC_DELETED = 0x01, SEC_CHANGED = 0x40 };
enum { SEC_NAMELEN = 20 };         // name and file of a SECREC, without the NUL
enum { EDGE_MAXPROPS = 20 };
enum { MAX_STORE_RECORDS = 32767 }; // record indexes are int16

// Section kinds.
#define SECT_REGULAR '0'
#define SECT_VOID '1'
#define SECT_INTERIOR '2'

// One section of "FILE00.S80".
struct SECREC {
    int16_t index;    // own index in the file
    int16_t infindex; // its INFREC in "FILE00.I80"
    int16_t next;     // next sibling, -1 none
    int16_t child;    // first child, -1 none
    double xmin, ymin, xmax, ymax; // outline box, all -1.0 while unset
    char kind;        // SECT_REGULAR, SECT_VOID, SECT_INTERIOR
    uint8_t flags;    // SEC_DELETED, SEC_CHANGED
    char name[SEC_NAMELEN + 1];
    char file[SEC_NAMELEN + 1];
};

// One side of an edge.
struct EDGESIDE {
    int16_t edgetype;           // -1 none
    double height;              // flashing height, inches
    int16_t nprops;             // 0..EDGE_MAXPROPS
    int16_t props[EDGE_MAXPROPS];
    char restext[22];           // reserved, kept empty
    double resval1, resval2;    // reserved, kept -31.0
};

struct EDGEPROPS {
    EDGESIDE upper;
    EDGESIDE lower;             // used by interior sections only
};

// A 24-byte insulation layer of an INFREC.
struct INFLAYER {
    float thick;     // inches
    int16_t mat;
    float width;     // feet
    float length;    // feet
    float maxthick;  // inches
    uint8_t opts;    // 0x01 optimize, 0x02 not added at low and high areas
};

// One of the three insulation layers of the build-up.
struct INFINSUL {
    int16_t mat;     // -1 none
    double thick;    // inches
    uint8_t flags;   // 0x01 tapered, 0x02 crickets
};

// Roof properties of a section ("FILE00.I80", templates "*.I80").
struct INFREC {
    float scale;          // project scale n of 1/n inch per foot (record 0)
    float tap_thick;
    int16_t tap_mat;
    char tap_ltr[256];
    uint8_t tap_opts;
    int16_t fill_mat;
    float fill_wid;
    float fill_len;
    float max_fill;
    uint8_t fill_opts;
    float crik_thick;
    int16_t crik_mat;
    char crik_ltr[256];
    uint8_t crik_opts;
    int16_t crfill_mat;
    float crfill_wid;
    float crfill_len;
    float crmax_fill;
    uint8_t crfill_opts;
    float edge_wid;
    float edge_len;
    int16_t edge_mat;
    float area_depth;
    int16_t area_mat;
    float area_wid;
    float area_len;
    float area_maxfill;
    uint8_t area_opts;
    INFLAYER base;
    INFLAYER ovly;
    INFLAYER thml;
    int16_t extra678;     // no reader; carried unchanged
    int16_t extra680;
    float slope;          // non-taper slope, inches per 12
    uint8_t extra688[4];
    uint8_t extra692;
    uint8_t extra693;
    int16_t extra694;
    int16_t sys_mat;
    int16_t deck_mat;
    int16_t subst_mat;
    INFINSUL ins[3];      // bottom, middle, top
    EDGEPROPS defedge;    // default edge properties of new edges
};

// The five record lists of a shape file.
enum SHPLIST { SHP_OUTLINE = 0, SHP_DRAINS = 1, SHP_AREAS = 2, SHP_HIGHAREAS = 3, SHP_CRICKETS = 4 };
enum { SHP_NLISTS = 5 };

// Header of a section shape file.
struct SHPHDR {
    int16_t count;
    int16_t head[SHP_NLISTS];
    double view[2][2];    // [0] = view x max, y max; [1] = view x min, y min
};

// One point record of a shape file.
struct SHPREC {
    int16_t index;
    double x;
    double y;
    int16_t attr;         // item type
    EDGEPROPS edge;
    int16_t next;
    int16_t prev;
};

// SEPCODE: x of a separator (lists 1-4) and of an outline arc marker, and
// the codes its y carries.
#define SEP_X (-2.0)
#define SEP_CLOSED (-2.0)
#define SEP_OPEN (-3.0)
#define ARC_MARKER (-2.0)
#define ARC_MARKER_ALL (-3.0)
#define ARC_RIGHT 2.0
#define ARC_LEFT 3.0
#define EDGE_RESVAL (-31.0)

void secrec_encode(const SECREC *rec, unsigned char *out);
void secrec_decode(const unsigned char *in, SECREC *rec);
void edgeside_encode(const EDGESIDE *side, unsigned char *out);
void edgeside_decode(const unsigned char *in, EDGESIDE *side);
void edgeprops_encode(const EDGEPROPS *props, unsigned char *out);
void edgeprops_decode(const unsigned char *in, EDGEPROPS *props);
void infrec_encode(const INFREC *rec, unsigned char *out);
void infrec_decode(const unsigned char *in, INFREC *rec);
void shphdr_encode(const SHPHDR *hdr, unsigned char *out);
void shphdr_decode(const unsigned char *in, SHPHDR *hdr);
void shprec_encode(const SHPREC *rec, unsigned char *out);
void shprec_decode(const unsigned char *in, SHPREC *rec);

// Turning direction of an arc marker (its y) as an integer; a value no int
// can hold, as only a damaged file has, gives 0.
int marker_dir(double y);

// Defaults of a new record's edge block: no type, height 0, no properties.
void edgeprops_default(EDGEPROPS *props);
// Resets the reserved text and values of both sides.
void edgeprops_resetreserved(EDGEPROPS *props);
// The built-in default roof properties.
void infrec_default(INFREC *rec);
