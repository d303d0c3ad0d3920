// The peer of korva-host's start: a program that shows an empty QMainWindow of the costing list's
// size, grabs it to a PNG as soon as it is shown, and quits. bench_host_start runs it beside the host.

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (QCoreApplication::arguments().size() != 2) {
        std::fprintf(stderr, "usage: bench_empty_window FILE.png\n");
        return 2;
    }
    const QString file = QCoreApplication::arguments().at(1);
    QMainWindow window;
    window.resize(884, 500);
    window.show();
    int result = 0;
    QTimer::singleShot(0, &window, [&window, &file, &result] {
        result = window.grab().save(file) ? 0 : 3;
        window.close();
        QCoreApplication::quit();
    });
    QApplication::exec();
    return result;
}
