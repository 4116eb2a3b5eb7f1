// Qt side of the platform layer: the message boxes are in QtUserInterface.cpp; the main window
// (mainwindow/qt/Form1) implements the rest of UserInterface.
#include "platform/qt/QtUserInterface.h"
