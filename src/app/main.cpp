#include "platform/base/ui.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quarvel Merix V 5.0.59"));
    window.setCentralWidget(new QMdiArea(&window));
    window.resize(1024, 700);
    window.show();
    try {
        return app.exec();
    } catch (const ui::ProgramEnded &end) {
        return end.exitCode;
    }
}
