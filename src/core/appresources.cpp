#include "core/appresources.h"

#include "core/identity.h"

#include <QCoreApplication>
#include <QObject>
#include <QtGlobal>
#include <QDir>

static void initLibraryResources()
{
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(configs);
}

void initAppResources()
{
    initLibraryResources();
}

void installMessagePattern()
{
    qSetMessagePattern(QStringLiteral("%{file}:%{line} %{function}: %{message}"));
}

void nameApplication()
{
    QCoreApplication::setOrganizationName(QObject::tr(Identity::Company));
    QCoreApplication::setApplicationName(QObject::tr(Identity::Program));
    QCoreApplication::setApplicationVersion(QLatin1String(Identity::Version));
}

QString programAndVersion()
{
    return QStringLiteral("%1 %2").arg(QLatin1String(Identity::Program), QLatin1String(Identity::Version));
}
