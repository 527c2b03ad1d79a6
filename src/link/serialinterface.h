#pragma once
// The device link as the rest of the program sees it. It finds and opens the board's port,
// watches that it stays, and sends the service commands; its parts do the rest: the channel
// writes, the receiver reads and hands replies on, and the register bookkeeping, streaming
// and validation keep their own state.
#include "link/linkchannel.h"
#include "link/linkreceiver.h"
#include "link/linkregisters.h"
#include "link/linkstreaming.h"
#include "link/linkvalidation.h"
#include "link/portlister.h"

#include <QByteArray>
#include <QModelIndex>
#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QTimer>
#include <QVector>

class DeviceInfo;
class QAbstractItemModel;
class QStandardItem;

class SerialInterface : public QObject
{
    Q_OBJECT
public:
    explicit SerialInterface(QObject *parent = nullptr);
    ~SerialInterface() override;

    void setDeviceInfo(DeviceInfo *info);
    // Opens this serial device without matching the board's USB identity.
    void setFixedPort(const QString &systemLocation);
    // The link's port comes from factory from now on (tests and the fuzzer use one in memory).
    void setPortFactory(const LinkChannel::PortFactory &factory) { m_channel.setPortFactory(factory); }

    // The sentence that tells the user which requests went unanswered (what, as unanswered names them).
    static QString unansweredText(const QString &what);

    // The ports whose USB identity is the board's, in the order they are tried.
    static QList<PortEntry> boardPorts();

    bool isConnected() const { return m_connected; }
    bool isValidated() const { return m_validation.isValidated(); }
    bool isStreaming() const { return m_streaming.isActive() || m_streaming.isLegacy(); }
    bool isLegacyStreaming() const { return m_streaming.isLegacy(); }
    bool isCheckTimerActive() const { return m_checkTimer.isActive(); }
    bool isPollTimerActive() const { return m_streaming.isPolling(); }
    int firmwareVersion() const { return m_validation.firmwareVersion(); }
    QString portName() const { return m_portName; }
    // Why the last attempt to open a port failed.
    LinkPort::OpenFailure openFailure() const { return m_channel.port().openFailure(); }

signals:
    void opened(const QString &port);
    void closed(const QString &port);
    void allData(const QVector<double> &vectora, const QVector<double> &vectorb);
    // Samples the board sent that never reach allData (damaged packets).
    void samplesLost(int count);
    // Samples that arrived but cannot be the board's; they reach no allData.
    void samplesSuspect(int count);
    void streamingStarted();
    void streamingStopped();
    void VXCLK(int state);
    void LED(int state);
    void updateModel();
    void launchUpdaterWindow();
    void showNewFirmwareMessage();
    void updated(const QModelIndex &index);
    void defaultsUpdated();
    // Requests the board left unanswered even when asked again; what names them for the user.
    void unanswered(const QString &what);
    // A board's port was there but would not open (no access, in use, ...); a port that is not
    // there is no board, and is not reported.
    void openFailed(const QString &port, const QString &error);
    // The board on the port answered, and is not one this program works with.
    void rejected(const QString &why);

public slots:
    // Discovery and validation
    bool open();
    void checkIfActive();
    void startChecking();
    void stopChecking();
    void close();
    void infoMessage();

    // Packet layer
    void serialWrite(const QString &str);
    void serialWrite(QByteArray &byteArr);
    void readHandler();
    // Takes what the board sent from the port; true when it took bytes.
    bool receive();
    void purge();

    // Register access
    void setSourceModel(QAbstractItemModel *model);
    void read(const QModelIndex &sourceIndex);
    void write(const QModelIndex &sourceIndex, int value);
    void writeRead(const QModelIndex &sourceIndex, int value);
    void readAll();
    void writeDefaults();
    void readDefaults();
    void saveSettings();
    void regRead(const QModelIndex &index);
    void regWrite(const QModelIndex &index, int value);
    void sourceModelItemChanged(QStandardItem *itemptr);

    // Streaming
    void setTimerInterval(int ticks);
    void startStreaming();
    void stopStreaming();
    void readAllData();

    // Service commands
    void readSerialNumber();
    void writeSerialNumber(const QString &serialnum);
    void writeNewSerialNumber(const QString &firmwareStr);
    void calibrateDevice();
    void setLED(int state);
    void setVXCLK(int state);
    void startBootstraploader();
    void legacyStartBootstraploader();

private:
    void connectParts();
    bool openPort(const QString &systemLocation, const QString &name);
    void leaveForLoader();
    void dropBoard();
    void send(uint8_t command, const QByteArray &data = QByteArray());

    bool hasModel() const { return m_registers.hasModel(); }

    LinkChannel m_channel;
    LinkRegisters m_registers;
    LinkStreaming m_streaming;
    LinkValidation m_validation;
    LinkReceiver m_receiver;
    QString m_portLocation;         // port opened last; empty when none
    QString m_fixedPort;
    QString m_portName;
    QTimer m_checkTimer;
    QTimer m_bootloaderClose;
    QRandomGenerator m_random;

    bool m_connected = false;
};
