#pragma once
// Loads a register map document into the shared register model.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

class QJsonValue;
class QStandardItem;
class QStandardItemModel;

class JsonIo : public QObject
{
    Q_OBJECT
public:
    explicit JsonIo(QObject *parent = nullptr);

    // Clears and refills model only when the whole document is accepted.
    bool load(const QString &kind, const QString &fileName, QStandardItemModel *model);
    QString errorString() const { return m_errorString; }

    void printObject(const QJsonObject &object) const;
    void printArray(const QJsonArray &array) const;

private:
    bool checkDescriptor(const QString &kind, const QJsonObject &descriptor) const;
    void setHeaders(QStandardItemModel *model) const;
    void readEntries(QStandardItemModel *model, const QJsonObject &top) const;
    QList<QStandardItem *> entryRow(const QString &key, const QJsonObject &entry) const;
    void printValue(const QString &key, const QJsonValue &value) const;

    QString m_errorString;
};
