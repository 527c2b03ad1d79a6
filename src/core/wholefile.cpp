#include "core/wholefile.h"

#include "core/helpers.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace {

// Writes the bytes and flushes them. The system's cause of a failure is still in errno, as
// nothing but Qt's bookkeeping has run since the failing write.
bool put(QFileDevice &file, const QByteArray &data, QString *cause)
{
    errno = 0;
    if (file.write(data) == data.size() && file.flush() && file.error() == QFileDevice::NoError)
        return true;
    *cause = writeFailure(file, errno);
    return false;
}

} // namespace

WholeFile::WholeFile(const QString &fileName) : m_fileName(fileName) {}

// The content is made in memory first: a writer such as an image encoder takes no notice of a
// short write, so only a write of the whole in one piece can tell that the file got all of it.
bool WholeFile::write(const Fill &fill, bool text)
{
    m_errorString.clear();
    QBuffer content;
    content.open(text ? QIODevice::WriteOnly | QIODevice::Text : QIODevice::WriteOnly);
    if (!fill(content))
        return fail(QString());
    content.close();
    // QFileInfo follows links: what counts is what the name leads to.
    const QFileInfo target(m_fileName);
    if (target.exists() && !target.isFile() && !target.isDir())
        return writeInPlace(content.data());
    QSaveFile file(m_fileName);
    QString cause;
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (!put(file, content.data(), &cause)) {
        file.cancelWriting();
        return fail(cause);
    }
    // Syncs, then renames over the name.
    return file.commit() || fail(file.errorString());
}

// A FIFO or a device has no directory entry to swap: it takes the bytes as they come.
bool WholeFile::writeInPlace(const QByteArray &data)
{
    QFile file(m_fileName);
    QString cause;
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    return put(file, data, &cause) || fail(cause);
}

bool WholeFile::fail(const QString &text)
{
    m_errorString = text;
    return false;
}
