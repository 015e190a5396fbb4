// Accelerator tables: keys that become WM_COMMAND before dispatch.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/restable.h"
#include "platform/window_qt.h"

// A handle is the address of one of these. Entry order matters: the translation takes the first
// entry that fits the key.
struct pl_accel_table {
    std::vector<ACCEL> entries;
};

namespace {
// Tables not destroyed by the program (the main one lives for the run) go
// with the list at exit.
struct TABLES : std::vector<HACCEL> {
    // The list owns the tables it holds. Destroying a table takes it off the list first, so this
    // cannot free it a second time.
    ~TABLES()
    {
        for (HACCEL t : *this) delete t;
    }
};
TABLES &tables()
{
    static TABLES v;
    return v;
}
// Compares pointer values only, so null or a handle no longer on the list is refused without
// reading through it.
bool table_ok(HACCEL t) { return t && std::find(tables().begin(), tables().end(), t) != tables().end(); }
}  // namespace

HACCEL pl_create_accelerator_table(const ACCEL *entries, int count)
{
    if (!entries || count <= 0) return nullptr;
    auto *t = new pl_accel_table;
    t->entries.assign(entries, entries + count);
    tables().push_back(t);
    return t;
}

HACCEL pl_load_accelerators(const char *name)
{
    const std::vector<ACCEL> *v = pl_res_accel(name);
    if (!v || v->empty()) return nullptr;
    return pl_create_accelerator_table(v->data(), (int)v->size());
}

// A null out asks for the entry count; otherwise at most max entries are copied. With 5 entries
// and max 3, three are copied and 3 is returned.
int pl_copy_accelerator_table(HACCEL t, ACCEL *out, int max)
{
    if (!table_ok(t)) return 0;
    int n = (int)t->entries.size();
    if (!out) return n;
    n = std::min(n, max);
    std::copy(t->entries.begin(), t->entries.begin() + n, out);
    return n;
}

int pl_destroy_accelerator_table(HACCEL t)
{
    if (!table_ok(t)) return 0;
    tables().erase(std::find(tables().begin(), tables().end(), t));
    delete t;
    return 1;
}

int pl_translate_accelerator(HWND hwnd, HACCEL t, const MSG *msg)
{
    if (!table_ok(t) || !msg || !pl_alive(hwnd)) return 0;
    bool virt;
    if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) virt = true;
    else if (msg->message == WM_CHAR || msg->message == WM_SYSCHAR) virt = false;
    else return 0;
    // A negative state has the high bit set, which means the key is held down.
    bool shift = pl_get_key_state(VK_SHIFT) < 0;
    bool ctrl = pl_get_key_state(VK_CONTROL) < 0;
    bool alt = pl_get_key_state(VK_MENU) < 0;
    for (const ACCEL &a : t->entries) {
        if (((a.fVirt & FVIRTKEY) != 0) != virt) continue;
        if (a.key != (WORD)msg->wParam) continue;
        // Key entries need the exact set of modifiers, so one for Ctrl+S does not fire on
        // Ctrl+Shift+S. Character entries compare Alt alone, as the character already reflects
        // Shift and Ctrl.
        if (virt) {
            if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != ctrl ||
                ((a.fVirt & FALT) != 0) != alt)
                continue;
        } else if (((a.fVirt & FALT) != 0) != alt)
            continue;
        // A command whose menu item is greyed is not sent, as with a menu.
        HMENU menu = pl_get_menu(hwnd);
        int pos;
        HMENU where = menu ? pl_menu_find_command(menu, a.cmd, &pos) : nullptr;
        if (where && (pl_menu_item_flags(where, pos) & (MF_GRAYED | MF_DISABLED))) return 1;
        // The high word 1 marks the command as coming from an accelerator. The return must follow
        // at once, since the handler may destroy the table this loop runs over.
        pl_send_message(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
