// The yardstick of gst-builder's start-up: a Qt Widgets program that shows a
// main window with a text editor in it and closes it on the first turn of its
// event loop, as gst-builder --quit-after-load does.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.setCentralWidget(new QPlainTextEdit(QStringLiteral("text")));
    window.resize(800, 600);
    window.show();
    QTimer::singleShot(0, &window, &QWidget::close);
    return app.exec();
}
