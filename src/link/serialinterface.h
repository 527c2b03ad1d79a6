#pragma once
// The device link: serial port, packet protocol, discovery and validation,
// register access, streaming and the board's service commands.
#include "link/pendingreplies.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QModelIndex>
#include <QObject>
#include <QRandomGenerator>
#include <QSerialPort>
#include <QString>
#include <QTimer>
#include <QVector>

class DeviceInfo;
class QAbstractItemModel;
class QStandardItem;
class QStandardItemModel;

class SerialInterface : public QObject
{
    Q_OBJECT
public:
    explicit SerialInterface(QObject *parent = nullptr);
    ~SerialInterface() override;

    void setDeviceInfo(DeviceInfo *info);
    // Opens this serial device without matching the board's USB identity.
    void setFixedPort(const QString &systemLocation);

    bool isConnected() const { return m_connected; }
    bool isValidated() const { return m_validated; }
    bool isStreaming() const { return m_activeStream || m_legacyStream; }
    bool isLegacyStreaming() const { return m_legacyStream; }
    bool isCheckTimerActive() const { return m_checkTimer.isActive(); }
    bool isPollTimerActive() const { return m_pollTimer.isActive(); }
    int firmwareVersion() const { return m_firmwareVersion; }
    QString lastError() const { return m_lastError; }
    QString portName() const { return m_portName; }

signals:
    void opened(const QString &port);
    void closed(const QString &port);
    void allData(const QVector<double> &vectora, const QVector<double> &vectorb);
    // Samples the board sent that never reach allData (damaged packets).
    void samplesLost(int count);
    void streamingStarted();
    void streamingStopped();
    void VXCLK(int state);
    void LED(int state);
    void updateModel();
    void launchUpdaterWindow();
    void showNewFirmwareMessage();
    void updated(const QModelIndex &index);
    // Requests the board left unanswered even when asked again; what names them for the user.
    void unanswered(const QString &what);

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
    // Takes what the board sent from source: the port, or any device holding its bytes.
    // True when it took bytes.
    bool receive(QIODevice &source);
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

private slots:
    void forgetPowerItem();
    void resendOverdue();

private:
    void processPacket(const QByteArray &packet);
    void countLostSample(const QByteArray &packet);
    void dispatch(uint8_t command, const QByteArray &data);
    bool checkLength(const QByteArray &data, int expected);
    void scanReceiveBuffer();
    void handleTextReply(const QByteArray &block);
    void handleLegacyBlock(QIODevice &source);
    void sendPacket(uint8_t command, const QByteArray &data = QByteArray());
    void writePacket(uint8_t command, const QByteArray &data);
    void purgeInput();
    void forgetPendingReplies();
    QString describe(const PendingReplies::Request &request) const;
    void sendStopPacket();

    bool openPort(const QString &systemLocation, const QString &name);
    bool validationStalled();
    bool configurePort();
    void acceptVersion(int version);
    void dropBoard();
    void handleVersionText(int version);
    void handleVersionPacket(const QByteArray &data);
    void handleDeviceType(int type);
    void handleSerialReply(const QByteArray &data);
    void handleRegisterReply(const QByteArray &data);
    void handleDefaultsReply(const QByteArray &data);
    void handleStreamingStopped();
    void handleSample(const QByteArray &data);
    void stopPolling();

    bool hasModel() const { return m_model != nullptr; }
    int rowOfAddress(int address) const;
    void storeByte(int row, int column, int value);

    QSerialPort m_port;
    QString m_portLocation;         // port opened last; empty when none
    QString m_fixedPort;
    QString m_portName;
    QString m_lastError;
    int m_firmwareVersion = 0;
    QTimer m_checkTimer;
    QTimer m_pollTimer;
    QTimer m_bootloaderClose;
    QTimer m_resendTimer;
    QElapsedTimer m_clock;
    PendingReplies m_pending;
    int m_validationRestarts = 0;   // since the last board was validated
    DeviceInfo *m_info = nullptr;
    QStandardItemModel *m_model = nullptr;
    QStandardItem *m_powerItem = nullptr;
    bool m_writeProtect = false;
    int m_interval = 100000;
    QByteArray m_receiveBuffer;
    QString m_serialText;
    bool m_serialValid = false;
    QRandomGenerator m_random;

    bool m_connected = false;
    bool m_validated = false;
    bool m_validating = false;      // replies of the validation are awaited
    int m_unansweredChecks = 0;     // presence checks since the validation started
    bool m_awaitingTextReply = false;
    bool m_activeStream = false;
    bool m_legacyStream = false;
    bool m_stopRequested = false;
    bool m_stopUnanswered = false;  // a stop went out and its reply has not come
};
