#include "app/testlogwriter.h"

#include "app/mainwindow.h"
#include "core/deviceinfo.h"
#include "core/helpers.h"
#include "core/userprompt.h"
#include "model/csvio.h"
#include "stream/streamwindow.h"

TestLogWriter::TestLogWriter(QWidget *window, StreamWindow *streamWindow)
    : m_window(window), m_streamWindow(streamWindow), m_csv(new CsvIo(window))
{
}

void TestLogWriter::write(const QString &name)
{
    m_streamWindow->setSampleDepth(1024);
    const QString fileName = QStringLiteral("logfile_") + name + QStringLiteral(".csv");
    const StreamWindow *s = m_streamWindow;
    QStringList statistics;
    for (double value : {s->getMinRpData(), s->getMaxRpData(), s->getAvgRpData(), s->getMinLData(),
                         s->getMaxLData(), s->getAvgLData()})
        statistics << numberField(value, 'g', 6);
    const QList<QStringList> lines{
        {QStringLiteral("MinRp"), QStringLiteral("MaxRp"), QStringLiteral("AvgRp"), QStringLiteral("MinL"),
         QStringLiteral("MaxL"), QStringLiteral("AvgL")},
        statistics,
        {QStringLiteral("-----"), m_info->versionText(), m_info->serial(), QString::number(m_info->deviceType()),
         m_info->deviceName()}};
    // One record in one write: a full disk must not leave a register table without its statistics.
    if (!m_csv->writeSettings(QLatin1String(CsvIo::SettingsKind), fileName, m_model, m_info, lines))
        UserPrompt::warning(m_window, MainWindow::tr("Application"),
                            MainWindow::tr("Cannot write file %1:\n%2.").arg(fileName, m_csv->errorString()));
}
