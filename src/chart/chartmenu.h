#pragma once
// A chart's context menu: the entries its kind allows, in a fixed order; Toggle Markers only
// while the chart has markers, copying the cursors' readouts only while they show. The
// Autoscale, Toggle Markers and Cursors entries show their icon exactly while that is on; the
// Cursors entry is disabled while the chart's samples do not stand still.
#include "chart/chartkind.h"

#include <QList>
#include <QObject>

class QAction;
class QPoint;
class RealTimePlot;

class ChartMenu : public QObject
{
    Q_OBJECT
public:
    explicit ChartMenu(RealTimePlot *plot);

    void setActions(ChartKind::Actions actions) { m_allowed = actions; }
    // What the menu lists now, its icons brought up to date.
    QList<QAction *> entries();

public slots:
    void show(const QPoint &point);
    void showHelpDialog();

private:
    QAction *newAction(ChartKind::Action kind, const QString &text, const QString &statusTip,
                       const QString &icon = QString());
    void createActions();
    bool listed(ChartKind::Action kind, const QAction *action) const;

    RealTimePlot *m_plot;
    ChartKind::Actions m_allowed = ChartKind::Actions(ChartKind::AllActions);
    // In menu order, each with the entry it is.
    QList<QPair<ChartKind::Action, QAction *>> m_actions;
    QAction *m_autoscaleAction = nullptr;
    QAction *m_markersAction = nullptr;
    QAction *m_cursorsAction = nullptr;
    QAction *m_copyCursorsAction = nullptr;
    const QString m_helpText;
};
