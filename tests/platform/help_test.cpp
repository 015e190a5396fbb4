/*
 * Checks that opening, looking up a context id and quitting leave the right help page showing, and
 * that the embedded help pages are complete. The first test is one running sequence, each step
 * starting from the state the last one left. The second opens no window: it reads the embedded
 * files, checks the map from ids to pages, then looks up the target of every link.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "platform/help.h"
#include "platform/resource.h"

TEST(help_Window, OpensAtContentsAndAtContextIds)
{
    std::string page;
    // Closes whatever may still be open; the result is ignored because either answer will do.
    pl_help_quit(nullptr, "plnr.hlp");
    EXPECT_EQ(pl_help_shown(&page), 0);

    // Neither the directory nor the upper case of the name affects which book is found.
    ASSERT_EQ(pl_help_contents(nullptr, "/opt/planora/PLNR.HLP"), 1);
    ASSERT_EQ(pl_help_shown(&page), 1);
    EXPECT_EQ(page, "plnr/index.html");

    // The About command's id, through the secondary-window form of the name.
    EXPECT_EQ(pl_help_context(nullptr, "/opt/planora/plnr.hlp>window1", 601), 1);
    std::string title;
    ASSERT_EQ(pl_help_shown(&page, &title), 1);
    EXPECT_EQ(page, "plnr/program.html");
    EXPECT_EQ(title, "About Planora and this help");

    // An id without a page opens the contents and says so.
    EXPECT_EQ(pl_help_context(nullptr, "plnr.hlp", 99999), 0);
    ASSERT_EQ(pl_help_shown(&page, &title), 1);
    EXPECT_EQ(page, "plnr/index.html");
    EXPECT_EQ(title, "Planora Help: Contents");

    // Quitting answers 1 when it closed a window and 0 when none was open.
    EXPECT_EQ(pl_help_quit(nullptr, "plnr.hlp"), 1);
    EXPECT_EQ(pl_help_shown(&page), 0);
    EXPECT_EQ(pl_help_quit(nullptr, "plnr.hlp"), 0);

    // A help file the program does not have.
    EXPECT_EQ(pl_help_contents(nullptr, "missing.hlp"), 0);
    // -1 means no such book, unlike the 0 above for an unknown id in a known book.
    EXPECT_EQ(pl_help_context(nullptr, "missing.hlp", 601), -1);
    EXPECT_EQ(pl_help_shown(&page), 0);
}

TEST(help_Pages, EveryMappedPageAndLinkExists)
{
    const PL_RESOURCE_FILE *map = pl_find_resource_file("help/plnr/contexts.txt");
    ASSERT_NE(map, nullptr);
    ASSERT_NE(pl_find_resource_file("help/plnr/index.html"), nullptr);
    std::string text(reinterpret_cast<const char *>(map->data), map->size);
    // Every line is a comment or "<id> <page>.html"; anything else would be
    // skipped silently by the lookup.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        EXPECT_TRUE(std::regex_match(line, std::regex("[0-9]+ [a-z0-9_]+\\.html"))) << line;
    }
    size_t pos = 0;
    int pages = 0;
    while ((pos = text.find(".html", pos)) != std::string::npos) {
        // In "601 program.html" the suffix is found at 11 and the space at 3, so the name starts
        // at 4 and is 11 + 5 - 4 = 12 characters long. With no space or newline before it, npos +
        // 1 wraps to 0, the start of the text.
        size_t start = text.find_last_of(" \n", pos) + 1;
        std::string page = text.substr(start, pos + 5 - start);
        EXPECT_NE(pl_find_resource_file(("help/plnr/" + page).c_str()), nullptr) << page;
        ++pages;
        pos += 5;
    }
    // Keeps an empty map from passing.
    EXPECT_GE(pages, 2);
    // Links between pages stay inside the book.
    for (const PL_RESOURCE_FILE *f = pl_resource_files; f->name; ++f) {
        std::string name = f->name;
        if (name.compare(0, 10, "help/plnr/") != 0 || name.size() < 5 || name.substr(name.size() - 5) != ".html")
            continue;
        std::string html(reinterpret_cast<const char *>(f->data), f->size);
        for (size_t at = html.find("href=\""); at != std::string::npos; at = html.find("href=\"", at + 1)) {
            // The 6 skips href=" itself. The whole target is looked up as a file name, so a web
            // address or a link with a #fragment fails here.
            std::string target = html.substr(at + 6, html.find('"', at + 6) - at - 6);
            EXPECT_NE(pl_find_resource_file(("help/plnr/" + target).c_str()), nullptr) << name << " -> " << target;
        }
    }
}
