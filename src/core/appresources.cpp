#include "core/appresources.h"

#include <QtGlobal>
#include <QDir>

static void initLibraryResources()
{
    Q_INIT_RESOURCE(resources);
}

void initAppResources()
{
    initLibraryResources();
}

void installMessagePattern()
{
    qSetMessagePattern(QStringLiteral("%{file}:%{line} %{function}: %{message}"));
}
