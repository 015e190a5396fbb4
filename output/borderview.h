// The border view: the whole sheet of the current working border in place
// of the project, with reference dots, the border lines and the elements of
// the default title header.
#pragma once
#include <cstdint>

#include "platform/gdi.h"
#include "platform/types.h"

// Clears the view and draws the sheet of current_border. load 1 reads the
// border file first; keep 0 frees the border list after drawing.
void draw_borderview(HWND main, int keep, int load);
// Leaves the border view; save 1 writes and frees the border list.
void end_borderview(int save);

// The font of header texts in the view, scaled with the window; null after
// a message.
LOGFONT *create_headerfont();
void free_headerfont(LOGFONT *font);

// Marks of header elements at sheet points (thousandths of an inch).
// Styles: 0 normal, 1 exclusive-or (a second drawing removes it), -1 erase.
void draw_hdrmarker(int32_t x, int32_t y, int style);
void draw_hdrcross(int32_t x, int32_t y, int style);
// text, or "VALUE(text)" with asvalue 1, in the background colour when
// erase is not 0.
void draw_hdrtext(LOGFONT *font, const char *text, int32_t x, int32_t y, int erase, int asvalue);
