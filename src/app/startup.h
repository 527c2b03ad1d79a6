#pragma once

class QApplication;
class MainWindow;
class SerialInterface;

// Connects the main window's requests to the link and the link's notifications back.
void connectStartupSignals(QApplication &app, MainWindow &window, SerialInterface &link);
