/*
 * Appends rows to one file per object. choose() must have returned true before appendRow() is
 * called, since it supplies the name; appendRow() then leaves its outcome in m_status for the
 * owner to show.
 */
#include "production/recordfile.h"

#include "core/userprompt.h"
#include "model/csvio.h"
#include "settings/preferences.h"

#include <QDebug>
#include <QDir>

bool RecordFile::choose(QWidget *parent)
{
    const QString recordFolder = QStringLiteral("records");
    if (m_fileName.isEmpty()) {
        // Records are appended to the file chosen.
        m_fileName = UserPrompt::saveFileName(parent, QString(), Preferences::folder(recordFolder, QString()),
                                              QString(), QString(), false);
        Preferences::rememberFolderOf(recordFolder, m_fileName);
    }
    // After a cancelled prompt the name is still empty, so the next call asks again.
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
    // The name is kept after a failure, so the next row tries the same file.
    qWarning() << "cannot write record file" << m_fileName << writer.errorString();
    m_status = tr("Row NOT written, cannot write to %1: %2").arg(shownName, writer.errorString());
    return false;
}
