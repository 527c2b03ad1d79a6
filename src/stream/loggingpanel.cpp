#include "stream/loggingpanel.h"

#include "chart/circularbuffer.h"
#include "chart/realtimeplot.h"
#include "core/deviceinfo.h"
#include "core/helpers.h"
#include "core/userprompt.h"
#include "samples/samplebatch.h"
#include "samples/samplepipeline.h"
#include "settings/preferences.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <cmath>

namespace {
constexpr double ShortestContinuousMs = 0.1;

// Read by the user in the window, so in the user's locale; the log's own stamps are the C locale's.
QString noticeTime(const QDateTime &time)
{
    return QLocale().toString(time, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// A chart without samples leaves its field empty.
QString newest(const RealTimePlot *chart, int decimals)
{
    return numberField(chart->buffer()->point(), 'f', decimals);
}
} // namespace

LoggingPanel::LoggingPanel(QMainWindow *mainWindow, const Source &source, QWidget *parent)
    : QGroupBox(tr("Logging"), parent), m_mainWindow(mainWindow), m_source(source)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *grid = new QGridLayout(this);
    auto *saveTo = new QPushButton(tr("Save To..."), this);
    saveTo->setStatusTip(tr("Select new or existing file to append data to..."));
    connect(saveTo, &QPushButton::released, this, &LoggingPanel::selectFile);
    m_fileLabel = new QLabel(tr("No File"), this);
    m_modeBox = new QComboBox(this);
    m_modeBox->addItems({tr("Continuous"), tr("Single")});
    m_logButton = new QPushButton(tr("Log Data"), this);
    m_logButton->setCheckable(true);
    connect(m_logButton, &QPushButton::toggled, this, &LoggingPanel::buttonToggled);
    for (QWidget *w : {static_cast<QWidget *>(saveTo), static_cast<QWidget *>(m_modeBox),
                       static_cast<QWidget *>(m_logButton)})
        w->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    grid->addWidget(saveTo, 0, 0);
    grid->addWidget(m_fileLabel, 0, 1, 1, 2);
    grid->addWidget(m_modeBox, 0, 3);
    grid->addWidget(m_logButton, 0, 4);
    m_notice = new QLabel(this);
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("color: darkred;"));
    m_notice->hide();
    grid->addWidget(m_notice, 1, 0, 1, 5);
}

// Results stay until the next message replaces them.
void LoggingPanel::statusMessage(const QString &text)
{
    if (m_mainWindow)
        m_mainWindow->statusBar()->showMessage(text);
}

// The dialog belongs to the streaming view, as the rest of its file choices. Rows are appended,
// so an existing file is no reason to ask about replacing it.
void LoggingPanel::selectFile()
{
    m_fileName = UserPrompt::saveFileName(parentWidget(), tr("Log Data: rows are appended to the file chosen"),
                                          Preferences::folder(QLatin1String(Preferences::LogFolder), QString()),
                                          tr("Comma Separated File (*.csv);;All files(*.*)"),
                                          tr("Comma Separated File (*.csv)"), false, QStringLiteral("csv"));
    Preferences::rememberFolderOf(QLatin1String(Preferences::LogFolder), m_fileName);
    m_fileLabel->setText(m_fileName.isEmpty() ? tr("No File") : m_fileName);
}

// The limit applies only while the button is down; a period of exactly 0.1 ms passes. On refusal
// the button is released, so stopLogging() has already run when false is returned.
bool LoggingPanel::periodPasses()
{
    if (!m_logButton->isChecked() || m_source.periodMs() >= ShortestContinuousMs)
        return true;
    UserPrompt::warning(m_mainWindow, tr("Continuous Logging Limit"),
                        tr("Continuous Logging < 0.1ms is not supported at the moment"));
    m_logButton->setChecked(false);
    return false;
}

// Changes made by code arrive here too: setChecked(false) inside startLogging() runs stopLogging()
// to its end before the next line there.
void LoggingPanel::buttonToggled()
{
    if (m_logButton->isChecked())
        startLogging();
    else
        stopLogging();
}

void LoggingPanel::stopLogging()
{
    if (m_modeBox->currentIndex() == 0 && m_logger.isOpen()) {
        statusMessage(tr("Continuous logging stopped"));
        closeLog();
    }
    m_continuous = false;
    // Stopped while the board was away: the notice no longer promises a resume.
    if (m_interruptedAt.isValid())
        showNotice(tr("Logging to %1 interrupted at %2: the board was disconnected.")
                       .arg(m_fileName, noticeTime(m_interruptedAt)));
    m_interruptedAt = QDateTime();
    m_modeBox->setEnabled(true);
}

void LoggingPanel::startLogging()
{
    // Pressing the button starts a new count and wipes the old notice. resume() bypasses this
    // method, so the count carries on across disconnects.
    m_interruptions = 0;
    showNotice(QString());
    if (m_fileName.isEmpty())
        selectFile();
    if (m_fileName.isEmpty()) {
        statusMessage(tr("No file selected, logging not started"));
        m_logButton->setChecked(false);
        return;
    }
    // stopLogging() reads the mode to decide whether to close the logger, so the mode must not
    // change while logging runs. It enables the box again.
    m_modeBox->setEnabled(false);
    if (m_modeBox->currentIndex() == 1)
        logSingleRow();
    else
        startContinuousLog();
}

// A row without its proximity sample is no measurement, and the log's reader would refuse it.
void LoggingPanel::logSingleRow()
{
    m_logButton->setChecked(false);
    if (std::isnan(m_source.proximity->buffer()->point())) {
        statusMessage(tr("No sample to log yet: no row written"));
        return;
    }
    const QStringList fields = DataLogger::row(DataLogger::nowStamp(), newest(m_source.proximity, 0),
                                               newest(m_source.inductance, 3), newest(m_source.frequency, 0),
                                               m_source.pipeline->secondColumn(), SamplePipeline::units());
    QString error;
    if (DataLogger::appendRow(m_fileName, fields, &error))
        statusMessage(tr("Data points logged"));
    else
        reportFailure(tr("Cannot write log file %1: %2").arg(m_fileName, error));
}

void LoggingPanel::startContinuousLog()
{
    // The period is checked first, so a refused log never opens the file. Both calls release the
    // button themselves when they fail.
    if (!periodPasses() || !openContinuousLog())
        return;
    statusMessage(m_streaming ? tr("Continuous logging started")
                              : tr("Continuous logging waits for streaming: rows are written once streaming starts"));
}

// Shared by a fresh start and by resume(). On failure the button is already released when false is
// returned.
bool LoggingPanel::openContinuousLog()
{
    if (!m_logger.open(m_fileName)) {
        reportFailure(tr("Cannot open log file %1: %2").arg(m_fileName, m_logger.errorString()));
        m_logger.close();
        m_logButton->setChecked(false);
        return false;
    }
    m_logger.restartClock(m_source.periodMs());
    // Set last, once the file is open and the clock restarted, because from here on logBatch()
    // writes.
    m_continuous = true;
    return true;
}

// A failure must outlast a status message. Rows are written as batches arrive from the link,
// so the box opens once the link's handler has returned.
void LoggingPanel::reportFailure(const QString &text)
{
    // The text is captured by value because the caller's string may be gone when the timer fires.
    // With the panel as context, the call is dropped if the panel is deleted first.
    QTimer::singleShot(0, this, [this, text] { UserPrompt::warning(m_mainWindow, tr("File Error"), text); });
}

// An empty text hides the label, so it takes no room in the layout.
void LoggingPanel::showNotice(const QString &text)
{
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
}

QString LoggingPanel::notice() const
{
    return m_notice->text();
}

void LoggingPanel::streamingStarted()
{
    m_streaming = true;
    // A log opened before streaming has been waiting since then, so its clock restarts here with
    // the period now in force.
    m_logger.restartClock(m_source.periodMs());
    if (m_interruptedAt.isValid())
        resume();
}

void LoggingPanel::streamingStopped()
{
    m_streaming = false;
    // After suspend() the button stays down for the resume; an ordinary stop ends the log.
    if (!m_interruptedAt.isValid())
        m_logButton->setChecked(false);
}

void LoggingPanel::suspend()
{
    if (!m_continuous)
        return;
    closeLog();
    m_continuous = false;
    m_interruptedAt = QDateTime::currentDateTime();
    m_interruptedSerial = m_info ? m_info->serial() : QString();
    ++m_interruptions;
    showNotice(tr("Logging to %1 interrupted at %2: the board was disconnected. Logging resumes when it is back.")
                   .arg(m_fileName, noticeTime(m_interruptedAt)));
}

// Streaming started again after a disconnect; the clock has restarted, so the gap shows in the file.
void LoggingPanel::resume()
{
    // Copied and cleared first: releasing the button runs stopLogging(), which would take a valid
    // time for a log still interrupted and put up its own notice.
    const QDateTime interrupted = m_interruptedAt;
    m_interruptedAt = QDateTime();
    // Rows from another board must not continue this file, so a missing device or a different
    // serial ends the log.
    if (!m_info || m_info->serial() != m_interruptedSerial) {
        m_logButton->setChecked(false);
        showNotice(tr("Logging to %1 interrupted at %2 and not resumed: a different board was connected.")
                       .arg(m_fileName, noticeTime(interrupted)));
        return;
    }
    if (!openContinuousLog())
        return;
    // The count covers all breaks since the button was pressed, the times only the latest: after a
    // second break the notice says 2 and gives the second one's start and end.
    showNotice(tr("Logging to %1 was interrupted %n time(s) while the board was disconnected, last from %2 to %3.",
                  nullptr, m_interruptions)
                   .arg(m_fileName, noticeTime(interrupted), noticeTime(QDateTime::currentDateTime())));
}

void LoggingPanel::skip(int count)
{
    m_logger.advance(count);
}

void LoggingPanel::take(const SampleBatch &batch)
{
    // The clock restarts whenever logging or streaming starts, so it need not follow batches nobody logs.
    if (!m_continuous)
        return;
    m_logger.writeBatch(batch.proximity, batch.inductance, batch.counts, batch.units);
    // Ends logging as the user would, so the panel says it stopped; closing reports the cause.
    if (!m_logger.isHealthy())
        m_logButton->setChecked(false);
}

void LoggingPanel::closeLog()
{
    if (!m_logger.close())
        reportFailure(tr("Cannot write log file %1: %2").arg(m_fileName, m_logger.errorString()));
}
