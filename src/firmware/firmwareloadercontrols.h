#pragma once
// The "Firmware Loader" group of the firmware tab: the file, the update button, the check boxes
// that are the update's options, and the labels for the serial, the loader and the calibration.
// Its buttons call the tab's slots; its texts are the tab's.
#include "flash/updateflow.h"

#include <functional>

class FirmwareTab;
class QCheckBox;
class QColor;
class QGroupBox;
class QLabel;
class QPushButton;

class FirmwareLoaderControls
{
public:
    explicit FirmwareLoaderControls(FirmwareTab *tab);

    QGroupBox *group() const { return m_group; }
    // Calls onChange on every change of an option box; "Update on Connect" is the tab's own.
    void watchOptions(const std::function<void()> &onChange);
    // The check boxes as the flow's options; the file and the view stay as they are.
    void fillOptions(UpdateFlow::Options *options) const;
    bool updateOnConnect() const;
    void setUpdateOnConnect(bool checked);
    bool onlyIfOlder() const;
    // What an automatic update does: restore the serial, calibrate and save, flash on connect.
    void checkUpdaterOptions();
    // All of the options: every board is flashed, serialised, calibrated and saved.
    void checkManufacturerOptions();

    // The simple view shows the file and the update button only.
    void showSimple();
    // The updater view asks the user to wait: no file choice and no button.
    void showUpdater();
    void setSource(const QString &text);
    void setFileName(const QString &name);
    void setSerialText(const QString &text);
    void setStatus(const QString &text);
    void setCalibration(const QString &text, const QColor &color);
    void clearCalibration();

private:
    void createWidgets(FirmwareTab *tab);
    void layOut();

    QGroupBox *m_group = nullptr;
    QLabel *m_sourceLabel = nullptr;
    QPushButton *m_openButton = nullptr;
    QLabel *m_fileNameLabel = nullptr;
    QPushButton *m_updateButton = nullptr;
    QCheckBox *m_updateOnConnect = nullptr;
    QCheckBox *m_onlyIfOlder = nullptr;
    QCheckBox *m_writeSerialBox = nullptr;
    QCheckBox *m_forceNewSerial = nullptr;
    QCheckBox *m_calibrateAndSave = nullptr;
    QLabel *m_serialLabel = nullptr;
    QLabel *m_bslStatusLabel = nullptr;
    QLabel *m_calibrationLabel = nullptr;
};
