#pragma once
// Writes a file whole: the content goes to a temporary file beside it, is synced and then
// renamed over the name in one step, so the name always holds either the old file or the
// complete new one. An existing file keeps its permissions, a new one gets the usual ones
// under the umask, and a symbolic link keeps pointing at its target, which is what is
// replaced. A FIFO or a device (such as /dev/null) is not replaced but written to as it is.
#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

class WholeFile
{
public:
    // Fills the opened file; false when the content could not be produced.
    using Fill = std::function<bool(QIODevice &)>;

    explicit WholeFile(const QString &fileName);

    // text: the content is filled in text mode (the platform's line ends).
    bool write(const Fill &fill, bool text = false);
    // The cause of the last failure; empty when the content itself could not be produced.
    QString errorString() const { return m_errorString; }

private:
    bool writeInPlace(const QByteArray &data);
    bool fail(const QString &text);

    QString m_fileName;
    QString m_errorString;
};
