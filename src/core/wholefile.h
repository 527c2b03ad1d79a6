#pragma once
// Writes a file whole: the content goes to a temporary file beside it, is synced and then
// renamed over the name in one step, so the name always holds either the old file or the
// complete new one. An existing file keeps its permissions, a new one gets the usual ones
// under the umask, and a symbolic link keeps pointing at its target, which is what is
// replaced. A FIFO or a device (such as /dev/null) is not replaced but written to as it is.
#include <QString>

#include <functional>

class QIODevice;

class WholeFile
{
public:
    // Fills the opened file; false when the content could not be produced.
    using Fill = std::function<bool(QIODevice &)>;

    explicit WholeFile(const QString &fileName);

    // The open mode beyond WriteOnly, such as QIODevice::Text.
    bool write(const Fill &fill, int extraMode = 0);
    // The cause of the last failure; empty when the content itself could not be produced.
    QString errorString() const { return m_errorString; }

private:
    bool writeInPlace(const Fill &fill, int mode);
    bool fail(const QString &text);

    QString m_fileName;
    QString m_errorString;
};
