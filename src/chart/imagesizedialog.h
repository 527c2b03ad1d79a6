#pragma once
// Asks for the width and height, in pixels, of an exported chart image.
#include <QDialog>
#include <QSize>

class QSpinBox;

class ImageSizeDialog : public QDialog
{
    Q_OBJECT
public:
    ImageSizeDialog(const QSize &initial, QWidget *parent);

    QSize imageSize() const;

private:
    QSpinBox *newSideBox(const QString &name, int value);

    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
};
