#pragma once
// Register settings file: a comma-separated text with an identification line,
// a column line and one line per whole-register row of the register model.
// Also the plain append writer used by the test log and the table writer of the plot export.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class DeviceInfo;
class QStandardItemModel;
class QTextStream;

class CsvIo : public QObject
{
    Q_OBJECT
public:
    explicit CsvIo(QObject *parent = nullptr);
    // The identification of a register settings file.
    static constexpr const char *SettingsKind = "Register Configuration File";

    // Appends a block of settings; the trailer's lines follow the rows in the same append, so a
    // failed write leaves none of them.
    bool writeSettings(const QString &descriptor, const QString &fileName, QStandardItemModel *model,
                       DeviceInfo *deviceInfo, const QList<QStringList> &trailer = {});
    // Replaces the file whole with one block of settings.
    bool replaceSettings(const QString &descriptor, const QString &fileName, QStandardItemModel *model,
                         DeviceInfo *deviceInfo);
    bool readSettings(const QString &descriptor, const QString &fileName,
                      QStandardItemModel *model, DeviceInfo *deviceInfo);
    bool appendLine(const QString &fileName, const QStringList &texts);
    // Replaces the file whole with the texts in lines of perLine.
    bool writeTable(const QString &fileName, const QStringList &texts, int perLine);

    QString errorString() const { return m_errorString; }

private:
    // A writable model column and the file field that feeds it.
    struct ColumnPair
    {
        int modelColumn;
        int fileField;
    };
    // Where a data line keeps its type and address, and how many fields it needs.
    struct RowLayout
    {
        int typeField;
        int addressField;
        int addressColumn;
        int fieldsNeeded;
    };

    bool appendTo(const QString &fileName, const std::function<void(QTextStream &)> &write);
    bool replace(const QString &fileName, const std::function<void(QTextStream &)> &write);
    void writeBlock(QTextStream &out, const QString &descriptor, const DeviceInfo *deviceInfo) const;
    bool fail(const QString &text);

    void writeHeader(QTextStream &out, const QString &descriptor, const DeviceInfo *deviceInfo) const;
    void writeColumnHeader(QTextStream &out, const QList<int> &columns) const;
    void writeRows(QTextStream &out, const QList<int> &columns) const;
    QList<int> settingsColumns() const;

    int findColumn(const QString &name) const;
    int findRow(int column, const QString &text) const;
    static QString unquote(const QString &text);
    static int indexOfField(const QStringList &fields, const QString &name);
    static bool validateHeader(const QString &descriptor, const QStringList &lines, int firmwareVersion);
    QList<ColumnPair> writablePairs(const QStringList &fields) const;
    bool rowLayout(const QStringList &fields, const QList<ColumnPair> &pairs, RowLayout *layout) const;
    static QStringList byteLineCells(const QString &line, const RowLayout &layout);
    static QString badLine(const QStringList &lines, const RowLayout &layout, const QList<ColumnPair> &pairs);
    void applyRows(const QStringList &lines, const RowLayout &layout, const QList<ColumnPair> &pairs);

    QStandardItemModel *m_model = nullptr;
    QString m_errorString;
};
