#pragma once
// One record of the production test log: the register table, the statistics of the samples the
// charts hold and the board's identity, appended to "logfile_" + name + ".csv".
#include <QString>

class CsvIo;
class DeviceInfo;
class QStandardItemModel;
class QWidget;
class StreamWindow;

class TestLogWriter
{
public:
    TestLogWriter(QWidget *window, StreamWindow *streamWindow);

    void setSourceModel(QStandardItemModel *model) { m_model = model; }
    void setDeviceInfo(DeviceInfo *info) { m_info = info; }
    void write(const QString &name);

private:
    QWidget *m_window;
    StreamWindow *m_streamWindow;
    CsvIo *m_csv;
    QStandardItemModel *m_model = nullptr;
    DeviceInfo *m_info = nullptr;
};
