// The reference of the start-up benchmark: a minimal Qt Widgets program,
// a main window with a menu bar shown, closed when its loop first idles.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.menuBar()->addMenu("&File")->addAction("E&xit");
    w.resize(640, 480);
    w.show();
    QTimer::singleShot(0, &w, &QMainWindow::close);
    return app.exec();
}
