// The digitizing tablet on a serial port: its settings put into effect,
// the port opened and closed, the two packet formats (binary six-byte
// packets, ASCII records ending in a carriage return) recognised in the
// bytes the message loop collects (dig_inbuf, shell/loop.cpp) and decoded,
// and each packet turned into a cursor move and posted messages.
#pragma once
#include <cstdint>

#include "platform/types.h"

enum { DIG_ASCII = 0, DIG_BINARY = 1 };

extern int dig_format;                   // DIG_ASCII or DIG_BINARY
extern int dig_port;                     // COM port number 1-4
// The tablet area in world units, 100 per tablet inch.
extern double tablet_width, tablet_height;
extern uint16_t dig_held;                // bit n while button n is held
extern int dig_paused;                   // 1 while button 15 paused input

// The digitizer port (platform/serial.h), -1 while none is open.
extern int dig_handle;
enum { DIG_BUFSIZE = 1024 };
extern unsigned char dig_inbuf[DIG_BUFSIZE];
extern int dig_inlen;
// The tablet buttons that close, back up or finish an outline being entered
// (4-8, 10, 11): the outline modes are edit/'s, which sets this when the
// program starts.
extern void (*dig_outlinebutton_hook)(HWND hwnd, int button, LPARAM at);

// Loads the working state from the settings, closes the port and opens it
// again when the tablet is in use, and empties the buffer. The result of
// open_digitizer when it was called, else 1.
int apply_commsettings();
// 1 opened at 9600 baud (binary 8N1, ASCII 7O2) with reads that return at
// once; 0 after the message, the port closed.
int open_digitizer();
// Discards the port's queues and closes it; dig_handle -1.
void close_digitizer();
// 1 when the buffer holds a whole packet. Binary bytes that cannot start
// one are dropped; a full buffer without one is emptied (ASCII).
int dig_packetready();
// Takes one packet out of the buffer: 1 with the raw tablet position and
// the button just pressed (-1 none), 0 when the packet was dropped.
int dig_decodepacket(double *x, double *y, int *button);
// WM_DIGITIZER: one packet decoded and acted on; the next one posted.
void dig_dispatchpacket(HWND hwnd);
