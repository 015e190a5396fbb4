/*
 * Serves help pages out of the compiled-in resources and shows them in a single window. A request
 * turns the help file name into a book name, a context id into a page through the book's map, and
 * hands both to show_page, which points the browser at the page. The browser asks back through
 * loadResource for the page and what it refers to, within the current book. The window is built at
 * the first request that finds its book and afterwards only hidden, so all calls share it.
 */
#include "platform/help.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>
#include <cctype>
#include <cstring>
#include <sstream>

#include "platform/gdi.h"
#include "platform/resource.h"
#include "platform/window_qt.h"

namespace {

// The '>' suffix goes first, so a slash or dot inside it is not taken for part of the path.
// "C:\HELP\Plnr.hlp>main" becomes "C:\HELP\Plnr.hlp", "Plnr.hlp", "Plnr" and at last "plnr". A
// null name gives an empty book, which book_file refuses.
std::string book_name(const char *helpfile)
{
    if (!helpfile) return {};
    std::string f = helpfile;
    size_t gt = f.find('>');
    if (gt != std::string::npos) f.erase(gt);
    size_t slash = f.find_last_of("/\\");
    if (slash != std::string::npos) f.erase(0, slash + 1);
    size_t dot = f.find_last_of('.');
    if (dot != std::string::npos) f.erase(dot);
    for (char &c : f) c = (char)std::tolower((unsigned char)c);
    return f;
}

const PL_RESOURCE_FILE *book_file(const std::string &book, const std::string &page)
{
    if (book.empty() || page.empty() || page.find("..") != std::string::npos) return nullptr;
    return pl_find_resource_file(("help/" + book + "/" + page).c_str());
}

// The first line that has the id and names an existing page wins; a line whose page is missing is
// passed over and the search goes on. Empty when the book has no map.
std::string context_page(const std::string &book, int id)
{
    const PL_RESOURCE_FILE *map = book_file(book, "contexts.txt");
    if (!map) return {};
    std::istringstream in(std::string(reinterpret_cast<const char *>(map->data), map->size));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        int n;
        std::string page;
        if (line.empty() || line[0] == '#' || !(f >> n >> page)) continue;
        if (n == id && book_file(book, page)) return page;
    }
    return {};
}

// Pages come from the compiled-in book, never from the disk or the network.
class HelpBrowser : public QTextBrowser {
public:
    std::string book;
    QVariant loadResource(int type, const QUrl &name) override
    {
        // Only the URL's path counts, so "/a.html" and "a.html" name the same page of the book.
        QString path = name.path();
        while (path.startsWith('/')) path.remove(0, 1);
        const PL_RESOURCE_FILE *f = book_file(book, path.toStdString());
        if (!f) return {};
        QByteArray bytes(reinterpret_cast<const char *>(f->data), (qsizetype)f->size);
        if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
            return QString::fromUtf8(bytes);
        return bytes;
    }
};

QWidget *window = nullptr;
HelpBrowser *browser = nullptr;

int show_page(HWND owner, const std::string &book, const std::string &page)
{
    if (!book_file(book, "index.html")) return 0;
    pl_ensure_app();
    if (!window) {
        window = new QWidget(nullptr, Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->setWindowTitle("Planora Help");
        window->resize(640, 560);
        POINT at = pl_new_window_place(owner, 640, 560);
        window->move(at.x, at.y);
        auto *layout = new QVBoxLayout(window);
        auto *buttons = new QHBoxLayout;
        auto *contents = new QPushButton("&Contents", window);
        auto *back = new QPushButton("&Back", window);
        auto *close = new QPushButton("Close", window);
        buttons->addWidget(contents);
        buttons->addWidget(back);
        buttons->addStretch(1);
        buttons->addWidget(close);
        browser = new HelpBrowser;
        browser->setOpenExternalLinks(false);
        layout->addLayout(buttons);
        layout->addWidget(browser, 1);
        QObject::connect(contents, &QPushButton::clicked, [] { browser->setSource(QUrl("index.html")); });
        QObject::connect(back, &QPushButton::clicked, [] { browser->backward(); });
        QObject::connect(close, &QPushButton::clicked, [] { window->hide(); });
    }
    // The URLs carry no book name, so Back after a change of book would look up the old book's
    // pages in the new one.
    if (browser->book != book) {
        browser->book = book;
        browser->clearHistory();
    }
    browser->setSource(QUrl(QString::fromStdString(page)));
    window->show();
    window->raise();
    window->activateWindow();
    return 1;
}

std::vector<int> requests;

}  // namespace

const std::vector<int> &pl_help_requests() { return requests; }
void pl_help_clear_requests() { requests.clear(); }

int pl_help_contents(HWND owner, const char *helpfile)
{
    // Logged before the lookup, so a request that fails is in the list too.
    requests.push_back(0);
    return show_page(owner, book_name(helpfile), "index.html");
}

int pl_help_context(HWND owner, const char *helpfile, int id)
{
    requests.push_back(id);
    std::string book = book_name(helpfile);
    std::string page = context_page(book, id);
    // An empty page, from an unknown id or a book without a map, falls back to the contents and
    // returns 0.
    if (!show_page(owner, book, page.empty() ? "index.html" : page)) return -1;
    return page.empty() ? 0 : 1;
}

int pl_help_quit(HWND, const char *)
{
    if (!window || !window->isVisible()) return 0;
    window->hide();
    return 1;
}

int pl_help_shown(std::string *page, std::string *title)
{
    if (!window || !window->isVisible()) return 0;
    if (page) {
        QString path = browser->source().path();
        while (path.startsWith('/')) path.remove(0, 1);
        *page = browser->book + "/" + path.toStdString();
    }
    if (title) *title = browser->documentTitle().toStdString();
    return 1;
}
