#pragma once
// The row under a noise view: its data as CSV, its chart as an image, its numbers as text.
#include "chart/datatable.h"

#include <QWidget>

#include <functional>

class QwtPlot;

class ExportButtons : public QWidget
{
    Q_OBJECT
public:
    using Table = std::function<DataTable()>;

    // data is what Save Data... writes (under saveCaption), numbers what Copy Numbers copies.
    ExportButtons(QwtPlot *plot, const Table &data, const QString &saveCaption, const Table &numbers,
                  QWidget *parent);
};
