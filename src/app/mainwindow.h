#pragma once
// The application's top-level window and the switchboard between the views and the link.
#include <QMainWindow>
#include <QModelIndex>
#include <QVector>

class ChoiceComboBox;
class CsvIo;
class DeviceInfo;
class FirmwareHostWindow;
class FirmwareTab;
class FirmwareWindow;
class GenWindow;
class QAction;
class QKeyEvent;
class QLabel;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QTimer;
class QToolBar;
class QStandardItemModel;
class RegWindow;
class StreamWindow;
class UpdaterWindow;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    void setSourceModel(QStandardItemModel *model);
    void setDeviceInfo(DeviceInfo *info);

    static QString windowTitleText();
    // The size of the window at first start on a screen of this free area.
    static QSize firstSize(const QSize &available);

    StreamWindow *streamWindow() const { return m_streamWindow; }
    UpdaterWindow *updaterWindow() const { return m_updaterWindow; }
    FirmwareWindow *firmwareWindow() const { return m_firmwareWindow; }
    QString currentFile() const { return m_currentFile; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void devInfo();
    void devReadAll();
    void devWriteDefaults();
    void devReadDefaults();
    void devRead(const QModelIndex &index);
    void devWrite(const QModelIndex &index, int value);
    void devWriteRead(const QModelIndex &index, int value);
    void devConnect();
    void devDisconnect();
    void devTimerInterval(int ticks);
    void devVXCLK(int state);
    void devLED(int state);
    void devStartStreaming();
    void devStopStreaming();
    void devStartBootstraploader();
    void devStartLegacyBootstraploader();
    void devStartChecking();
    void devStopChecking();
    void devWriteSerialNumber(const QString &serial);
    void devWriteNewSerialNumber(const QString &firmware);
    void devReadSerialNumber();
    void devSaveSettings();
    void devCalibrateDevice();

public slots:
    void devUpdateSourceModel();
    void devConnected(const QString &port);
    void devDisconnected(const QString &port);
    void devSetAllData(const QVector<double> &vectora, const QVector<double> &vectorb);
    void devSamplesLost(int count);
    void devSamplesSuspect(int count);
    void devSetTimerInterval(int ticks);
    void devSetStreamingStarted();
    void devSetStreamingStopped();
    void devSetCapPicoFarad(int pf);
    void devSetLED(int state);
    void devSetVXCLK(int state);
    void addDemoWindowAction();
    void launchUpdaterWindow();
    void showNewFirmwareMessage();
    void open();
    void openLog();
    bool save();
    bool saveAs();
    void about();
    void setRegView();
    void setGenView();
    void setStreamView();
    void connectionDialog();
    void toggleTestWindow();
    void showDemoWindow(bool visible);
    void updateDemoWindowIcon(bool visible);
    void logFile(const QString &name);
    void showFirmwareWindow();
    void VXCLKComboChanged(int index);
    void saveSettings();
    void updaterFinished();
    void settingsSaved();
    void devUnanswered(const QString &what);
    void devOpenFailed(const QString &port, const QString &error);

private:
    void enterBootstraploader();
    void createViews();
    template <class View>
    void connectViewRequests(View *view);
    void setStreamingControlsEnabled(bool enabled);
    void setUpdaterRelays(bool on);
    void relayFirmwareRequests(FirmwareHostWindow *w);
    QList<FirmwareTab *> firmwareTabs() const;
    bool firmwareUpdateRunning() const;
    // What the window says while no board is connected: an update, a board in its loader, or none.
    QString noBoardText(const QString &disconnectedTip) const;
    void refreshNoBoardText();
    void resumeStreaming();
    bool valuesReadOrSay();
    bool writeFile(const QString &fileName);
    void setCurrentFile(const QString &fileName);
    void createActions();
    void createMenus();
    void createToolBars();
    void createSections();
    void createControlStrip();
    QAction *makeAction(const QString &text, const QString &icon, const QString &tip);
    void showSection(int index);
    void restoreHabits();
    void fitIntoScreen();
    void saveHabits() const;
    void showConnection(const QString &text);
    static QString registerFolder();

    QString m_currentFile;
    QString m_loaderNotice;         // shown while the board that went to its loader is away
    QString m_disconnectedTip;      // empty until a board has been connected once
    QTimer *m_noBoardTimer = nullptr;
    QString m_portAfterUpdate;      // the board validated while the updater window was shown
    QStandardItemModel *m_model = nullptr;
    DeviceInfo *m_info = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_central = nullptr;
    RegWindow *m_regWindow = nullptr;
    StreamWindow *m_streamWindow = nullptr;
    GenWindow *m_genWindow = nullptr;
    FirmwareWindow *m_firmwareWindow = nullptr;
    UpdaterWindow *m_updaterWindow = nullptr;
    CsvIo *m_csv = nullptr;
    QStackedWidget *m_sections = nullptr;
    QSpinBox *m_capacitorBox = nullptr;
    QLabel *m_clockLabel = nullptr;
    QLabel *m_connectionLabel = nullptr;
    ChoiceComboBox *m_clockBox = nullptr;
    ChoiceComboBox *m_ledBox = nullptr;
    QAction *m_openAct = nullptr;
    QAction *m_openLogAct = nullptr;
    QAction *m_saveAct = nullptr;
    QAction *m_saveAsAct = nullptr;
    QAction *m_exitAct = nullptr;
    QAction *m_aboutAct = nullptr;
    QAction *m_regViewAct = nullptr;
    QAction *m_genViewAct = nullptr;
    QAction *m_streamViewAct = nullptr;
    QAction *m_connectionAct = nullptr;
    QAction *m_demoAct = nullptr;
    QAction *m_firmwareAct = nullptr;
    QToolBar *m_windowsToolBar = nullptr;
    bool m_startStreamingAfterDefaults = false;
};
