// Recorded drawing: a DC whose drawing calls are kept and can be played back
// onto another DC as often as wanted (a printed plot is recorded once and
// played once per copy).
#pragma once
#include "platform/gdi.h"

typedef struct pl_metafile *HENHMETAFILE;

// Starts a recording of a frame width x height pixels. ref is the DC it will
// be played on (a printer DC); its resolution sizes the fonts, so text comes
// out right when played there. Null ref: the screen's 96 dpi. Null on
// failure. Its capabilities read through pl_printer_device_caps.
HDC pl_create_enh_metafile(HDC ref, int width, int height);
// Ends the recording: the DC is released and the recording returned (null
// when mf_dc is not a recording DC).
HENHMETAFILE pl_close_enh_metafile(HDC mf_dc);
// Plays the recording onto dc, its frame stretched onto rect (null: the
// frame at 0, 0 unscaled). The target's pen, brush, font and modes are left
// as they were. 1, or 0 when dc cannot be drawn on (a printer without an
// open page) or mf is null.
int pl_play_enh_metafile(HDC dc, HENHMETAFILE mf, const RECT *rect);
int pl_delete_enh_metafile(HENHMETAFILE mf);
