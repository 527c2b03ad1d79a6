#include "chart/zoomdialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

#include <qwt_plot.h>

namespace {
// y may reach far above the base, x not at all.
constexpr double YHeadroom = 2000;
} // namespace

ZoomDialog::ZoomDialog(QwtPlot *plot, const QwtInterval &baseX, const QwtInterval &x, const QwtInterval &baseY,
                       int xDecimals)
    : QDialog(plot)
{
    setWindowTitle(tr("Manual Zoom"));
    setWindowFlags(windowFlags()
                   & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMaximizeButtonHint
                       | Qt::WindowFullscreenButtonHint));
    const QwtInterval y = plot->axisInterval(QwtPlot::yLeft);
    const QwtInterval yRange(baseY.minValue(), YHeadroom * baseY.maxValue());
    m_yMin = newBox(QStringLiteral("yMin"), yRange, y.minValue());
    m_yMax = newBox(QStringLiteral("yMax"), yRange, y.maxValue());
    m_xMin = newBox(QStringLiteral("xMin"), baseX, x.minValue(), xDecimals);
    m_xMax = newBox(QStringLiteral("xMax"), baseX, x.maxValue(), xDecimals);

    auto *grid = new QGridLayout(this);
    grid->setColumnMinimumWidth(1, 100);
    grid->setColumnMinimumWidth(3, 100);
    const QString xTitle = plot->axisTitle(QwtPlot::xBottom).text();
    const QString yTitle = plot->axisTitle(QwtPlot::yLeft).text();
    addRow(grid, 0, tr("%1 Min").arg(yTitle), m_yMin, tr("%1 Min").arg(xTitle), m_xMin);
    addRow(grid, 1, tr("%1 Max").arg(yTitle), m_yMax, tr("%1 Max").arg(xTitle), m_xMax);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 2, 0, 1, 4);
}

QDoubleSpinBox *ZoomDialog::newBox(const QString &name, const QwtInterval &range, double value, int decimals)
{
    auto *box = new QDoubleSpinBox(this);
    box->setObjectName(name);
    // Before the range and the value, which the box rounds to its decimals.
    box->setDecimals(decimals);
    box->setRange(range.minValue(), range.maxValue());
    box->setValue(value);
    return box;
}

// One row: the y box on the left, the x box on the right.
void ZoomDialog::addRow(QGridLayout *grid, int row, const QString &yText, QDoubleSpinBox *yBox, const QString &xText,
                        QDoubleSpinBox *xBox)
{
    grid->addWidget(new QLabel(yText, this), row, 0);
    grid->addWidget(yBox, row, 1);
    grid->addWidget(new QLabel(xText, this), row, 2);
    grid->addWidget(xBox, row, 3);
}

QwtInterval ZoomDialog::x() const
{
    return QwtInterval(m_xMin->value(), m_xMax->value());
}

QwtInterval ZoomDialog::y() const
{
    return QwtInterval(m_yMin->value(), m_yMax->value());
}
