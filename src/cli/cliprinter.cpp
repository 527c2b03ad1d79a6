/*
 * Writes a command's result in the form chosen at construction: callers pass both forms each time,
 * and the one not chosen is ignored.
 */
#include "cli/cliprinter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

void CliPrinter::print(const QJsonValue &result, const QStringList &lines) const
{
    QTextStream out(stdout);
    if (!m_json) {
        for (const QString &line : lines)
            out << line << '\n';
        return;
    }
    // Whatever is not an array is taken as an object, so a bare string or number would print as an
    // empty object.
    const QJsonDocument document =
        result.isArray() ? QJsonDocument(result.toArray()) : QJsonDocument(result.toObject());
    out << document.toJson(QJsonDocument::Indented);
}

void CliPrinter::problem(const QString &text)
{
    // One line, whatever the shared code's message boxes put on several.
    QTextStream(stderr) << "vx200-evm: " << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')) << Qt::endl;
}
