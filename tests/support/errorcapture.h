#pragma once
// Collects what this process writes to its standard error while alive, as a user of the
// command line reads it; the test's own log goes to the standard output and is not taken.
#include <QByteArray>
#include <QTemporaryFile>

class ErrorCapture
{
public:
    ErrorCapture();
    ~ErrorCapture();
    ErrorCapture(const ErrorCapture &) = delete;
    ErrorCapture &operator=(const ErrorCapture &) = delete;

    QByteArray text();

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};
