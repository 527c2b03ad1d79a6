#include "chart/samplesinview.h"

#include "chart/circularbuffer.h"
#include "chart/realtimeplot.h"

#include <cmath>

QVector<double> SamplesInView::of(const RealTimePlot *plot)
{
    QVector<double> values;
    const CircularBuffer *buffer = plot->shownBuffer();
    const double step = buffer->step();
    if (buffer->isEmpty() || !(step > 0))
        return values;
    const QwtInterval shown = plot->axisInterval(QwtPlot::xBottom);
    // x = (capacity - age) * step: the newest sample in view is the one of least age.
    const double slack = 1e-9;
    const double size = double(buffer->size());
    const double newest = qBound(0.0, std::ceil(buffer->capacity() - shown.maxValue() / step - slack), size);
    const double oldest = qBound(-1.0, std::floor(buffer->capacity() - shown.minValue() / step + slack), size - 1);
    values.reserve(qMax(0, int(oldest - newest) + 1));
    for (int age = int(oldest); age >= int(newest); --age) {
        const double value = buffer->value(age);
        if (std::isfinite(value))
            values << value;
    }
    return values;
}
