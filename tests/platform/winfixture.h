// Shared set-up of the window layer tests: driver mode, a recording window
// class, and clean-up of the windows a test made.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "platform/cursor.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"

struct Rec {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

extern std::vector<Rec> g_rec;
// Handlers a test may set for the recording class.
extern LRESULT (*g_hook)(HWND, UINT, WPARAM, LPARAM, bool *handled);

LRESULT recording_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// "T:REC" (double clicks, white background), "T:NODBL" (no double clicks,
// light grey background); both record every message into g_rec.
void register_test_classes();
// Messages of one kind recorded for a window (all windows when hwnd is null).
std::vector<Rec> recorded(UINT msg, HWND hwnd = nullptr);
// Index of the first record of msg for hwnd, -1 when none.
int first_index(UINT msg, HWND hwnd);

class WinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    HWND top(const char *title = "T", int x = 100, int y = 100, int w = 200, int h = 150, DWORD style = 0);
    std::vector<HWND> made;
};
