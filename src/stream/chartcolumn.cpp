#include "stream/chartcolumn.h"

#include "chart/circularbuffer.h"
#include "chart/realtimeplot.h"
#include "core/helpers.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
// A label of fixed size takes new text without a relayout of the window: the statistics change
// 50 times a second. Wide enough for a frequency count or an inductance with its unit.
void fixSize(QLabel *label, const QString &widest = QStringLiteral("-00000000.000 uH"))
{
    label->setFixedSize(label->fontMetrics().horizontalAdvance(widest), label->sizeHint().height());
}

void showNext(QStackedWidget *stack)
{
    if (stack->count() > 0)
        stack->setCurrentIndex((stack->currentIndex() + 1) % stack->count());
}
} // namespace

ChartColumn::ChartColumn(const QList<RealTimePlot *> &charts, QWidget *parent) : QFrame(parent)
{
    setContentsMargins(0, 0, 0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_statistics = new QStackedWidget(this);
    m_statistics->setContentsMargins(0, 0, 0, 0);
    m_statistics->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_statistics->setStatusTip(tr("Right-click to toggle between sample point, average, min, and max"));
    m_statistics->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_statistics, &QWidget::customContextMenuRequested, this, &ChartColumn::statisticsMenuRequested);
    addStatisticPages();
    m_charts = new QStackedWidget(this);
    m_charts->setContentsMargins(0, 0, 0, 0);
    for (RealTimePlot *chart : charts)
        m_charts->addWidget(chart);
    // The noise sits beside the other statistics: the charts keep their height on a low screen.
    auto *statisticsRow = new QHBoxLayout;
    statisticsRow->setContentsMargins(0, 0, 0, 0);
    statisticsRow->addWidget(m_statistics, 1);
    statisticsRow->addWidget(createNoiseRows());
    layout->addLayout(statisticsRow);
    layout->addWidget(m_charts);
}

void ChartColumn::addStatisticPages()
{
    const QString names[StatisticCount] = {tr("Average: "), tr("Point: "), tr("Min: "), tr("Max: ")};
    const char *const colours[StatisticCount] = {"red", "", "darkred", "darkred"};
    for (int s = 0; s < StatisticCount; ++s) {
        auto *page = new QFrame(m_statistics);
        page->setContentsMargins(0, 0, 0, 0);
        page->setMinimumWidth(Width);
        auto *grid = new QGridLayout(page);
        grid->setRowMinimumHeight(0, 40);
        auto *value = new QLabel(noValueText(), page);
        value->setFont(QFont(font().family(), 12, QFont::Bold));
        fixSize(value);
        if (*colours[s])
            value->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colours[s])));
        grid->addWidget(new QLabel(names[s], page), 0, 0);
        grid->addWidget(value, 0, 1);
        // The value keeps its place beside the name; the room left over stays empty.
        grid->setColumnStretch(2, 1);
        m_values[s] = value;
        m_statistics->addWidget(page);
    }
}

QWidget *ChartColumn::createNoiseRows()
{
    auto *rows = new QFrame(this);
    rows->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    rows->setStatusTip(tr("Standard deviation and peak-to-peak of the samples in the chart"));
    auto *grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    m_deviation = new QLabel(noValueText(), rows);
    m_peakToPeak = new QLabel(noValueText(), rows);
    const QString names[] = {tr("Std Dev: "), tr("Pk-Pk: ")};
    QLabel *values[] = {m_deviation, m_peakToPeak};
    for (int row = 0; row < 2; ++row) {
        // Never negative, and a frequency count's spread has one decimal.
        fixSize(values[row], QStringLiteral("00000000.0 uH"));
        grid->addWidget(new QLabel(names[row], rows), row, 0);
        grid->addWidget(values[row], row, 1);
    }
    return rows;
}

void ChartColumn::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    matchValueBackgrounds();
}

void ChartColumn::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) && isVisible())
        matchValueBackgrounds();
}

// The values change 50 times a second. A value label that fills its own background repaints
// alone; one that does not has the frames behind it (a group box drawn from a pixmap) repaint
// too, which costs more than the label. The fill is the colour the window shows beside the value.
void ChartColumn::matchValueBackgrounds()
{
    QWidget *page = m_statistics->currentWidget();
    const QPoint beside = page->mapTo(window(), QPoint(1, 1));
    const QColor colour = window()->grab(QRect(beside, QSize(1, 1))).toImage().pixelColor(0, 0);
    for (QLabel *value :
         {m_values[Average], m_values[Point], m_values[Min], m_values[Max], m_deviation, m_peakToPeak}) {
        QPalette palette = value->palette();
        palette.setColor(QPalette::Window, colour);
        value->setPalette(palette);
        value->setAutoFillBackground(true);
    }
}

RealTimePlot *ChartColumn::shownChart() const
{
    return qobject_cast<RealTimePlot *>(m_charts->currentWidget());
}

void ChartColumn::showNextChart()
{
    showNext(m_charts);
}

void ChartColumn::showNextStatistic()
{
    showNext(m_statistics);
}

void ChartColumn::showStatistics()
{
    const CircularBuffer *buffer = shownChart()->buffer();
    m_values[Min]->setText(textOf(buffer->minimum()));
    m_values[Max]->setText(textOf(buffer->maximum()));
    m_values[Point]->setText(textOf(buffer->point()));
    m_values[Average]->setText(textOf(buffer->average()));
    m_deviation->setText(textOf(buffer->standardDeviation()));
    m_peakToPeak->setText(textOf(buffer->peakToPeak()));
}

// A statistic of no samples (NaN) is no number: a dash, not the 0 it would print as.
QString ChartColumn::textOf(double value) const
{
    return std::isnan(value) ? noValueText() : shownChart()->formatYAxisData(value);
}
