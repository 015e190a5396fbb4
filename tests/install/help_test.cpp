// The installer's compiled-in help book, named by "INSTALL.HLP".
#include <gtest/gtest.h>
#include <string>

#include "platform/help.h"
#include "platform/resource.h"

// Opens each context number and checks the page that came up, then checks that the contents page
// links to all eight.
TEST(InstallHelp, EveryPageContextOpensItsPage)
{
    const struct {
        int context;
        const char *title;
    } cases[] = {
        {100, "Welcome"},          {300, "Search for Planora"},
        {400, "Install Type"},     {500, "Install Folder"},
        {600, "Install Components and Tasks"},
        {700, "Install Overview"}, {800, "View README.TXT File"},
        {900, "Finish"},
    };
    for (const auto &c : cases) {
        std::string page, title;
        // The name carries a folder and a ">window1" suffix, while the book is closed below by its
        // bare name. Both forms must lead to the same compiled-in book.
        EXPECT_EQ(pl_help_context(nullptr, "/media/cd/INSTALL.HLP>window1", c.context), 1) << c.context;
        ASSERT_EQ(pl_help_shown(&page, &title), 1);
        EXPECT_EQ(title, c.title) << page;
        // Compares the first 8 characters, the length of "install/", so a page of another book
        // with the same title fails.
        EXPECT_EQ(page.compare(0, 8, "install/"), 0) << page;
    }
    // Every page is listed on the contents page.
    const PL_RESOURCE_FILE *index = pl_find_resource_file("help/install/index.html");
    ASSERT_NE(index, nullptr);
    // Built with the explicit size, so no terminating zero is needed in the resource.
    std::string html(reinterpret_cast<const char *>(index->data), index->size);
    for (const char *p : {"welcome", "search", "type", "folder", "components", "overview", "readme", "finish"})
        EXPECT_NE(html.find(std::string("href=\"") + p + ".html\""), std::string::npos) << p;
    EXPECT_EQ(pl_help_quit(nullptr, "INSTALL.HLP"), 1);
}
