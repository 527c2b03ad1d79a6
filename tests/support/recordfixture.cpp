#include "recordfixture.h"
#include "settingsfolder.h"

#include <QFile>
#include <QLabel>
#include <QMetaMethod>

RecordFixture::RecordFixture()
{
    SettingsFolder::isolate();
    answer = dir.filePath(QStringLiteral("records.csv"));
}

QStringList RecordFixture::rows() const
{
    QFile file(answer);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
    // The final line end leaves an empty last piece. An empty file also splits into one empty
    // piece, so last() is valid and the result is empty.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString RecordFixture::status(const QWidget &tab)
{
    // Labels inside the group boxes are not direct children and do not count.
    const QList<QLabel *> labels = tab.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    return labels.size() == 1 ? labels.first()->text() : QStringLiteral("<no single status label>");
}

QStringList RecordFixture::slotSignatures(const QMetaObject &meta)
{
    QStringList names;
    // Starting at methodOffset() leaves out inherited methods.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (meta.method(i).methodType() == QMetaMethod::Slot)
            names << QString::fromLatin1(meta.method(i).methodSignature());
    }
    return names;
}
