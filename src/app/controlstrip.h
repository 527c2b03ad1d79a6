#pragma once
// The row above the sections: the sensor capacitor, the clock output and the LED. The boxes
// ask the main window; the board's answers come back through showClock and showLed.
class ChoiceComboBox;
class MainWindow;
class QGridLayout;
class QLabel;
class QSpinBox;
class QWidget;

class ControlStrip
{
public:
    // The strip is the first row of the grid of central; the sections fill the row below.
    ControlStrip(MainWindow *window, QWidget *central, QWidget *sections);

    int capacitorPicoFarad() const;
    void setCapacitorPicoFarad(int pf);
    // A setting the box does not list shows as its raw value, not as a blank box or another setting.
    void showClock(int code);
    void showLed(int code);
    int clockCode(int index) const;
    void setClockVisible(bool visible);
    void setEnabled(bool enabled);

private:
    void createCapacitorBox(QWidget *central);
    void createClockBox(QWidget *central);
    void createLedBox(QWidget *central);

    MainWindow *m_window;
    QGridLayout *m_grid;
    QSpinBox *m_capacitorBox = nullptr;
    QLabel *m_clockLabel = nullptr;
    ChoiceComboBox *m_clockBox = nullptr;
    ChoiceComboBox *m_ledBox = nullptr;
};
