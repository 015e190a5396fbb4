// Every command a user can issue from a menu, the toolbar, the quick menu,
// the user's shortcuts or an accelerator opens a help page that names it.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

#include "platform/help.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/resource.h"
#include "shell/cmdnames.h"
#include "shell/command.h"
#include "modes/toolbar.h"
#include "tests/support/qtapp.h"

namespace {

// Command number -> the names a user knows it by (menu text, quick-menu name).
using Reach = std::map<int, std::set<std::string>>;

// Cuts the text at the tab before the shortcut, drops the & marks and strips dots and spaces from
// the end: "&Attach...\tF2" becomes "Attach". Without this the names would not match the running
// text of a help page.
std::string plain_name(const char *text)
{
    std::string out;
    for (const char *p = text; *p && *p != '\t'; ++p)
        if (*p != '&') out += *p;
    while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
    return out;
}

void walk_menu(HMENU menu, Reach &reach)
{
    for (int i = 0, n = pl_get_menu_item_count(menu); i < n; ++i) {
        if (HMENU sub = pl_get_sub_menu(menu, i)) {
            walk_menu(sub, reach);
            continue;
        }
        int id = pl_get_menu_item_id(menu, i);
        // Separators and other items without a command number are left out.
        if (id <= 0) continue;
        char text[200] = "";
        pl_get_menu_string(menu, i, text, sizeof text, MF_BYPOSITION);
        // A command that stands in several places collects all its names, and one of them on the
        // page is enough.
        reach[id].insert(plain_name(text));
    }
}

Reach reachable_commands()
{
    Reach reach;
    HMENU m = pl_load_menu("MainMenu");
    walk_menu(m, reach);
    pl_destroy_menu(m);
    // Indexing alone enters the command with no name. A button's command therefore needs a name
    // from the menu or the command names, or the test reports it as not named.
    for (const TBBUTTON &b : tb_fixed) reach[b.cmd];
    for (int g = 0; g < TB_GROUPS; ++g)
        for (int i = 0; i < tb_group_count[g]; ++i) reach[tb_group_buttons[g][i].cmd];
    load_cmdnames();
    // plain_name returns a copy, so the names outlast free_cmdnames.
    for (const CMDNAME &c : cmd_names) reach[c.cmd].insert(plain_name(c.name));
    free_cmdnames();
    return reach;
}

}  // namespace

// The text of a help page with its markup and entities taken out.
std::string page_text(const std::string &page)
{
    // A page that is not found gives an empty text, in which no name can be found.
    const PL_RESOURCE_FILE *f = pl_find_resource_file(("help/" + page).c_str());
    if (!f) return std::string();
    std::string html(reinterpret_cast<const char *>(f->data), f->size), out;
    // True between < and >. Each tag leaves a space, so words on either side of it do not run
    // together. Entities are decoded only afterwards, or a decoded < would be taken for a tag.
    bool tag = false;
    for (char c : html) {
        if (c == '<') tag = true;
        else if (c == '>') { tag = false; out += ' '; }
        else if (!tag) out += c == '\n' ? ' ' : c;
    }
    for (auto [from, to] : {std::pair<std::string, std::string>{"&gt;", ">"}, {"&amp;", "&"}, {"&lt;", "<"}})
        for (size_t at; (at = out.find(from)) != std::string::npos;) out.replace(at, from.size(), to);
    // Lower case with runs of spaces made one, so a name broken over two lines of the page is
    // still found.
    std::string folded;
    for (char c : out)
        if (!(c == ' ' && !folded.empty() && folded.back() == ' ')) folded += (char)std::tolower((unsigned char)c);
    return folded;
}

std::string lower(std::string s)
{
    // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
    // have.
    for (char &c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

TEST(HelpPages, EveryCommandAUserCanIssueOpensAPageThatNamesIt)
{
    ensure_gui_app();
    Reach reach = reachable_commands();
    // Guards against a menu or table that failed to load, with which the loop below would check
    // next to nothing and pass.
    ASSERT_GT(reach.size(), 120u);
    // The recent projects join the File menu at run time.
    for (int cmd = CMD_RECENT1; cmd <= CMD_RECENT5; ++cmd) reach[cmd].insert("recent");
    for (const auto &[cmd, names] : reach) {
        if (cmd >= CMD_KEYS_FIRST) continue;  // keys that switch a setting, not commands
        CMDINFO ci;
        ASSERT_TRUE(command_info(cmd, &ci)) << cmd;
        ASSERT_NE(ci.help, 0) << "command " << cmd << " has no help id";
        EXPECT_EQ(pl_help_context(nullptr, "plnr.hlp", ci.help), 1)
            << "command " << cmd << " (help id " << ci.help << ") opens no page of its own";
        std::string page;
        ASSERT_EQ(pl_help_shown(&page), 1);
        std::string text = page_text(page);
        bool named = false;
        // An empty name is skipped because find would match it in any text.
        for (const std::string &n : names) named = named || (!n.empty() && text.find(lower(n)) != std::string::npos);
        std::string all;
        for (const std::string &n : names) all += " \"" + n + "\"";
        EXPECT_TRUE(named) << "command " << cmd << " opens " << page << ", which does not name it:" << all;
    }
    pl_help_quit(nullptr, "plnr.hlp");
}
