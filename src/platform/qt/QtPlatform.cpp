// Qt side of the platform layer (filled in with the main window).
#include <QCoreApplication>
