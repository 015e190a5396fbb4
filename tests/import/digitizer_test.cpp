// The tablet's packets decoded from the bytes the loop collects: both
// formats, held buttons, bytes dropped, and a buffer full of noise.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "import/digitizer.h"
#include "shell/loop.h"

namespace {

// Puts the bytes where the loop would have collected them, replacing what was left. They must fit
// dig_inbuf. dig_held is not touched, so buttons stay held from one fill to the next unless the
// test clears it.
void fill(int format, const std::vector<unsigned char> &bytes)
{
    dig_format = format;
    dig_inlen = (int)bytes.size();
    memcpy(dig_inbuf, bytes.data(), bytes.size());
}

void fill(int format, const std::string &text) { fill(format, std::vector<unsigned char>(text.begin(), text.end())); }

struct Decoded {
    int ready, ok;
    double x, y;
    int button;
};

// The button is preset to -2, which tells "never decoded" from the decoder's own -1 for no button
// event.
Decoded next()
{
    Decoded d{dig_packetready(), 0, -1, -1, -2};
    if (d.ready) d.ok = dig_decodepacket(&d.x, &d.y, &d.button);
    return d;
}

}  // namespace

TEST(Digitizer, BinaryPackets)
{
    // A packet is six bytes, three for each axis, holding 2, 7 and 7 bits of the value; the first
    // byte has its top bit set. 83 7F 7F gives 3 * 16384 + 127 * 128 + 127 = 65535. left is what
    // must remain in the buffer: a short packet stays there to be completed.
    struct Case {
        const char *name;
        std::vector<unsigned char> bytes;
        int ready;
        double x, y;
        int button, left;
    } cases[] = {
        {"button 0", {0xC0, 0, 0, 0, 0, 0}, 1, 0, 0, 0, 0},
        {"full scale", {0x83, 0x7F, 0x7F, 0x03, 0x7F, 0x7F}, 1, 65535, 65535, -1, 0},
        {"leading byte", {0x05, 0x81, 0x10, 0x20, 0x30, 0x40, 0x50}, 1, 16384 + 16 * 128 + 32, 64 * 128 + 80, -1, 0},
        {"short", {0x81, 0x10, 0x20}, 0, 0, 0, -2, 3},
                // A sync byte inside drops what came before it; 0x90 holds button 4.
        {"sync inside", {0x81, 0x10, 0x90, 0x01, 0x02, 0x03, 0x04, 0x05}, 1, 128 + 2, 3 * 16384 + 4 * 128 + 5, 4, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a button still held from the case before cannot hide the
        // event.
        dig_held = 0;
        fill(DIG_BINARY, c.bytes);
        Decoded d = next();
        EXPECT_EQ(d.ready, c.ready);
        if (c.ready) {
            EXPECT_EQ(d.ok, 1);
            EXPECT_EQ(d.x, c.x);
            EXPECT_EQ(d.y, c.y);
        }
        EXPECT_EQ(d.button, c.button);
        EXPECT_EQ(dig_inlen, c.left);
    }
}

TEST(Digitizer, HeldButtonsGiveOneEventUntilReleased)
{
    dig_held = 0;
    // Button 0 pressed, held, released by a packet without a button, then
    // pressed again; button 3 (0x8C) while 0 is held.
    fill(DIG_BINARY, std::vector<unsigned char>{0xC0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0xCC, 0, 0, 0, 0, 0,
                                               0x80, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0});
    // One entry for each of the five packets; the second is -1 because button 0 is still down.
    // Asking dig_packetready twice for one packet must not use it up.
    std::vector<int> buttons;
    while (dig_packetready()) buttons.push_back(next().button);
    // The first next() ran dig_packetready again: read the events in turn.
    EXPECT_EQ(buttons, (std::vector<int>{0, -1, 3, -1, 0}));
    EXPECT_EQ(dig_held, 1);
}

TEST(Digitizer, AsciiRecords)
{
    // A button digit, then x and y, closed by a carriage return: ten digits split as 1, 4 and 5,
    // eleven as 1, 5 and 5. So 0123456789 gives x 1234 and y 56789.
    struct Case {
        const char *name;
        std::string text;
        int ok;
        double x, y;
        int button;
    } cases[] = {
        {"position", "0123456789\r", 1, 1234, 56789, -1},
        {"button 1", "11234567890\r", 1, 12345, 67890, 1},
        {"held", "11234567890\r", 1, 12345, 67890, -1},
        {"released", "01234567890\r", 1, 12345, 67890, -1},
        {"again", "10000100002\r", 1, 1, 2, 1},
        {"marked X", "1X234567890\r", 0, 0, 0, -1},
        {"marked x", "0x23456789\r", 0, 0, 0, -1},
        {"too long", "012345678901\r", 0, 0, 0, -1},
        {"too short", "12345\r", 0, 0, 0, -1},
    };
    // Cleared once only: the cases run in order and share the held state. "held" gives no event
    // because "button 1" came before it, and "again" gives one because of "released".
    dig_held = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fill(DIG_ASCII, c.text + "0000");
        Decoded d = next();
        EXPECT_EQ(d.ready, 1);
        EXPECT_EQ(d.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(d.x, c.x);
            EXPECT_EQ(d.y, c.y);
        }
        // A refused record must still set the button to -1, not leave the -2 of next().
        EXPECT_EQ(d.button, c.button);
        EXPECT_EQ(std::string((const char *)dig_inbuf, dig_inlen), "0000") << "the record is taken out";
    }
}

TEST(Digitizer, AFullBufferOfNoiseDoesNotStopInput)
{
    for (int format : {DIG_ASCII, DIG_BINARY}) {
        SCOPED_TRACE(format);
        dig_held = 0;
        // Neither filling ever completes a packet: the ASCII one has no carriage return, and in
        // the binary one each byte starts a new packet.
        fill(format, std::vector<unsigned char>(DIG_BUFSIZE, format == DIG_ASCII ? 'n' : 0x81));
        EXPECT_EQ(dig_packetready(), 0);
        // What is kept must be less than a binary packet, or the full buffer would leave no room
        // for further input.
        EXPECT_LT(dig_inlen, 6);
        std::vector<unsigned char> packet = format == DIG_ASCII
                                                ? std::vector<unsigned char>{'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '\r'}
                                                : std::vector<unsigned char>{0x80, 0x01, 0x02, 0x00, 0x03, 0x04};
        // The remains of the noise are dropped, so the packet is decoded from the start of the
        // buffer.
        dig_inlen = 0;
        memcpy(dig_inbuf, packet.data(), packet.size());
        dig_inlen = (int)packet.size();
        Decoded d = next();
        EXPECT_EQ(d.ok, 1);
        EXPECT_EQ(d.x, format == DIG_ASCII ? 12345 : 130);
    }
}

