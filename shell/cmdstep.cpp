#include "shell/cmdstep.h"

#include <cstdio>
#include <cstring>

#include "model/commitmark.h"
#include "shell/cmdnames.h"
#include "shell/command.h"
#include "modes/modes.h"
#include "services/runstate.h"
#include "view/redraw.h"

namespace {

// The command's menu text without its dots and mnemonic: "Move Roof
// Section"; "the command" when the string table has none.
void command_name(char *out, int size, int cmd)
{
    snprintf(out, (size_t)size, "the command");
    if (cmd_names.empty()) load_cmdnames();
    int i = find_cmdname(cmd);
    if (i < 0) return;
    char name[sizeof cmd_names[0].name];
    int n = 0;
    for (const char *c = cmd_names[(size_t)i].name; *c && n + 1 < (int)sizeof name; c++)
        if (*c != '&') name[n++] = *c;
    while (n > 0 && (name[n - 1] == '.' || name[n - 1] == ' ')) n--;
    name[n] = '\0';
    if (n > 0) snprintf(out, (size_t)size, "%s", name);
}

void mode_name(char *out, int size, int mode)
{
    int cmd = 0;
    for (int sub = 0; sub < 64 && !cmd; sub++) cmd = command_for_mode(mode, sub);
    command_name(out, size, cmd);
}

}  // namespace

void cmdstep_enter(int cmd) { commit_scope_enter(command_name, cmd); }

// The mode is taken as the step begins: a step may end its mode.
void cmdstep_enter_mode() { commit_scope_enter(mode_name, cur_mode); }

void cmdstep_leave()
{
    if (!commit_scope_leave()) request_redraw(0, 0);
}

LRESULT mode_step(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    cmdstep_enter_mode();
    LRESULT r = mode_dispatch(hwnd, msg, wp, lp);
    cmdstep_leave();
    return r;
}
