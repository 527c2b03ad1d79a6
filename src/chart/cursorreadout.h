#pragma once
// What two cursors on a chart measure: where each stands (in seconds where the x axis shows
// time, in the axis's samples otherwise), the distance between them and its inverse, the
// curve's value under each and their difference, and the statistics of the samples from one
// to the other. Shown in the user's locale, copied as text in the C locale.
#include "chart/logstatistics.h"

#include <QCoreApplication>
#include <QString>

class CircularBuffer;
class QLocale;
class TimeScaleDraw;

class CursorReadout
{
    Q_DECLARE_TR_FUNCTIONS(CursorReadout)
public:
    // Of the buffered samples i = a and i = b (newest first), both buffered; the statistics are
    // of the same buffer. Without a time axis the cursors stand at their x.
    CursorReadout(const CircularBuffer &buffer, const LogStatistics &statistics, const TimeScaleDraw *time,
                  int a, int b);

    bool inSeconds() const { return m_seconds; }
    double atA() const { return m_atA; }
    double atB() const { return m_atB; }
    double deltaT() const { return m_atB - m_atA; }
    // Of the distance, whichever cursor is on the left; NaN while both stand on one sample.
    double inverseDeltaT() const;
    double valueA() const { return m_valueA; }
    double valueB() const { return m_valueB; }
    double deltaValue() const { return m_valueB - m_valueA; }
    const LogStatistics::Summary &between() const { return m_between; }

    // The values with the chart's decimals and unit; two lines under the chart.
    QString text(const QLocale &locale, int precision, const QString &unit) const;
    // One figure a line: its name, a tab, the number in the C locale, a tab, its unit.
    QString copyText(int precision, const QString &unit) const;

private:
    struct Figure
    {
        QString name;
        double value;
        int decimals; // -1: six significant digits
        QString unit;
    };

    QList<QList<Figure>> figures(int precision, const QString &unit) const;
    static QString number(const QLocale &locale, const Figure &figure);
    QString timeUnit() const;
    QString rateUnit() const;

    bool m_seconds;
    double m_atA;
    double m_atB;
    double m_valueA;
    double m_valueB;
    LogStatistics::Summary m_between;
};
