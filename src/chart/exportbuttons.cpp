#include "chart/exportbuttons.h"

#include "chart/chartexport.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <qwt_plot.h>

ExportButtons::ExportButtons(QwtPlot *plot, const Table &data, const QString &saveCaption, const Table &numbers,
                             QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *save = new QPushButton(tr("Save Data..."), this);
    save->setObjectName(QStringLiteral("saveDataButton"));
    connect(save, &QPushButton::clicked, this, [this, data, saveCaption] { data().saveAs(this, saveCaption); });
    auto *image = new QPushButton(tr("Export Image..."), this);
    image->setObjectName(QStringLiteral("exportImageButton"));
    connect(image, &QPushButton::clicked, this, [plot] { ChartExport::exportPlotImage(plot); });
    auto *copy = new QPushButton(tr("Copy Numbers"), this);
    copy->setObjectName(QStringLiteral("copyButton"));
    connect(copy, &QPushButton::clicked, this, [numbers] { numbers().copy(); });
    row->addWidget(save);
    row->addWidget(image);
    row->addWidget(copy);
}
