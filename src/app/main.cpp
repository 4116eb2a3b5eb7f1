// Kestov's program: starts the Qt application and the main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Kestov");
    window.resize(800, 600);
    window.show();
    return app.exec();
}
