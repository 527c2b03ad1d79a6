#include "chart/chartmenu.h"

#include "chart/chartcursors.h"
#include "chart/chartexport.h"
#include "chart/charttools.h"
#include "chart/realtimeplot.h"
#include "core/userprompt.h"

#include <QAction>
#include <QMenu>

ChartMenu::ChartMenu(RealTimePlot *plot)
    : QObject(plot)
    , m_plot(plot)
    , m_helpText(tr(
          "<table><tr><td><b>Action</b></td>            <td><b>Mouse</b></td>         <td><b>Key</b></td></tr>"
          "<tr><td><i>Pan</i></td>               <td>Ctrl+Left-click</td>      <td> </td></tr>"
          "<tr><td><i>Zoom to Selection</i></td> <td>Left-click</td>           <td> </td></tr>"
          "<tr><td><i>Horizontal Zoom</i></td>   <td>Mousewheel</td>           <td> </td></tr>"
          "<tr><td><i>Vertical Zoom</i></td>     <td>Ctrl+Mousewheel</td>      <td> </td></tr>"
          "<tr><td><i>Reset Zoom</i></td>        <td>Middle-click</td>         <td>ESC</td></tr>"
          "</table>"))
{
    createActions();
    plot->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(plot, &QWidget::customContextMenuRequested, this, &ChartMenu::show);
}

void ChartMenu::createActions()
{
    using Kind = ChartKind;
    ChartTools *tools = m_plot->tools();
    ChartExport *exporter = m_plot->exporter();
    connect(newAction(Kind::ToggleType, tr("&Toggle Data Type"), tr("Toggle Data Type")), &QAction::triggered,
            m_plot, &RealTimePlot::toggleTypeTriggered);
    connect(newAction(Kind::ZoomTo, tr("&Zoom to..."), tr("Manually Input Zoom Coordinates")), &QAction::triggered,
            tools, &ChartTools::showZoomDialog);
    m_autoscaleAction = newAction(Kind::Autoscale, tr("&Autoscale"), tr("Autoscale Y Axis"),
                                  QStringLiteral(":/res/images/checked.png"));
    connect(m_autoscaleAction, &QAction::triggered, m_plot, &RealTimePlot::toggleAutoScaleY);
    m_markersAction = newAction(Kind::Markers, tr("Toggle &Markers"), tr("Toggle Marker Lines"),
                                QStringLiteral(":/res/images/checked-blue.png"));
    connect(m_markersAction, &QAction::triggered, m_plot, &RealTimePlot::toggleMarkers);
    ChartCursors *cursors = m_plot->cursors();
    m_cursorsAction = newAction(Kind::Cursors, tr("C&ursors"),
                                tr("Two Cursors to Measure Between, on a Frozen or Logged Chart; Drag One by Its Line"),
                                QStringLiteral(":/res/images/checked.png"));
    connect(m_cursorsAction, &QAction::triggered, cursors, &ChartCursors::toggle);
    m_copyCursorsAction = newAction(Kind::Cursors, tr("Copy Cursor Rea&douts"),
                                    tr("Copy the Cursor Readouts to the Clipboard as Text"));
    connect(m_copyCursorsAction, &QAction::triggered, cursors, &ChartCursors::copy);
    connect(newAction(Kind::SavePlotData, tr("&Save Plot Data..."), tr("Save Plot Data..."),
                      QStringLiteral(":/res/images/save.png")),
            &QAction::triggered, exporter, &ChartExport::saveData);
    connect(newAction(Kind::ExportImage, tr("&Export Image..."), tr("Export the Chart as a PNG, SVG or PDF File")),
            &QAction::triggered, exporter, &ChartExport::exportImage);
    connect(newAction(Kind::CopyImage, tr("Copy &Image"), tr("Copy the Chart to the Clipboard")),
            &QAction::triggered, exporter, &ChartExport::copyImage);
    connect(newAction(Kind::Reset, tr("&Reset"), tr("Reset Zoom")), &QAction::triggered, tools,
            &ChartTools::resetZoom);
    QAction *clear = newAction(Kind::ClearData, tr("&Clear Data"), tr("Clear All Plot Data"));
    connect(clear, &QAction::triggered, m_plot, &RealTimePlot::clearDataFromBuffer);
    connect(clear, &QAction::triggered, m_plot, &RealTimePlot::clearDataTriggered);
    connect(newAction(Kind::Help, tr("&Help"), tr("How to Zoom and Pan"), QStringLiteral(":/res/images/about.png")),
            &QAction::triggered, this, &ChartMenu::showHelpDialog);
}

QAction *ChartMenu::newAction(ChartKind::Action kind, const QString &text, const QString &statusTip,
                              const QString &icon)
{
    auto *action = new QAction(QIcon(icon), text, this);
    action->setStatusTip(statusTip);
    m_actions.append({kind, action});
    return action;
}

QList<QAction *> ChartMenu::entries()
{
    m_autoscaleAction->setIconVisibleInMenu(m_plot->isAutoscale());
    m_markersAction->setIconVisibleInMenu(m_plot->markersVisible());
    const ChartCursors *cursors = m_plot->cursors();
    m_cursorsAction->setIconVisibleInMenu(cursors->isShown());
    m_cursorsAction->setEnabled(cursors->isShown() || cursors->isAvailable());
    QList<QAction *> shown;
    for (const auto &entry : m_actions) {
        if (listed(entry.first, entry.second))
            shown << entry.second;
    }
    return shown;
}

bool ChartMenu::listed(ChartKind::Action kind, const QAction *action) const
{
    if (!m_allowed.testFlag(kind))
        return false;
    if (kind == ChartKind::Markers)
        return m_plot->markerCount() > 0;
    return action != m_copyCursorsAction || m_plot->cursors()->isShown();
}

void ChartMenu::show(const QPoint &point)
{
    QMenu menu(m_plot);
    menu.addActions(entries());
    menu.exec(m_plot->mapToGlobal(point));
}

void ChartMenu::showHelpDialog()
{
    UserPrompt::about(m_plot, tr("Help"), m_helpText);
}
