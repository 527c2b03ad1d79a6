#include "firmware/dataloggercontrols.h"

#include "core/helpers.h"
#include "firmware/firmwaretab.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

DataLoggerControls::DataLoggerControls(FirmwareTab *tab)
    : m_logStamp(cTimeText(QDateTime::currentDateTime(), QStringLiteral("ddMMyyhhmmss"))),
      m_group(new QGroupBox(FirmwareTab::tr("Data Logger"), tab)),
      m_startSpin(new QSpinBox(m_group)),
      m_stepSpin(new QSpinBox(m_group)),
      m_logOnConnect(new QCheckBox(FirmwareTab::tr("Log on Connect"), m_group))
{
    m_startSpin->setRange(0, 8000);
    m_startSpin->setValue(0);
    m_stepSpin->setRange(0, 800);
    m_stepSpin->setValue(1);

    auto *grid = new QGridLayout(m_group);
    grid->setRowMinimumHeight(0, 40);
    grid->addWidget(new QLabel(FirmwareTab::tr("Filename Start: "), m_group), 0, 0);
    grid->addWidget(m_startSpin, 0, 1);
    grid->addWidget(new QLabel(FirmwareTab::tr("Filename Step: "), m_group), 0, 2);
    grid->addWidget(m_stepSpin, 0, 3);
    grid->addWidget(m_logOnConnect, 1, 0, 1, 4);
}

bool DataLoggerControls::logOnConnect() const
{
    return m_logOnConnect->isChecked();
}

void DataLoggerControls::checkLogOnConnect()
{
    m_logOnConnect->setChecked(true);
}

void DataLoggerControls::advance()
{
    m_startSpin->setValue(m_startSpin->value() + m_stepSpin->value());
}
