#pragma once
// One register map entry as the configuration panel sees it: its current code, the widget
// that shows it, the codes a user may pick, and the byte writes that set a code. Shared by
// the panel and the command-line front end, so both read and write in the same units.
#include <QCoreApplication>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

class QStandardItemModel;

class ConfigField
{
    Q_DECLARE_TR_FUNCTIONS(ConfigField)
public:
    // kind names the widget ("label", "combobox", "spinbox"); empty picks the one the entry is
    // best set with: a combobox, else a spin box, else a label.
    ConfigField(const QStandardItemModel *model, int row, const QString &kind = QString());

    bool isValid() const { return m_valid; }
    QJsonObject entry() const { return m_entry; }
    QString name() const;
    bool isWritable() const;
    // A field of its parent byte, written by read-modify-write of that byte.
    bool isBitField() const;

    // The code the model's Value cells hold now.
    int code() const;
    // Level-0 rows the code is made of.
    QList<int> dependencyRows() const;

    // Empty when the entry has no such widget or its format does not suit the kind.
    QString kind() const { return m_kind; }
    QJsonObject widget() const { return m_widget; }
    QString text(int code) const;

    // Combobox codes in list order; empty for other kinds.
    QList<int> choices() const;
    // Spin box limits and decimals; false for other kinds.
    bool spinRange(int *low, int *high) const;
    int decimals() const;

    // A user's text to a code: the widget's text of a code, a number with an optional unit
    // near a choice's number, a spin box number, or else a raw code (decimal or "0x" hex).
    bool parse(const QString &text, int *code, QString *error) const;
    // Whether code fits the field's bits and, for a combobox or spin box, its choices or limits.
    bool fits(int code, QString *error) const;

    struct Write
    {
        int row;
        int value;
    };
    // Byte writes that set code: least significant byte to the lowest address, or the parent
    // byte with the field replaced. Empty when the entry cannot be written.
    QList<Write> writes(int code) const;

private:
    QString accessWord(const char *word) const;
    bool isByteEntry() const;
    bool isBitEntry() const;
    QList<int> byteRows() const;
    int parentRow() const;
    int fieldMask() const;
    int assembled() const;
    int bitField() const;
    qint64 highestCode() const;
    QString pickKind() const;
    bool accepts(const QString &kind) const;

    bool parseChoice(const QString &text, int *code, QString *error) const;
    QList<QPair<double, int>> byDistance(const QString &text) const;
    QString choiceError(const QString &text, const QList<QPair<double, int>> &near) const;
    bool parseSpin(const QString &text, int *code, QString *error) const;
    bool parseRaw(const QString &text, int *code, QString *error) const;

    int valueAt(int row) const;

    const QStandardItemModel *m_model;
    bool m_valid = false;
    QJsonObject m_entry;
    QString m_kind;
    QJsonObject m_widget;
};
