/*
 * Runs a serial digitizing tablet, from its settings and port to the cursor moves and window
 * messages its packets cause. Received bytes wait in dig_inbuf: dig_packetready finds a packet
 * there, dig_decodepacket removes it, and dig_dispatchpacket acts on it. dig_format selects both
 * the line settings and the packet layout, and dig_held carries button state from packet to packet
 * so that a press is reported once.
 */
#include "import/digitizer.h"

#include <cstdlib>
#include <cstring>

#include "model/project.h"
#include "platform/message.h"
#include "platform/serial.h"
#include "platform/window.h"
#include "services/cmdids.h"
#include "services/handles.h"
#include "services/ini.h"
#include "modes/keystep.h"
#include "services/messages.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "services/runstate.h"
#include "view/transform.h"

int dig_format = DIG_BINARY;
int dig_handle = -1;
void (*dig_outlinebutton_hook)(HWND hwnd, int button, LPARAM at) = nullptr;
unsigned char dig_inbuf[DIG_BUFSIZE];
int dig_inlen;
int dig_port = 1;
double tablet_width = 3600.0, tablet_height = 3000.0;
uint16_t dig_held;
int dig_paused;

namespace {

enum { CR = 13, PACKET = 6, BUTTON_PAUSE = 15 };

void drop_front(int n)
{
    if (n >= dig_inlen) {
        dig_inlen = 0;
        return;
    }
    // Source and destination overlap, which memmove allows and memcpy does not.
    memmove(dig_inbuf, dig_inbuf + n, (size_t)(dig_inlen - n));
    dig_inlen -= n;
}

int cr_at()
{
    for (int i = 0; i < dig_inlen; i++)
        if (dig_inbuf[i] == CR) return i;
    return -1;
}

// Five characters as a decimal number (what atoi makes of them).
double digits(const unsigned char *p)
{
    char s[6];
    memcpy(s, p, 5);
    s[5] = '\0';
    return atoi(s);
}

// Returns 0 so that open_digitizer can return its result directly, and closes a port that opened
// but could not be configured.
int open_failed(const char *text)
{
    error_box(text);
    if (dig_handle != -1) pl_port_close(dig_handle);
    dig_handle = -1;
    return 0;
}

void post(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { pl_post_message(hwnd, msg, wp, lp); }

// Buttons 1 and 2 become left and right mouse presses at the given point. Numbers without a case,
// such as 9, do nothing.
void act(HWND hwnd, int button, LPARAM at)
{
    switch (button) {
    case 0: post(hwnd, WM_COMMAND, CMD_KEY_POINTSNAP, 0); return;
    case 1: post(hwnd, WM_LBUTTONDOWN, 0, at); return;
    case 2: post(hwnd, WM_RBUTTONDOWN, 0, at); return;
    case 3: post(hwnd, WM_COMMAND, CMD_KEY_ORTHO, 0); return;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
    case 11:
        if (dig_outlinebutton_hook) dig_outlinebutton_hook(hwnd, button, at);
        return;
    case 12:
        if (cur_mode == MODE_IDLE) post(hwnd, WM_COMMAND, 2000, 0);
        return;
    case BUTTON_PAUSE: dig_paused = 1; return;
    default: return;
    }
}

}  // namespace

int apply_commsettings()
{
    int use = ini_getint("usedig", 0, nullptr) != 0;
    dig_format = ini_getint("digformat", 1, nullptr) != 0 ? DIG_BINARY : DIG_ASCII;
    dig_port = ini_getint("digport", 1, nullptr);
    tablet_width = ini_getint("digwidth", 36, nullptr) * 100.0;
    tablet_height = ini_getint("digheight", 30, nullptr) * 100.0;
    // Closing comes before the test of use, so a tablet switched off or moved to another port
    // releases the old one. Emptying the buffer drops bytes that arrived under the former format.
    close_digitizer();
    dig_inlen = 0;
    return use ? open_digitizer() : 1;
}

int open_digitizer()
{
    dig_paused = 0;
    char name[16];
    snprintf(name, sizeof name, "COM%d", dig_port);
    if (dig_handle != -1) close_digitizer();
    dig_handle = pl_port_open(name);
    if (dig_handle == -1) return open_failed("ERROR(open_digitizer): OpenComm() failed.");
    pl_port_purge(dig_handle, PL_PURGE_RX | PL_PURGE_TX);
    PL_PORTSTATE st;
    if (!pl_port_get_state(dig_handle, &st)) return open_failed("ERROR(open_digitizer): GetCommState() failed.");
    st.baud = 9600;
    if (dig_format == DIG_BINARY) st.data_bits = 8, st.parity = PL_PARITY_NONE, st.stop_bits = 1;
    else st.data_bits = 7, st.parity = PL_PARITY_ODD, st.stop_bits = 2;
    if (!pl_port_set_state(dig_handle, &st)) return open_failed("ERROR(open_digitizer): SetCommState() failed.");
    // The maximum interval with zero totals makes a read return at once with what has already
    // arrived, so waiting for the tablet does not block the caller.
    PL_PORTTIMEOUTS t = {PL_MAXDWORD, 0, 0, 0, 0};
    pl_port_set_timeouts(dig_handle, &t);
    return 1;
}

void close_digitizer()
{
    if (dig_handle == -1) return;
    pl_port_purge(dig_handle, PL_PURGE_RX | PL_PURGE_TX);
    pl_port_close(dig_handle);
    dig_handle = -1;
}

int dig_packetready()
{
    if (dig_format == DIG_ASCII) {
        if (cr_at() >= 0) return 1;
        // A full buffer without a record end would stop input for good.
        if (dig_inlen >= DIG_BUFSIZE) dig_inlen = 0;
        return 0;
    }
    // A binary packet is one byte with the top bit set and five with it clear. When a later byte
    // breaks that pattern, the first is dropped and the search resumes at the next. Fewer than six
    // bytes after a valid start stay in the buffer until more arrive.
    while (dig_inlen > 0) {
        if (dig_inbuf[0] & 0x80) {
            if (dig_inlen < PACKET) return 0;
            bool whole = true;
            for (int i = 1; i < PACKET; i++) whole = whole && !(dig_inbuf[i] & 0x80);
            if (whole) return 1;
        }
        drop_front(1);
    }
    return 0;
}

int dig_decodepacket(double *x, double *y, int *button)
{
    *button = -1;
    if (dig_format == DIG_ASCII) {
        int cr = cr_at();
        if (cr < 0) return 0;
        // The length includes the carriage return: 11 is two five-digit numbers, 12 has a button
        // character in front. At most 16 bytes are copied, but the whole record is dropped, so a
        // long one cannot overrun rec.
        int n = cr + 1;
        unsigned char rec[16] = {0};
        memcpy(rec, dig_inbuf, (size_t)(n < 16 ? n : 16));
        drop_front(n);
        if ((n != 11 && n != 12) || rec[1] == 'X' || rec[1] == 'x') return 0;
        const unsigned char *at = rec;
        if (n == 12) {
            if (rec[0] == '1') {
                if (!(dig_held & 2)) *button = 1;
                dig_held |= 2;
            } else {
                dig_held &= (uint16_t)~2;
            }
            at = rec + 1;
        } else {
            dig_held &= (uint16_t)~2;
        }
        *x = digits(at);
        *y = digits(at + 5);
        return 1;
    }
    // Only the length is checked here; that the buffer begins at a packet start relies on
    // dig_packetready having returned 1 first.
    if (dig_inlen < PACKET) return 0;
    // Each coordinate has 16 bits, two from its first byte and seven from each of the next two:
    // low bits 1, 2 and 3 give 16384 + 256 + 3 = 16643.
    unsigned char b[PACKET];
    memcpy(b, dig_inbuf, PACKET);
    drop_front(PACKET);
    *x = (b[0] & 3) * 16384.0 + (b[1] & 0x7F) * 128.0 + (b[2] & 0x7F);
    *y = (b[3] & 3) * 16384.0 + (b[4] & 0x7F) * 128.0 + (b[5] & 0x7F);
    if (!(b[0] & 0x7C)) {
        dig_held = 0;
        return 1;
    }
    // Bit 6 marks a press but is not part of the number, so a first byte of 0xC0 means button 0,
    // while 0x80 means none.
    int n = (b[0] & 0x3C) >> 2;
    if (!(dig_held & (1u << n))) *button = n;
    dig_held |= (uint16_t)(1u << n);
    return 1;
}

void dig_dispatchpacket(HWND hwnd)
{
    double x = 0.0, y = 0.0;
    int button = -1;
    if (dig_decodepacket(&x, &y, &button) && proj_open) {
        // Both axes are reversed and raw values are tenths of a world unit: x = 6000 on a 36-inch
        // tablet gives 3600 - 600 = 3000.
        double wx = tablet_width - x / 10.0, wy = tablet_height - y / 10.0;
        int px = 0, py = 0;
        worldtoscreen(wx, wy, &px, &py);
        if (dig_paused) {
            // While paused, packets are still consumed, but only a new press of button 15 has an
            // effect.
            if (button == BUTTON_PAUSE) dig_paused = 0;
        } else {
            // The cursor moves, and a button acts, only inside the drawing.
            int inside = place_cursor(hwnd, wx, wy);
            if (button >= 0 && inside) act(hwnd, button, (LPARAM)(((uint32_t)py << 16) | ((uint32_t)px & 0xFFFF)));
        }
    }
    // One packet is handled per message; posting the next lets other messages in between.
    if (dig_packetready()) post(hwnd, WM_DIGITIZER, 0, 0);
}
