#include "chart/realtimeplot.h"

#include "chart/chartimage.h"
#include "chart/circularbuffer.h"
#include "chart/imagesizedialog.h"
#include "chart/magnifier.h"
#include "chart/reducedcurve.h"
#include "chart/zoomer.h"
#include "core/userprompt.h"
#include "model/csvio.h"
#include "settings/preferences.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTimerEvent>

#include <qwt_painter.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_panner.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

namespace {

const int kReplotMs = 20;
const double kWheelFactor = 1.25;
const double kRangeLow = 0;
const double kRangeHigh = 255;
// The zoom dialog lets y reach far above the base, x not at all.
const double kZoomYHeadroom = 2000;

QDoubleSpinBox *newZoomBox(QDialog *dialog, const QString &name, double min, double max, double value)
{
    auto *box = new QDoubleSpinBox(dialog);
    box->setObjectName(name);
    box->setRange(min, max);
    box->setValue(value);
    return box;
}

// One row of the zoom dialog: the y box on the left, the x box on the right.
void addZoomRow(QGridLayout *grid, int row, const QString &yText, QDoubleSpinBox *yBox, const QString &xText,
                QDoubleSpinBox *xBox)
{
    QWidget *dialog = grid->parentWidget();
    grid->addWidget(new QLabel(yText, dialog), row, 0);
    grid->addWidget(yBox, row, 1);
    grid->addWidget(new QLabel(xText, dialog), row, 2);
    grid->addWidget(xBox, row, 3);
}

} // namespace

RealTimePlot::RealTimePlot(QWidget *parent)
    : QwtPlot(parent)
    , m_buffer(new CircularBuffer)
    , m_curve(new ReducedCurve(m_buffer, tr("Data Moving Right")))
    , m_helpText(tr(
               "<table><tr><td><b>Action</b></td>            <td><b>Mouse</b></td>         <td><b>Key</b></td></tr>"
               "<tr><td><i>Pan</i></td>               <td>Ctrl+Left-click</td>      <td> </td></tr>"
               "<tr><td><i>Zoom to Selection</i></td> <td>Left-click</td>           <td> </td></tr>"
               "<tr><td><i>Horizontal Zoom</i></td>   <td>Mousewheel</td>           <td> </td></tr>"
               "<tr><td><i>Vertical Zoom</i></td>     <td>Ctrl+Mousewheel</td>      <td> </td></tr>"
               "<tr><td><i>Reset Zoom</i></td>        <td>Middle-click</td>         <td>ESC</td></tr>"
               "</table>"))
{
    m_curve->attach(this);
    (new QwtPlotGrid)->attach(this);
    setTitle(tr("Testing Refresh Rates"));
    setCanvas(newCanvas());
    setupAxes();
    setSettings();
    setMinimumSize(250, 250);
    setStatusTip(tr("Right-click for Menu"));
    createActions();
    createTools();
    setBaseIntervals(QwtInterval(0, m_depth), QwtInterval(kRangeLow, kRangeHigh));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &RealTimePlot::showContextMenu);
}

void RealTimePlot::setReduction(bool on)
{
    m_reduction = on;
    m_curve->setReduction(on);
    if (m_frozenCurve)
        m_frozenCurve->setReduction(on);
    m_changed = true;
}

CircularBuffer *RealTimePlot::shownBuffer() const
{
    return m_frozenBuffer ? m_frozenBuffer : m_buffer;
}

void RealTimePlot::setFrozen(bool frozen)
{
    if (frozen == isFrozen())
        return;
    if (frozen) {
        m_frozenBuffer = new CircularBuffer(*m_buffer);
        m_frozenCurve = new ReducedCurve(m_frozenBuffer, m_curve->title().text());
        styleCurve(m_frozenCurve);
        m_frozenCurve->attach(this);
        m_curve->hide();
    } else {
        // The curve detaches itself and takes its buffer with it.
        delete m_frozenCurve;
        m_frozenCurve = nullptr;
        m_frozenBuffer = nullptr;
        m_curve->show();
    }
    m_changed = true;
}

void RealTimePlot::replot()
{
    QwtPlot::replot();
    m_scalesPending = false;
    markDrawn();
}

void RealTimePlot::markDrawn()
{
    m_drawn = currentView();
    m_changed = false;
}

// Applying scales measures every axis's tick labels: a tick does it only after a change.
void RealTimePlot::setScale(int axis, double low, double high)
{
    setAxisScale(axis, low, high);
    m_scalesPending = true;
}

void RealTimePlot::applyScales()
{
    updateAxes();
    m_scalesPending = false;
}

// An export shows the scales as the next redraw would.
void RealTimePlot::applyPendingScales()
{
    if (m_scalesPending)
        applyScales();
}

// The redraw of a tick: needsRedraw() has just brought the axes up to date, so only the
// canvas is drawn again.
void RealTimePlot::redrawCanvas()
{
    QApplication::sendPostedEvents(this, QEvent::LayoutRequest);
    qobject_cast<QwtPlotCanvas *>(canvas())->replot();
    markDrawn();
}

bool RealTimePlot::View::operator==(const View &other) const
{
    return appended == other.appended && size == other.size && x == other.x && y == other.y
        && canvas == other.canvas;
}

RealTimePlot::View RealTimePlot::currentView() const
{
    const CircularBuffer *shown = shownBuffer();
    return View{shown->appended(), int(shown->size()), axisInterval(xBottom), axisInterval(yLeft), canvas()->size()};
}

// A hidden chart skips its ticks, so scales set meanwhile are applied before it is painted.
void RealTimePlot::showEvent(QShowEvent *event)
{
    applyScales();
    QwtPlot::showEvent(event);
}

// A hidden chart, or one showing what it showed last time, is not redrawn.
bool RealTimePlot::needsRedraw()
{
    if (!isVisible())
        return false;
    // Scales set since the last redraw are applied here, so that they can be compared.
    applyPendingScales();
    return m_changed || !(currentView() == m_drawn);
}

QwtPlotCanvas *RealTimePlot::newCanvas()
{
    auto *plotCanvas = new QwtPlotCanvas(this);
    plotCanvas->setFrameStyle(QFrame::Box | QFrame::Plain);
    plotCanvas->setLineWidth(1);
    plotCanvas->setPalette(QPalette(Qt::white));
    return plotCanvas;
}

void RealTimePlot::setupAxes()
{
    for (int axis = 0; axis < axisCnt; ++axis) {
        axisWidget(axis)->setMargin(0);
        axisScaleDraw(axis)->enableComponent(QwtAbstractScaleDraw::Backbone, false);
    }
    plotLayout()->setAlignCanvasToScales(true);
    setAxisTitle(xBottom, tr("Seconds"));
    setScale(xBottom, 0, m_depth);
    setAxisTitle(yLeft, tr("Values"));
    setScale(yLeft, kRangeLow, kRangeHigh);
}

void RealTimePlot::createActions()
{
    m_toggleTypeAction = newAction(tr("&Toggle Data Type"), tr("Toggle Data Type"));
    connect(m_toggleTypeAction, &QAction::triggered, this, &RealTimePlot::toggleTypeTriggered);
    m_zoomToAction = newAction(tr("&Zoom to..."), tr("Manually Input Zoom Coordinates"));
    connect(m_zoomToAction, &QAction::triggered, this, &RealTimePlot::showZoomDialog);
    m_autoscaleAction = newAction(tr("&Autoscale"), tr("Autoscale Y Axis"),
                                  QStringLiteral(":/res/images/checked.png"));
    connect(m_autoscaleAction, &QAction::triggered, this, &RealTimePlot::toggleAutoScaleY);
    m_markersAction = newAction(tr("Toggle &Markers"), tr("Toggle Marker Lines"),
                                QStringLiteral(":/res/images/checked-blue.png"));
    connect(m_markersAction, &QAction::triggered, this, &RealTimePlot::toggleMarkers);
    // Both flags start off, and their icons show only while on.
    m_autoscaleAction->setIconVisibleInMenu(false);
    m_markersAction->setIconVisibleInMenu(false);
    m_saveAction = newAction(tr("&Save Plot Data..."), tr("Save Plot Data..."),
                             QStringLiteral(":/res/images/save.png"));
    connect(m_saveAction, &QAction::triggered, this, &RealTimePlot::saveData);
    m_exportAction = newAction(tr("&Export Image..."), tr("Export the Chart as a PNG, SVG or PDF File"));
    connect(m_exportAction, &QAction::triggered, this, &RealTimePlot::exportImage);
    m_copyAction = newAction(tr("Copy &Image"), tr("Copy the Chart to the Clipboard"));
    connect(m_copyAction, &QAction::triggered, this, &RealTimePlot::copyImage);
    m_resetAction = newAction(tr("&Reset"), tr("Reset Zoom"));
    connect(m_resetAction, &QAction::triggered, this, &RealTimePlot::resetZoom);
    m_clearAction = newAction(tr("&Clear Data"), tr("Clear All Plot Data"));
    connect(m_clearAction, &QAction::triggered, this, &RealTimePlot::clearDataFromBuffer);
    connect(m_clearAction, &QAction::triggered, this, &RealTimePlot::clearDataTriggered);
    m_helpAction = newAction(tr("&Help"), tr("How to Zoom and Pan"), QStringLiteral(":/res/images/about.png"));
    connect(m_helpAction, &QAction::triggered, this, &RealTimePlot::showHelpDialog);
}

QAction *RealTimePlot::newAction(const QString &text, const QString &statusTip, const QString &icon)
{
    auto *action = new QAction(QIcon(icon), text, this);
    action->setStatusTip(statusTip);
    return action;
}

void RealTimePlot::createTools()
{
    auto *panner = new QwtPlotPanner(canvas());
    panner->setMouseButton(Qt::LeftButton, Qt::ControlModifier);
    panner->setCursor(Qt::ClosedHandCursor);

    m_zoomer = new Zoomer(canvas());
    m_zoomer->setMousePattern(QwtEventPattern::MouseSelect1, Qt::LeftButton);
    m_zoomer->setMousePattern(QwtEventPattern::MouseSelect2, Qt::MiddleButton);
    m_zoomer->setMousePattern(QwtEventPattern::MouseSelect3, Qt::NoButton);
    m_zoomer->setMousePattern(QwtEventPattern::MouseSelect6, Qt::NoButton);
    m_zoomer->setKeyPattern(QwtEventPattern::KeyUndo, Qt::Key_Plus, Qt::ControlModifier);
    m_zoomer->setKeyPattern(QwtEventPattern::KeyRedo, Qt::Key_Minus, Qt::ControlModifier);
    m_zoomer->setKeyPattern(QwtEventPattern::KeyHome, Qt::Key_Escape);
    m_zoomer->setTrackerMode(QwtPicker::AlwaysOn);
    m_zoomer->setTrackerPen(QPen(Qt::red));

    m_xMagnifier = newMagnifier(yLeft, Qt::NoModifier);
    m_yMagnifier = newMagnifier(xBottom, Qt::ControlModifier);
}

Magnifier *RealTimePlot::newMagnifier(int fixedAxis, Qt::KeyboardModifiers wheelModifiers)
{
    auto *magnifier = new Magnifier(canvas());
    magnifier->setAxisEnabled(fixedAxis, false);
    magnifier->setWheelModifiers(wheelModifiers);
    magnifier->setWheelFactor(kWheelFactor);
    magnifier->setMouseButton(Qt::NoButton);
    return magnifier;
}

void RealTimePlot::setBaseIntervals(const QwtInterval &x, const QwtInterval &y)
{
    m_baseX = x;
    m_baseY = y;
    m_xMagnifier->setBaseIntervals(x, y);
    m_yMagnifier->setBaseIntervals(x, y);
}

void RealTimePlot::setSettings()
{
    if (m_timerId >= 0)
        killTimer(m_timerId);
    m_timerId = startTimer(kReplotMs, Qt::CoarseTimer);

    m_symbolSize = QSize(3, 3);
    for (ReducedCurve *curve : {m_curve, m_frozenCurve}) {
        if (curve)
            styleCurve(curve);
    }
    m_changed = true;

    auto *plotCanvas = qobject_cast<QwtPlotCanvas *>(canvas());
    if (!plotCanvas) {
        plotCanvas = newCanvas();
        setCanvas(plotCanvas);
    }
    plotCanvas->setAttribute(Qt::WA_PaintOnScreen, false);
    plotCanvas->setPaintAttribute(QwtPlotCanvas::BackingStore, false);
    plotCanvas->setPaintAttribute(QwtPlotCanvas::ImmediatePaint, true);
    QwtPainter::setPolylineSplitting(true);
}

void RealTimePlot::styleCurve(ReducedCurve *curve) const
{
    curve->setPaintAttribute(QwtPlotCurve::ClipPolygons, true);
    curve->setPaintAttribute(QwtPlotCurve::FilterPoints, true);
    curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    curve->setPen(Qt::red, 0, Qt::SolidLine);
    curve->setSymbol(newSymbol());
    curve->setReduction(m_reduction);
}

void RealTimePlot::setPlotData(double interval, const QVector<double> &vector)
{
    m_buffer->append(interval, vector);
}

// Over every buffered sample, so no part of the trace runs off the chart. Once a redraw,
// not once a batch.
void RealTimePlot::fitYToData()
{
    const QwtInterval range = shownBuffer()->valueRange();
    if (!range.isValid())
        return;
    // A flat trace gets some height, so it runs through the canvas and not along its frame.
    const double margin = range.width() > 0 ? 0 : 1;
    const QwtInterval fitted(range.minValue() - margin, range.maxValue() + margin);
    if (fitted != axisInterval(yLeft))
        setScale(yLeft, fitted.minValue(), fitted.maxValue());
}

QwtText RealTimePlot::styledText(const QString &text, int pointSize, int weight) const
{
    QwtText styled(text);
    styled.setFont(QFont(font().family(), pointSize, weight));
    return styled;
}

void RealTimePlot::setTitleLabel(const QString &title)
{
    setTitle(styledText(title, 9, QFont::Bold));
}

void RealTimePlot::setAxisLabels(const QString &x_label, const QString &y_label)
{
    setAxisTitle(xBottom, styledText(x_label, 8, QFont::Normal));
    setAxisTitle(yLeft, styledText(y_label, 8, QFont::Normal));
}

void RealTimePlot::setYAxisRange(double min, double max)
{
    setScale(yLeft, min, max);
    replot();
    m_zoomer->setZoomBase();
    setBaseIntervals(m_baseX, axisInterval(yLeft));
}

void RealTimePlot::setDepth(double depth)
{
    m_depth = depth;
    m_buffer->setCapacity(int(depth));
    // The held picture keeps its newest sample at the right edge too.
    if (m_frozenBuffer)
        m_frozenBuffer->setCapacity(int(depth));
    setScale(xBottom, 1, depth);
    replot();
    m_zoomer->setZoomBase(QRectF(QPointF(1, m_baseY.minValue()), QPointF(depth, m_baseY.maxValue())));
    setBaseIntervals(axisInterval(xBottom), m_baseY);
    qDebug() << "set Depth" << depth;
    qDebug().noquote() << QStringLiteral("%1,%2").arg(m_baseX.minValue()).arg(m_baseX.maxValue());
}

void RealTimePlot::addHLineMarker(const QString &title, double value)
{
    auto *marker = new QwtPlotMarker(title);
    marker->setLineStyle(QwtPlotMarker::HLine);
    marker->setLinePen(Qt::blue, 1, Qt::DashLine);
    marker->setYValue(value);
    marker->attach(this);
    marker->setVisible(m_markersVisible);
    m_markers.append(marker);
    m_changed = true;
}

void RealTimePlot::updateHLineMarker(const QString &title, double value)
{
    for (QwtPlotMarker *marker : qAsConst(m_markers)) {
        if (marker->title().text() == title) {
            marker->setYValue(value);
            m_changed = true;
            qDebug() << "MARKER NEW VALUE :" << value;
            return;
        }
    }
}

QString RealTimePlot::formatYAxisData(double data) const
{
    return QString::number(data, 'f', m_precision) + QLatin1Char(' ') + m_unit;
}

void RealTimePlot::clearDataFromBuffer()
{
    m_buffer->clear();
    if (m_frozenBuffer)
        m_frozenBuffer->clear();
    replot();
    emit plotUpdated();
}

void RealTimePlot::setSymbolSize(int w, int h)
{
    setCurveSymbol(w, h);
}

void RealTimePlot::setCurveSymbol(int w, int h)
{
    m_symbolSize = QSize(w, h);
    for (ReducedCurve *curve : {m_curve, m_frozenCurve}) {
        if (curve)
            curve->setSymbol(newSymbol());
    }
    m_changed = true;
}

QwtSymbol *RealTimePlot::newSymbol() const
{
    return new QwtSymbol(QwtSymbol::Ellipse, QBrush(Qt::red), QPen(Qt::NoPen), m_symbolSize);
}

void RealTimePlot::showContextMenu(const QPoint &point)
{
    QMenu menu(this);
    menu.addAction(m_toggleTypeAction);
    menu.addAction(m_zoomToAction);
    menu.addAction(m_autoscaleAction);
    if (!m_markers.isEmpty())
        menu.addAction(m_markersAction);
    menu.addActions({m_saveAction, m_exportAction, m_copyAction, m_resetAction, m_clearAction, m_helpAction});
    menu.exec(mapToGlobal(point));
}

void RealTimePlot::showHelpDialog()
{
    UserPrompt::about(this, tr("Help"), m_helpText);
}

void RealTimePlot::showZoomDialog()
{
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Manual Zoom"));
    dialog.setWindowFlags(dialog.windowFlags()
                          & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMaximizeButtonHint
                              | Qt::WindowFullscreenButtonHint));
    const QwtInterval x = axisInterval(xBottom);
    const QwtInterval y = axisInterval(yLeft);
    const double yLow = m_baseY.minValue();
    const double yTop = kZoomYHeadroom * m_baseY.maxValue();
    QDoubleSpinBox *yMin = newZoomBox(&dialog, QStringLiteral("yMin"), yLow, yTop, y.minValue());
    QDoubleSpinBox *yMax = newZoomBox(&dialog, QStringLiteral("yMax"), yLow, yTop, y.maxValue());
    const double xLow = m_baseX.minValue();
    const double xHigh = m_baseX.maxValue();
    QDoubleSpinBox *xMin = newZoomBox(&dialog, QStringLiteral("xMin"), xLow, xHigh, x.minValue());
    QDoubleSpinBox *xMax = newZoomBox(&dialog, QStringLiteral("xMax"), xLow, xHigh, x.maxValue());

    auto *grid = new QGridLayout(&dialog);
    grid->setColumnMinimumWidth(1, 100);
    grid->setColumnMinimumWidth(3, 100);
    const QString xTitle = axisTitle(xBottom).text();
    const QString yTitle = axisTitle(yLeft).text();
    addZoomRow(grid, 0, tr("%1 Min").arg(yTitle), yMin, tr("%1 Min").arg(xTitle), xMin);
    addZoomRow(grid, 1, tr("%1 Max").arg(yTitle), yMax, tr("%1 Max").arg(xTitle), xMax);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    grid->addWidget(buttons, 2, 0, 1, 4);

    if (dialog.exec() != QDialog::Accepted)
        return;
    if (m_autoscale)
        toggleAutoScaleY();
    setScale(xBottom, xMin->value(), xMax->value());
    setScale(yLeft, yMin->value(), yMax->value());
}

void RealTimePlot::resetZoom()
{
    if (m_autoscale)
        toggleAutoScaleY();
    setScale(xBottom, m_baseX.minValue(), m_baseX.maxValue());
    setScale(yLeft, m_baseY.minValue(), m_baseY.maxValue());
}

void RealTimePlot::toggleAutoScaleY()
{
    m_autoscale = !m_autoscale;
    m_autoscaleAction->setIconVisibleInMenu(m_autoscale);
}

void RealTimePlot::toggleMarkers()
{
    m_markersVisible = !m_markersVisible;
    for (QwtPlotMarker *marker : qAsConst(m_markers))
        marker->setVisible(m_markersVisible);
    m_markersAction->setIconVisibleInMenu(m_markersVisible);
    m_changed = true;
}

void RealTimePlot::saveData()
{
    const QString plotFolder = QStringLiteral("plot data");
    // The export is one list of the buffer as it is, so a chosen file is replaced, after asking.
    const QString fileName = UserPrompt::saveFileName(
        this, tr("Save Plot Data"),
        m_savePath.isEmpty() ? Preferences::folder(plotFolder, QDir::currentPath()) : m_savePath,
        tr("Comma Separated File (*.csv);;All files(*.*)"), tr("Comma Separated File (*.csv)"), true,
        QStringLiteral("csv"));
    if (fileName.isEmpty())
        return;
    m_savePath = fileName;
    Preferences::rememberFolderOf(plotFolder, fileName);
    const QVector<double> values = m_buffer->values();
    QStringList texts;
    texts.reserve(2 * values.size());
    for (int i = 0; i < values.size(); ++i)
        texts << QString::number(i) << QString::number(values.at(i), 'g', 6);
    CsvIo writer;
    if (!writer.writeTable(fileName, texts, 2))
        UserPrompt::warning(this, tr("Application"),
                            tr("Cannot write file %1:\n%2.").arg(QDir::toNativeSeparators(fileName),
                                                                  writer.errorString()));
}

QImage RealTimePlot::toImage(const QSize &size)
{
    applyPendingScales();
    return ChartImage(this).toImage(size);
}

void RealTimePlot::copyImage()
{
    QApplication::clipboard()->setImage(toImage(size()));
}

void RealTimePlot::exportImage()
{
    const QString imageFolder = QStringLiteral("chart images");
    const QString fileName = UserPrompt::saveFileName(
        this, tr("Export Image"), Preferences::folder(imageFolder, QDir::currentPath()),
        tr("PNG Image (*.png);;SVG Image (*.svg);;PDF Document (*.pdf)"), tr("PNG Image (*.png)"), true);
    if (fileName.isEmpty())
        return;
    // The suffix says the format; a name without one is not taken for any, nor one we cannot write.
    if (QFileInfo(fileName).suffix().isEmpty()) {
        UserPrompt::warning(this, tr("Export Image"),
                            tr("%1 has no suffix: name the file .png, .svg or .pdf.").arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    if (!ChartImage::canWrite(fileName)) {
        UserPrompt::warning(this, tr("Export Image"),
                            tr("%1 cannot be written as .%2: images are written as PNG, SVG or PDF; name the file "
                               ".png, .svg or .pdf.")
                                .arg(QDir::toNativeSeparators(fileName), QFileInfo(fileName).suffix()));
        return;
    }
    Preferences::rememberFolderOf(imageFolder, fileName);
    ImageSizeDialog dialog(size(), this);
    UserPrompt::runDialog(dialog);
    if (dialog.result() != QDialog::Accepted)
        return;
    applyPendingScales();
    ChartImage image(this);
    if (!image.save(fileName, dialog.imageSize()))
        UserPrompt::warning(this, tr("Application"),
                            tr("Cannot write file %1:\n%2.")
                                .arg(QDir::toNativeSeparators(fileName), image.errorString()));
}

void RealTimePlot::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId) {
        QwtPlot::timerEvent(event);
        return;
    }
    if (m_autoscale)
        fitYToData();
    if (needsRedraw())
        redrawCanvas();
    emit plotUpdated();
}

// An open hand while Ctrl is held tells that dragging pans.
void RealTimePlot::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Control)
        canvas()->setCursor(Qt::OpenHandCursor);
    QwtPlot::keyPressEvent(event);
}

void RealTimePlot::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Control)
        canvas()->setCursor(Qt::CrossCursor);
    QwtPlot::keyReleaseEvent(event);
}
