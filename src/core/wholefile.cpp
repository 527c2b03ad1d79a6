#include "core/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

WholeFile::WholeFile(const QString &fileName) : m_fileName(fileName) {}

bool WholeFile::write(const Fill &fill, int extraMode)
{
    m_errorString.clear();
    const int mode = QIODevice::WriteOnly | extraMode;
    // QFileInfo follows links: what counts is what the name leads to.
    const QFileInfo target(m_fileName);
    if (target.exists() && !target.isFile() && !target.isDir())
        return writeInPlace(fill, mode);
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::OpenMode(mode)))
        return fail(file.errorString());
    if (!fill(file)) {
        const QString cause = file.error() == QFileDevice::NoError ? QString() : file.errorString();
        file.cancelWriting();
        return fail(cause);
    }
    // commit() flushes, syncs and renames; a write that failed on the way fails it too.
    return file.commit() || fail(file.errorString());
}

// A FIFO or a device has no directory entry to swap: it takes the bytes as they come.
bool WholeFile::writeInPlace(const Fill &fill, int mode)
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::OpenMode(mode)))
        return fail(file.errorString());
    const bool filled = fill(file);
    const bool flushed = file.flush();
    if (filled && flushed && file.error() == QFileDevice::NoError)
        return true;
    return fail(file.error() == QFileDevice::NoError ? QString() : file.errorString());
}

bool WholeFile::fail(const QString &text)
{
    m_errorString = text;
    return false;
}
