// Kestov's program: starts the Qt application and the main window on the file named on the
// command line, if any.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <string>

#include "app/Screenshots.h"
#include "mainwindow/qt/Form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const std::string commandLine = arguments.size() > 1 ? arguments.at(1).toStdString() : std::string();
    kestov::Form1 window(commandLine);
    window.Form_Load();
    window.show();
    window.cmdRank->setFocus();
    if (const QString folder = kestov::ScreenshotFolder(); !folder.isEmpty())
        QTimer::singleShot(0, &window, [&window, folder] { kestov::TakeScreenshots(window, folder); });
    return app.exec();
}
