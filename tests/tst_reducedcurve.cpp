#include "chart/circularbuffer.h"
#include "chart/reducedcurve.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <qwt_painter.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>

#include <algorithm>

namespace {

const int kHeight = 300;

// The reduction as it was before the extremes came from a pyramid, kept as the
// reference: every sample visited, oldest first, grouped by the pixel column it rounds
// to; per column the first, the first to reach the lowest and the highest pixel row,
// and the last, in time order and each sample once.
QPolygonF referencePoints(const CircularBuffer &buffer, const QwtScaleMap &xMap, const QwtScaleMap &yMap)
{
    struct Sample
    {
        int order;
        int y;
    };
    QPolygonF points;
    const auto flush = [&points](int column, const QVector<Sample> &picked) {
        int written = -1;
        for (const Sample &sample : picked) {
            if (sample.order != written)
                points << QPointF(column, sample.y);
            written = sample.order;
        }
    };
    int column = 0;
    Sample first{-1, 0}, low{}, high{}, last{};
    const int size = int(buffer.size());
    for (int i = size - 1; i >= 0; --i) {
        const Sample sample{size - 1 - i, qRound(yMap.transform(buffer.value(i)))};
        const int x = qRound(xMap.transform(buffer.xOf(i)));
        if (first.order >= 0 && x == column) {
            last = sample;
            if (sample.y < low.y)
                low = sample;
            else if (sample.y > high.y)
                high = sample;
            continue;
        }
        if (first.order >= 0)
            flush(column, {first, low.order < high.order ? low : high, low.order < high.order ? high : low, last});
        column = x;
        first = low = high = last = sample;
    }
    if (first.order >= 0)
        flush(column, {first, low.order < high.order ? low : high, low.order < high.order ? high : low, last});
    return points;
}

QwtSymbol *newSymbol()
{
    return new QwtSymbol(QwtSymbol::Ellipse, QBrush(Qt::red), QPen(Qt::NoPen), QSize(3, 3));
}

QImage blank(int width)
{
    QImage image(width, kHeight, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// A noisy band around a slow wave with a few single-sample spikes; with a small
// spread the values are integer codes with many ties.
QVector<double> signal(int count, int spread, quint32 &seed, qint64 &index)
{
    QVector<double> values(count);
    for (double &value : values) {
        seed = seed * 1103515245u + 12345u;
        value = 500 + std::round(100 * std::sin(index * 0.001)) + int((seed >> 8) % uint(spread + 1));
        if (index % 7919 == 0)
            value += index % 2 ? 300 : -300;
        ++index;
    }
    return values;
}

bool inked(const QImage &image, int x, int y)
{
    return y >= 0 && y < image.height() && image.pixel(x, y) != QColor(Qt::white).rgba();
}

// Pixels on in one picture only, unless the other has its trace right above or below:
// the rasterizer places a line's end pixel at a turn by the order of the points, and
// the reduced drawing may end a column's span one pixel short of or beyond the polyline.
// A lost peak, a broken line or a shifted column all count.
int strayPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const bool inA = inked(a, x, y);
            if (inA == inked(b, x, y))
                continue;
            const QImage &other = inA ? b : a;
            count += !inked(other, x, y - 1) && !inked(other, x, y + 1);
        }
    }
    return count;
}

} // namespace

class TestReducedCurve : public QObject
{
    Q_OBJECT

private slots:
    void drawsTheReferencePicture_data();
    void drawsTheReferencePicture();
};

void TestReducedCurve::drawsTheReferencePicture_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QVector<int>>("batches");
    QTest::addColumn<int>("laterCapacity");
    QTest::addColumn<QVector<int>>("laterBatches");
    QTest::addColumn<double>("xLow");
    QTest::addColumn<double>("xHigh");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("spread");
    QTest::addColumn<bool>("symbols");

    const QVector<int> scrolled(80, 400);
    QTest::newRow("scrolled, not aligned to any block")
        << 20000 << (scrolled + QVector<int>{317, 1, 15}) << 0 << QVector<int>{} << 1.0 << 20000.0 << 600 << 80 << true;
    // Without symbols nothing hides a pixel the columns' spans or joins would miss.
    QTest::newRow("scrolled, no symbols") << 20000 << (scrolled + QVector<int>{317}) << 0 << QVector<int>{} << 1.0
                                          << 20000.0 << 600 << 80 << false;
    QTest::newRow("integer codes, no symbols") << 20000 << scrolled << 0 << QVector<int>{} << 1.0 << 20000.0 << 600
                                               << 3 << false;
    QTest::newRow("integer codes with ties") << 20000 << scrolled << 0 << QVector<int>{} << 1.0 << 20000.0 << 600
                                             << 3 << true;
    QTest::newRow("zoomed into x") << 20000 << scrolled << 0 << QVector<int>{} << 3000.5 << 9000.25 << 600 << 80 << true;
    QTest::newRow("partly filled") << 20000 << QVector<int>{5000, 77} << 0 << QVector<int>{} << 1.0 << 20000.0
                                   << 600 << 80 << true;
    // Thousands of samples a column reach the pyramid's upper levels.
    QTest::newRow("narrow canvas") << 300000 << QVector<int>(700, 512) << 0 << QVector<int>{} << 1.0 << 300000.0
                                   << 40 << 80 << true;
    QTest::newRow("capacity shrunk") << 60000 << QVector<int>(150, 400) << 12000 << QVector<int>{400, 400}
                                     << 1.0 << 12000.0 << 600 << 80 << true;
    QTest::newRow("capacity grown") << 6000 << QVector<int>(40, 400) << 24000 << QVector<int>(30, 400) << 1.0
                                    << 24000.0 << 600 << 80 << true;
    QTest::newRow("batch longer than the capacity") << 8000 << QVector<int>(30, 400) << 0 << QVector<int>{9001}
                                                    << 1.0 << 8000.0 << 600 << 80 << true;
}

void TestReducedCurve::drawsTheReferencePicture()
{
    QFETCH(int, capacity);
    QFETCH(QVector<int>, batches);
    QFETCH(int, laterCapacity);
    QFETCH(QVector<int>, laterBatches);
    QFETCH(double, xLow);
    QFETCH(double, xHigh);
    QFETCH(int, width);
    QFETCH(int, spread);
    QFETCH(bool, symbols);

    auto *buffer = new CircularBuffer;
    ReducedCurve curve(buffer, QString());
    curve.setPen(Qt::red, 0, Qt::SolidLine);
    if (symbols)
        curve.setSymbol(newSymbol());
    QwtScaleMap xMap;
    xMap.setScaleInterval(xLow, xHigh);
    xMap.setPaintInterval(0, width - 1);
    QwtScaleMap yMap;
    yMap.setScaleInterval(0, 1000);
    yMap.setPaintInterval(kHeight - 1, 0);
    const QRectF canvas(0, 0, width, kHeight);

    // Drawing between the appends lets the pyramid follow them as a chart's redraws would.
    quint32 seed = 3;
    qint64 index = 0;
    QImage scratch = blank(width);
    QPainter scratchPainter(&scratch);
    const auto appendAll = [&](const QVector<int> &sizes) {
        for (const int size : sizes) {
            buffer->append(size, signal(size, spread, seed, index));
            curve.drawSeries(&scratchPainter, xMap, yMap, canvas, 0, -1);
        }
    };
    buffer->setCapacity(capacity);
    appendAll(batches);
    if (laterCapacity > 0)
        buffer->setCapacity(laterCapacity);
    appendAll(laterBatches);

    QImage reduced = blank(width);
    QImage reference = blank(width);
    // Without antialiasing, as on screen: a pixel is either on the trace or not, whatever
    // the order in which a column's points are joined.
    QPainter painter(&reduced);
    curve.drawSeries(&painter, xMap, yMap, canvas, 0, -1);
    painter.end();

    painter.begin(&reference);
    painter.setPen(QPen(Qt::red, 0));
    const QPolygonF points = referencePoints(*buffer, xMap, yMap);
    QwtPainter::drawPolyline(&painter, points);
    if (symbols) {
        QScopedPointer<QwtSymbol> symbol(newSymbol());
        symbol->drawSymbols(&painter, points);
    }
    painter.end();

    QVERIFY(reference != blank(width));
    QCOMPARE(strayPixels(reduced, reference), 0);
}

QTEST_MAIN(TestReducedCurve)
#include "tst_reducedcurve.moc"
