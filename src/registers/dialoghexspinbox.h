#pragma once
// The write dialog of one register: shows the current value and takes a new one.
#include <QDialog>
#include <QString>

class HexSpinBox;
class QLabel;
class QPushButton;

class DialogHexSpinBox : public QDialog
{
    Q_OBJECT
public:
    explicit DialogHexSpinBox(QWidget *parent = nullptr);

    void setCurrentValue(int value);
    // Limits the new value only; the current value shows whatever the register holds.
    void setRange(int minimum, int maximum);
    void setWriteMask(int mask);
    void setReadMask(int mask);
    void setDescription(const QString &text);
    // Button text while the new value differs from the current one.
    void setChangedText(const QString &text);
    // Button text while the new value equals the current one.
    void setUnchangedText(const QString &text);

signals:
    void newVal(int value);
    void oldVal(int value);

public slots:
    void accept() override;
    void valueChanged(int value);

private:
    void makeCurrentBoxReadOnly();
    void focusNewValue();

    QLabel *m_description;
    HexSpinBox *m_currentBox;
    HexSpinBox *m_newBox;
    QPushButton *m_button;
    QString m_changedText;
    QString m_unchangedText;
    int m_writeMask = 0;
    int m_readMask = -1;
};
