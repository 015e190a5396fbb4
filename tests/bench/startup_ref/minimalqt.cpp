// The reference of the start-up benchmark: a minimal Qt Widgets program, a
// main window with a menu bar shown and closed when its loop first has
// nothing left to do, its window painted by then. A zero-time timer would
// close it before its window is painted. Exits 3 when nothing was painted.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

namespace {
bool painted = false;

struct Central : QWidget {
    void paintEvent(QPaintEvent *) override { painted = true; }
};
}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setCentralWidget(new Central);
    w.menuBar()->addMenu("&File")->addAction("E&xit");
    w.resize(640, 480);
    w.show();
    QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance();
    while (loop->processEvents(QEventLoop::AllEvents)) {
    }
    w.close();
    while (loop->processEvents(QEventLoop::AllEvents)) {
    }
    return painted ? 0 : 3;
}
