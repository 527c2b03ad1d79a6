/*
 * Collects messages through a plain function, which reaches the list by a file-wide pointer. That
 * list is shared, so captures must not overlap: a second one would empty the first one's lines.
 */
#include "logcapture.h"

namespace {
QStringList *g_lines = nullptr;

void capture(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    // Captured messages are not passed on to the previous handler.
    if (g_lines)
        g_lines->append(msg);
}
} // namespace

LogCapture::LogCapture()
{
    static QStringList storage;
    storage.clear();
    g_lines = &storage;
    m_previous = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    g_lines = nullptr;
}

QStringList LogCapture::lines() const
{
    return g_lines ? *g_lines : QStringList();
}

int LogCapture::count(const QString &text) const
{
    int n = 0;
    for (const QString &line : lines())
        n += line.contains(text) ? 1 : 0;
    return n;
}

void LogCapture::clear()
{
    if (g_lines)
        g_lines->clear();
}
