// Serial and parallel ports by their program names "COM1".."COM4", "LPT1"..
// A port handle is an int, -1 for none. Every call reports failure.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Device path of a port name (case ignored): the environment variable
// PLNR_<NAME> (PLNR_COM1=/dev/ttyUSB0) when set, else COMn -> /dev/ttyS<n-1>
// and LPTn -> /dev/lp<n-1>. "" for any other name.
std::string pl_port_device(const char *name);

// Opens a port for this program alone (no other program can open it while it
// is open), raw, without waiting for a carrier. COM ports are opened for
// reading and writing, LPT ports for writing. The handle, or -1.
int pl_port_open(const char *name);
void pl_port_close(int port);

enum { PL_PARITY_NONE = 0, PL_PARITY_ODD = 1, PL_PARITY_EVEN = 2, PL_PARITY_MARK = 3, PL_PARITY_SPACE = 4 };
struct PL_PORTSTATE {
    uint32_t baud;       // 110 .. 230400
    int data_bits;       // 5..8
    int parity;          // PL_PARITY_*
    int stop_bits;       // 1 or 2
};
// 1, or 0 when the port is not a serial line or the values are not supported.
int pl_port_get_state(int port, PL_PORTSTATE *st);
int pl_port_set_state(int port, const PL_PORTSTATE *st);

// Time-outs in milliseconds, with the classic meaning: a read waits at most
// read_total_mult * bytes + read_total_const in all (0 and 0: no total limit)
// and at most read_interval between two bytes once one has come (0: no
// limit); read_interval PL_MAXDWORD with both totals 0 returns at once with
// what has arrived. Writes likewise with their two totals.
enum : uint32_t { PL_MAXDWORD = 0xFFFFFFFFu };
struct PL_PORTTIMEOUTS {
    uint32_t read_interval;
    uint32_t read_total_mult;
    uint32_t read_total_const;
    uint32_t write_total_mult;
    uint32_t write_total_const;
};
// New ports start with reads that return at once and writes without limit.
int pl_port_set_timeouts(int port, const PL_PORTTIMEOUTS *t);
int pl_port_get_timeouts(int port, PL_PORTTIMEOUTS *t);

enum { PL_PURGE_RX = 1, PL_PURGE_TX = 2 };
// Discards received and/or unsent bytes. 1 or 0.
int pl_port_purge(int port, int which);
// Number of received bytes waiting to be read, or -1.
int pl_port_waiting(int port);
// Reads up to n bytes under the time-outs. The count (0 when nothing came),
// or -1 on an error, which stays set until pl_port_clear_error.
int pl_port_read(int port, void *buf, size_t n);
// Writes n bytes under the time-outs. The count written, or -1 on an error.
int pl_port_write(int port, const void *buf, size_t n);
// The last error (errno value, 0 none) and clears it; restarts output
// stopped by flow control. -1 when the handle is not open.
int pl_port_clear_error(int port);

// For the message loop: the descriptor to wait on (readable when bytes
// arrive), or -1.
int pl_port_fd(int port);
// Waits up to ms milliseconds for received bytes: 1 when some are waiting,
// 0 when none came, -1 on an error. A line that hung up waits the full time
// instead of returning at once, so a polling loop never spins.
int pl_port_wait(int port, int ms);
