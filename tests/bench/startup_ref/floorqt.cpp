// The second reference of the start-up benchmark: the program's first
// window built directly on Qt Widgets, the plainest way, with nothing of
// the program behind it. Maximised, the program's own main menu and
// shortcuts (read from its resource file), the selector bar's buttons,
// boxes and coordinates, the 24 buttons and title of the toolbar, the
// drawing area with its scroll bars, and the status bar in the interface
// face. The settings file is read when there is one; without one, as at a
// first start, the default printer is asked for and a settings file of the
// same size is written at the end (beside the program's, which it must not
// touch). Closed when its loop first has nothing left to do, like the
// minimal program; exits 3 when nothing was painted or the menu could not
// be read.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

namespace {
bool painted = false;

struct Canvas : QWidget {
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        painted = true;
    }
};

QString quoted(const QString &line)
{
    int a = line.indexOf('"'), b = line.lastIndexOf('"');
    return a >= 0 && b > a ? line.mid(a + 1, b - a - 1) : QString();
}

// The main menu and the shortcut table, as the resource file lists them.
bool build_menu(QMainWindow &w, const char *rc)
{
    QFile f(QString::fromUtf8(rc));
    if (!f.open(QIODevice::ReadOnly)) return false;
    std::vector<QMenu *> open;
    enum { none, menu, keys } in = none;
    int items = 0;
    while (!f.atEnd()) {
        QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line == "menu MainMenu") in = menu;
        else if (line == "accelerators AccelTable") in = keys;
        else if (line == "end" && open.empty()) in = none;
        else if (in == menu && line.startsWith("popup "))
            open.push_back(open.empty() ? w.menuBar()->addMenu(quoted(line))
                                        : open.back()->addMenu(quoted(line)));
        else if (in == menu && line.startsWith("item ") && !open.empty()) {
            open.back()->addAction(quoted(line));
            items++;
        }
        else if (in == menu && line == "separator" && !open.empty()) open.back()->addSeparator();
        else if (in == menu && line == "end" && !open.empty()) open.pop_back();
        else if (in == keys) new QShortcut(QKeySequence(line.section(' ', 0, 0)), &w);
    }
    return items > 0;
}

QLabel *panel(const QString &text)
{
    auto *l = new QLabel(text);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return l;
}
}  // namespace

int main(int argc, char **argv)
{
    QFile ini("PLNR.INI");
    QByteArray settings = ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    ini.close();
    QApplication app(argc, argv);
    bool first = settings.isEmpty();
    if (first) QPrinterInfo::defaultPrinterName();
    QMainWindow w;
    if (!build_menu(w, PLNR_MENU_RC)) return 3;
    QFont face("Liberation Sans");
    face.setPixelSize(13);

    auto *central = new QWidget;
    auto *rows = new QVBoxLayout(central);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    auto *selector = new QWidget;
    selector->setFont(face);
    auto *sel = new QHBoxLayout(selector);
    for (const char *title : {"Section:", "Item:"}) {
        sel->addWidget(new QPushButton(title));
        auto *box = new QComboBox;
        box->setMinimumWidth(170);
        sel->addWidget(box);
    }
    sel->addWidget(panel("X: 0.0000 Y: 0.0000"), 1);
    rows->addWidget(selector);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    rows->addLayout(middle, 1);
    auto *toolbar = new QWidget;
    auto *grid = new QGridLayout(toolbar);
    grid->setSpacing(1);
    for (int i = 0; i < 24; i++) {
        QPixmap pm(20, 20);
        pm.fill(Qt::lightGray);
        QPainter p(&pm);
        p.drawRect(3, 3, 12, 12);
        p.drawLine(2, 2, 17, 17 - i % 8);
        p.end();
        auto *b = new QToolButton;
        b->setIcon(QIcon(pm));
        grid->addWidget(b, i < 10 ? i / 2 : i / 2 + 1, i % 2);
    }
    auto *group = new QLabel("Item 1");
    group->setFont(face);
    grid->addWidget(group, 5, 0, 1, 2);
    middle->addWidget(toolbar, 0, Qt::AlignTop);
    auto *view = new QGridLayout;
    view->setSpacing(0);
    view->addWidget(new Canvas, 0, 0);
    view->addWidget(new QScrollBar(Qt::Vertical), 0, 1);
    view->addWidget(new QScrollBar(Qt::Horizontal), 1, 0);
    middle->addLayout(view, 1);

    auto *status = new QWidget;
    status->setFont(face);
    auto *st = new QHBoxLayout(status);
    st->addWidget(panel(""), 2);
    st->addWidget(panel("X: 0.0000 Y: 0.0000"), 1);
    rows->addWidget(status);

    w.setCentralWidget(central);
    w.setWindowTitle("Planora");
    w.showMaximized();
    QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance();
    while (loop->processEvents(QEventLoop::AllEvents)) {
    }
    w.close();
    while (loop->processEvents(QEventLoop::AllEvents)) {
    }
    if (first) {
        QSaveFile out("FLOORQT.INI");
        QByteArray text("[SETTINGS]\r\n");
        while (text.size() < 4400) text += "key" + QByteArray::number(text.size()) + "=0\r\n";
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) return 3;
    }
    return painted ? 0 : 3;
}
