#include "core/debuglog.h"

#include "core/appresources.h"

#include <QLoggingCategory>

void DebugLog::setUp(bool verbose)
{
    installMessagePattern();
    // A long session streams thousands of lines a minute; nobody reads them unless debugging.
    QLoggingCategory::setFilterRules(verbose ? QString() : QStringLiteral("*.debug=false"));
}
