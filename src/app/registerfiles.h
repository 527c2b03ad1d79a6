#pragma once
// The register settings files the user opens and saves, and the data logs opened for viewing.
// Boxes and messages are the main window's.
#include <QString>

class CsvIo;
class DeviceInfo;
class GenWindow;
class QMainWindow;
class QStandardItemModel;
class RegWindow;

class RegisterFiles
{
public:
    RegisterFiles(QMainWindow *window, RegWindow *regWindow, GenWindow *genWindow);

    void setSourceModel(QStandardItemModel *model) { m_model = model; }
    void setDeviceInfo(DeviceInfo *info) { m_info = info; }
    QString currentFile() const { return m_currentFile; }
    void setCurrentFile(const QString &fileName);

    void open();
    void openLog();
    bool save();
    bool saveAs();

private:
    bool valuesReadOrSay();
    bool writeFile(const QString &fileName);
    void showFile(const QString &fileName, const QString &message);
    static QString registerFolder();

    QMainWindow *m_window;
    RegWindow *m_regWindow;
    GenWindow *m_genWindow;
    CsvIo *m_csv;
    QStandardItemModel *m_model = nullptr;
    DeviceInfo *m_info = nullptr;
    QString m_currentFile;
};
