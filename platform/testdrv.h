// Test driver: lets tests answer message boxes and read what they said.
#pragma once
#include <string>
#include <vector>
#include "platform/types.h"

struct TD_MSGBOX {
    std::string caption;
    std::string text;
    UINT flags;
    int answer;
};

// When on, every message box is recorded and answered at once without being
// shown: with the next queued answer, else with its first button.
void td_msgbox_autoanswer(int on);
void td_msgbox_queue_answer(int button);
const std::vector<TD_MSGBOX> &td_msgbox_log();
void td_msgbox_clear();
