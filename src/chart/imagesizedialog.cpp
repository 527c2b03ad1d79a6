#include "chart/imagesizedialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace {
// Small enough to keep the axes readable, large enough for a poster.
constexpr int SmallestSide = 100;
constexpr int LargestSide = 10000;
} // namespace

ImageSizeDialog::ImageSizeDialog(const QSize &initial, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Image Size"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *form = new QFormLayout(this);
    m_width = newSideBox(QStringLiteral("width"), initial.width());
    m_height = newSideBox(QStringLiteral("height"), initial.height());
    form->addRow(tr("Width:"), m_width);
    form->addRow(tr("Height:"), m_height);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

QSpinBox *ImageSizeDialog::newSideBox(const QString &name, int value)
{
    auto *box = new QSpinBox(this);
    box->setObjectName(name);
    box->setRange(SmallestSide, LargestSide);
    box->setSuffix(tr(" px"));
    box->setValue(value);
    return box;
}

QSize ImageSizeDialog::imageSize() const
{
    return QSize(m_width->value(), m_height->value());
}
