#include "chart/chartexport.h"

#include "chart/chartimage.h"
#include "chart/circularbuffer.h"
#include "chart/imagesizedialog.h"
#include "chart/realtimeplot.h"
#include "core/userprompt.h"
#include "model/csvio.h"
#include "settings/preferences.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>

ChartExport::ChartExport(RealTimePlot *plot) : QObject(plot), m_plot(plot)
{
}

void ChartExport::saveData()
{
    const QString plotFolder = QStringLiteral("plot data");
    // The export is one list of the buffer as it is, so a chosen file is replaced, after asking.
    const QString fileName = UserPrompt::saveFileName(
        m_plot, tr("Save Plot Data"),
        m_savePath.isEmpty() ? Preferences::folder(plotFolder, QDir::currentPath()) : m_savePath,
        tr("Comma Separated File (*.csv);;All files(*.*)"), tr("Comma Separated File (*.csv)"), true,
        QStringLiteral("csv"));
    if (fileName.isEmpty())
        return;
    m_savePath = fileName;
    Preferences::rememberFolderOf(plotFolder, fileName);
    const QVector<double> values = m_plot->buffer()->values();
    QStringList texts;
    texts.reserve(2 * values.size());
    for (int i = 0; i < values.size(); ++i)
        texts << QString::number(i) << QString::number(values.at(i), 'g', 6);
    CsvIo writer;
    if (!writer.writeTable(fileName, texts, 2))
        UserPrompt::warning(m_plot, tr("Application"),
                            tr("Cannot write file %1:\n%2.").arg(QDir::toNativeSeparators(fileName),
                                                                  writer.errorString()));
}

void ChartExport::copyImage()
{
    QApplication::clipboard()->setImage(m_plot->toImage(m_plot->size()));
}

void ChartExport::exportImage()
{
    m_plot->applyPendingScales();
    exportImageOf(m_plot);
}

void ChartExport::exportImageOf(QwtPlot *plot)
{
    const QString imageFolder = QStringLiteral("chart images");
    const QString fileName = UserPrompt::saveFileName(
        plot, tr("Export Image"), Preferences::folder(imageFolder, QDir::currentPath()),
        tr("PNG Image (*.png);;SVG Image (*.svg);;PDF Document (*.pdf)"), tr("PNG Image (*.png)"), true);
    if (fileName.isEmpty() || refused(plot, fileName))
        return;
    Preferences::rememberFolderOf(imageFolder, fileName);
    ImageSizeDialog dialog(plot->size(), plot);
    UserPrompt::runDialog(dialog);
    if (dialog.result() != QDialog::Accepted)
        return;
    ChartImage image(plot);
    if (!image.save(fileName, dialog.imageSize()))
        UserPrompt::warning(plot, tr("Application"),
                            tr("Cannot write file %1:\n%2.")
                                .arg(QDir::toNativeSeparators(fileName), image.errorString()));
}

// The suffix says the format; a name without one is not taken for any, nor one we cannot write.
bool ChartExport::refused(QWidget *parent, const QString &fileName)
{
    const QString name = QDir::toNativeSeparators(fileName);
    if (QFileInfo(fileName).suffix().isEmpty()) {
        UserPrompt::warning(parent, tr("Export Image"),
                            tr("%1 has no suffix: name the file .png, .svg or .pdf.").arg(name));
        return true;
    }
    if (!ChartImage::canWrite(fileName)) {
        UserPrompt::warning(parent, tr("Export Image"),
                            tr("%1 cannot be written as .%2: images are written as PNG, SVG or PDF; name the file "
                               ".png, .svg or .pdf.")
                                .arg(name, QFileInfo(fileName).suffix()));
        return true;
    }
    return false;
}
