#pragma once
// What a chart shows and what its menu offers, described once for the live view and for the
// log viewer: each quantity's titles, unit and precision, and the menu entries of each use.
// Only a live chart has the entries that act on a stream (the column's other chart, clearing).
#include <QCoreApplication>
#include <QFlags>
#include <QString>

#include <qwt_interval.h>

class ChartKind
{
    Q_DECLARE_TR_FUNCTIONS(ChartKind)
public:
    enum class Quantity { Proximity, Inductance, FrequencyCount };
    enum class Use { Live, Viewer };
    // The context menu's entries, in the order it lists them.
    enum Action {
        ToggleType = 0x1,
        ZoomTo = 0x2,
        Autoscale = 0x4,
        Markers = 0x8,
        // Showing the two cursors, and copying their readouts while they show.
        Cursors = 0x400,
        SavePlotData = 0x10,
        ExportImage = 0x20,
        CopyImage = 0x40,
        Reset = 0x80,
        ClearData = 0x100,
        Help = 0x200,
    };
    Q_DECLARE_FLAGS(Actions, Action)
    static constexpr int AllActions = 0x7ff;
    static constexpr int LiveOnlyActions = ToggleType | ClearData;

    static ChartKind of(Quantity quantity, Use use);
    // The x axis's title, of time in seconds or of samples counted.
    static QString timeTitle(bool seconds);

    QString title;
    QString xTitle;
    QString yTitle;
    QString unit;
    int precision = 0;
    // The y scale a live chart starts on; invalid for a viewer's, which fits its log.
    QwtInterval yRange;
    bool autoscale = false;
    Actions actions = Actions(AllActions);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ChartKind::Actions)
