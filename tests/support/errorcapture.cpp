#include "errorcapture.h"

#include <cstdio>
#include <unistd.h>

ErrorCapture::ErrorCapture()
{
    std::fflush(stderr);
    if (m_file.open()) {
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
}

ErrorCapture::~ErrorCapture()
{
    std::fflush(stderr);
    if (m_saved >= 0) {
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
}

QByteArray ErrorCapture::text()
{
    std::fflush(stderr);
    m_file.seek(0);
    return m_file.readAll();
}
