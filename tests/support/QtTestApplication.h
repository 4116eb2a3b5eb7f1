// The one Qt application object of the GUI test program, made by whichever test needs it first.
#pragma once

#include <QApplication>
#include <QCoreApplication>

namespace kestov::testing {

// The application object: the one that exists, else a new one named "kestov_gui_tests".
inline QApplication& TestApplication() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    static int argc = 1;
    static char name[] = "kestov_gui_tests";
    static char* argv[] = {name, nullptr};
    return *new QApplication(argc, argv);
}

}  // namespace kestov::testing
