// Kestov's program: starts the Qt application and the main window on the file named on the
// command line, if any.
#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <string>

#include "app/Screenshots.h"
#include "mainwindow/qt/Form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    // A file named relative to the folder Kestov is started in is taken with its full path.
    const std::string commandLine =
        arguments.size() > 1 ? QFileInfo(arguments.at(1)).absoluteFilePath().toStdString() : std::string();
    kestov::Form1 window(commandLine);
    window.Form_Load();
    window.show();
    window.cmdRank->setFocus();
    if (const QString folder = kestov::ScreenshotFolder(); !folder.isEmpty())
        QTimer::singleShot(0, &window, [&window, folder] { kestov::TakeScreenshots(window, folder); });
    return app.exec();
}
