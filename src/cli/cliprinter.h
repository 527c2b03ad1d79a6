#pragma once
// Where the tool's results go: lines of text for people, or one JSON document for programs,
// on the standard output; problems go to the standard error, one line each.
#include <QJsonValue>
#include <QStringList>

class CliPrinter
{
public:
    explicit CliPrinter(bool json) : m_json(json) {}
    bool isJson() const { return m_json; }
    void print(const QJsonValue &result, const QStringList &lines) const;
    static void problem(const QString &text);

private:
    bool m_json;
};
