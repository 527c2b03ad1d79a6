#include "production/recordfile.h"

#include "core/userprompt.h"
#include "model/csvio.h"

#include <QDebug>
#include <QDir>

bool RecordFile::choose(QWidget *parent)
{
    if (m_fileName.isEmpty())
        m_fileName = UserPrompt::saveFileName(parent, QString(), QString(), QString(), QString());
    return !m_fileName.isEmpty();
}

bool RecordFile::appendRow(const QStringList &fields)
{
    CsvIo writer;
    const QString shownName = QDir::toNativeSeparators(m_fileName);
    if (writer.appendLine(m_fileName, fields)) {
        m_status = tr("Row written to %1").arg(shownName);
        return true;
    }
    qWarning() << "cannot write record file" << m_fileName << writer.errorString();
    m_status = tr("Row NOT written, cannot write to %1: %2").arg(shownName, writer.errorString());
    return false;
}
