#include "app/controlstrip.h"

#include "app/mainwindow.h"
#include "registers/choicecombobox.h"
#include "samples/sampleconverter.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

ControlStrip::ControlStrip(MainWindow *window, QWidget *central, QWidget *sections)
    : m_window(window), m_grid(new QGridLayout(central))
{
    createCapacitorBox(central);
    createClockBox(central);
    createLedBox(central);
    m_grid->setColumnMinimumWidth(2, 50);
    m_grid->setColumnMinimumWidth(5, 50);
    m_grid->addWidget(sections, 1, 0, 1, 8);
}

void ControlStrip::createCapacitorBox(QWidget *central)
{
    auto *capLabel = new QLabel(MainWindow::tr("Sensor Capacitor:"), central);
    capLabel->setStatusTip(MainWindow::tr("Value of the LC Tank Capacitor for Inductance Calculation"));
    m_capacitorBox = new QSpinBox(central);
    m_capacitorBox->setRange(1, 1000000);
    m_capacitorBox->setValue(SampleConverter::DefaultCapacitorPicoFarad);
    m_capacitorBox->setSuffix(QStringLiteral("pF"));
    m_capacitorBox->setStatusTip(
        MainWindow::tr("Default EVM Value: %1pF").arg(SampleConverter::DefaultCapacitorPicoFarad));
    // Typing 330 must not pass through 3 and 33 pF on its way.
    m_capacitorBox->setKeyboardTracking(false);
    QObject::connect(m_capacitorBox, QOverload<int>::of(&QSpinBox::valueChanged), m_window,
                     &MainWindow::devSetCapPicoFarad);
    m_grid->addWidget(capLabel, 0, 0);
    m_grid->addWidget(m_capacitorBox, 0, 1);
}

void ControlStrip::createClockBox(QWidget *central)
{
    m_clockLabel = new QLabel(MainWindow::tr("VXCLK:"), central);
    m_clockLabel->setStatusTip(MainWindow::tr("Output Clock VXCLK Frequency (TBCLK)"));
    m_clockBox = new ChoiceComboBox(central);
    // Each entry's data is the clock setting the board knows it by.
    const QString clocks[] = {MainWindow::tr("Off"), MainWindow::tr("6MHz"), MainWindow::tr("3MHz"),
                              MainWindow::tr("1.5MHz"), MainWindow::tr("750kHz")};
    for (int index = 0; index < 5; ++index)
        m_clockBox->addItem(clocks[index], index == 0 ? 0 : index + 1);
    QObject::connect(m_clockBox, QOverload<int>::of(&QComboBox::currentIndexChanged), m_window,
                     &MainWindow::VXCLKComboChanged);
    m_grid->addWidget(m_clockLabel, 0, 3);
    m_grid->addWidget(m_clockBox, 0, 4);
}

void ControlStrip::createLedBox(QWidget *central)
{
    auto *ledLabel = new QLabel(MainWindow::tr("LED:"), central);
    ledLabel->setStatusTip(MainWindow::tr("LED State"));
    m_ledBox = new ChoiceComboBox(central);
    const QString leds[] = {MainWindow::tr("Off"), MainWindow::tr("Green"), MainWindow::tr("Red"),
                            MainWindow::tr("Both")};
    for (int setting = 0; setting < 4; ++setting)
        m_ledBox->addItem(leds[setting], setting);
    QObject::connect(m_ledBox, QOverload<int>::of(&QComboBox::currentIndexChanged), m_window,
                     &MainWindow::devLED);
    m_grid->addWidget(ledLabel, 0, 6);
    m_grid->addWidget(m_ledBox, 0, 7);
}

int ControlStrip::capacitorPicoFarad() const
{
    return m_capacitorBox->value();
}

void ControlStrip::setCapacitorPicoFarad(int pf)
{
    m_capacitorBox->setValue(pf);
}

void ControlStrip::showClock(int code)
{
    m_clockBox->showCode(code);
}

void ControlStrip::showLed(int code)
{
    m_ledBox->showCode(code);
}

int ControlStrip::clockCode(int index) const
{
    return m_clockBox->itemData(index).toInt();
}

void ControlStrip::setClockVisible(bool visible)
{
    m_clockLabel->setVisible(visible);
    m_clockBox->setVisible(visible);
}

void ControlStrip::setEnabled(bool enabled)
{
    m_clockBox->setEnabled(enabled);
    m_ledBox->setEnabled(enabled);
}
