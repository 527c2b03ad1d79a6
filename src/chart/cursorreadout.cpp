#include "chart/cursorreadout.h"

#include "chart/circularbuffer.h"
#include "chart/timescaledraw.h"

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

const int kSecondsDecimals = 6;
const int kSignificant = -1;

const double NoValue = std::numeric_limits<double>::quiet_NaN();

} // namespace

CursorReadout::CursorReadout(const CircularBuffer &buffer, const LogStatistics &statistics,
                             const TimeScaleDraw *time, int a, int b)
    : m_seconds(time != nullptr)
    , m_atA(time ? time->secondsAt(buffer.xOf(a)) : buffer.xOf(a))
    , m_atB(time ? time->secondsAt(buffer.xOf(b)) : buffer.xOf(b))
    , m_valueA(buffer.value(a))
    , m_valueB(buffer.value(b))
{
    // Rows count from the oldest sample.
    const int newest = int(buffer.size()) - 1;
    m_between = statistics.over(newest - qMax(a, b), newest - qMin(a, b));
}

double CursorReadout::inverseDeltaT() const
{
    return deltaT() == 0 ? NoValue : 1 / std::abs(deltaT());
}

QString CursorReadout::timeUnit() const
{
    return m_seconds ? QStringLiteral("s") : tr("samples");
}

QString CursorReadout::rateUnit() const
{
    return m_seconds ? QStringLiteral("Hz") : tr("per sample");
}

// Where the cursors stand, the values there, the samples between: a line each under the chart.
QList<QList<CursorReadout::Figure>> CursorReadout::figures(int precision, const QString &unit) const
{
    const int timeDecimals = m_seconds ? kSecondsDecimals : 0;
    const bool some = m_between.count > 0;
    const auto statistic = [some](double value) { return some ? value : NoValue; };
    return {
        {
            {QStringLiteral("A"), m_atA, timeDecimals, timeUnit()},
            {QStringLiteral("B"), m_atB, timeDecimals, timeUnit()},
            {QStringLiteral("Δt"), deltaT(), timeDecimals, timeUnit()},
            {QStringLiteral("1/Δt"), inverseDeltaT(), kSignificant, rateUnit()},
        },
        {
            {tr("Value at A"), m_valueA, precision, unit},
            {tr("Value at B"), m_valueB, precision, unit},
            {QStringLiteral("B - A"), deltaValue(), precision, unit},
        },
        {
            {tr("Samples between"), double(m_between.count), 0, QString()},
            {tr("Minimum"), statistic(m_between.minimum), precision, unit},
            {tr("Maximum"), statistic(m_between.maximum), precision, unit},
            {tr("Mean"), statistic(m_between.average), precision, unit},
            {tr("Standard deviation"), statistic(m_between.deviation), precision + 2, unit},
            {tr("Peak-to-peak"), statistic(m_between.peakToPeak()), precision, unit},
        },
    };
}

// A sample without a value (NaN) has no number.
QString CursorReadout::number(const QLocale &locale, const Figure &figure)
{
    if (std::isnan(figure.value))
        return QString();
    return figure.decimals == kSignificant ? locale.toString(figure.value, 'g', 6)
                                           : locale.toString(figure.value, 'f', figure.decimals);
}

QString CursorReadout::text(const QLocale &locale, int precision, const QString &unit) const
{
    QStringList lines;
    for (const QList<Figure> &group : figures(precision, unit)) {
        QStringList line;
        for (const Figure &figure : group) {
            const QString shown = number(locale, figure);
            line << (shown.isEmpty() ? tr("%1 none").arg(figure.name)
                                     : QStringList{figure.name, shown, figure.unit}.join(QLatin1Char(' ')).trimmed());
        }
        lines << line.join(QStringLiteral(", "));
    }
    return lines.join(QLatin1Char('\n'));
}

QString CursorReadout::copyText(int precision, const QString &unit) const
{
    QString text;
    for (const QList<Figure> &group : figures(precision, unit)) {
        for (const Figure &figure : group)
            text += QStringList{figure.name, number(QLocale::c(), figure), figure.unit}.join(QLatin1Char('\t'))
                + QLatin1Char('\n');
    }
    return text;
}
