// Every text the program shows gets the room its font needs: in each section of the main window
// at a large and a small screen's size, with the default and with a large font, and in the demo window.
#include "appsession.h"
#include "core/appresources.h"
#include "promptrecorder.h"
#include "settings/settings.h"
#include "settingsfolder.h"
#include "demo/demowindow.h"
#include "registers/genwindow.h"
#include "stream/streamwindow.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOptionGroupBox>
#include <QtTest>

namespace {

// Names a widget by class and visible text for the fault lists, such as QLabel "Status". Group
// boxes and combo boxes keep their words outside the "text" property, so they are read separately.
QString describe(const QWidget *widget)
{
    QString text = widget->property("text").toString();
    if (const auto *box = qobject_cast<const QGroupBox *>(widget))
        text = box->title();
    else if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        text = combo->currentText();
    // Both texts go into one arg() call, so a "%2" inside a widget's own text is not mistaken for
    // a place marker.
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(widget->metaObject()->className()), text);
}

// Texts and entry boxes smaller than the least their contents need.
QStringList tooSmall(const QWidget *root)
{
    QStringList faults;
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        const bool showsText = qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w)
            || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
            || qobject_cast<const QGroupBox *>(w);
        // Hidden widgets may never have been laid out, so their size says nothing. A section
        // therefore has to be on screen when this runs.
        if (!showsText || !w->isVisible())
            continue;
        // The hint follows the widget's current font and contents, so a larger font raises the
        // need. A widget exactly as large as its hint passes.
        const QSize need = w->minimumSizeHint();
        if (w->width() < need.width() || w->height() < need.height())
            faults << QStringLiteral("%1 is %2x%3, needs %4x%5")
                          .arg(describe(w))
                          .arg(w->width())
                          .arg(w->height())
                          .arg(need.width())
                          .arg(need.height());
    }
    return faults;
}

// Group boxes whose title runs into the first row of what they hold.
QStringList titlesOverContents(const QWidget *root)
{
    QStringList faults;
    for (const QGroupBox *box : root->findChildren<QGroupBox *>()) {
        if (!box->isVisible() || box->title().isEmpty())
            continue;
        // initFrom copies only the general widget state. The title and the parts to lay out are
        // set by hand, because the style works out the label's rectangle from them.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        // Only direct children are compared: their geometry uses the box's own coordinates, the
        // same as the title's rectangle.
        for (const QWidget *child : box->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            // QRect::bottom() is the last pixel row inside the rectangle. A title 20 pixels high
            // at the top ends at row 19, so a child starting at 19 overlaps it and one starting at
            // 20 does not.
            if (child->isVisible() && child->geometry().top() <= title.bottom())
                faults << QStringLiteral("%1 overlaps the title of %2").arg(describe(child), describe(box));
        }
    }
    return faults;
}

QStringList faultsOf(const QWidget *root)
{
    return tooSmall(root) + titlesOverContents(root);
}

} // namespace

class TestLayoutFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void windowFitsTheScreen_data();
    void windowFitsTheScreen();
    void sectionsFitTheirTexts_data();
    void sectionsFitTheirTexts();

private:
    QFont m_defaultFont;
    PromptRecorder m_prompts;
};

void TestLayoutFit::initTestCase()
{
    initAppResources();
    m_defaultFont = QApplication::font();
}

// Qt Test calls this after each data row, even a failed one, so the large font cannot leak into
// what follows.
void TestLayoutFit::cleanup()
{
    QApplication::setFont(m_defaultFont);
}

void TestLayoutFit::windowFitsTheScreen_data()
{
    QTest::addColumn<QRect>("left");

    QTest::newRow("first start") << QRect();
    QTest::newRow("left larger on a larger screen") << QRect(0, 0, 3000, 2000);
    QTest::newRow("left off the screen") << QRect(4000, 3000, 500, 400);
}

// Also run at a scale factor of 2, where the screen is half as large as the window's contents.
void TestLayoutFit::windowFitsTheScreen()
{
    QFETCH(QRect, left);

    SettingsFolder::isolate();
    QFile::remove(Settings::filePath());
    if (left.isValid()) {
        AppSession first;
        first.window.setGeometry(left);
        first.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first.window));
        QVERIFY(first.window.close());
    }
    AppSession session;
    MainWindow &window = session.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    QVERIFY2(available.contains(window.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 on a screen of %5x%6")
                            .arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())
                            .arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())
                            .arg(available.width())
                            .arg(available.height())));
    QCOMPARE(faultsOf(&window).join("; "), QString());
}

void TestLayoutFit::sectionsFitTheirTexts_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("fontScale");
    QTest::newRow("1600x1000") << QSize(1600, 1000) << 1.0;
    QTest::newRow("1024x700") << QSize(1024, 700) << 1.0;
    QTest::newRow("1024x700, large font") << QSize(1024, 700) << 1.4;
}

void TestLayoutFit::sectionsFitTheirTexts()
{
    QFETCH(QSize, size);
    QFETCH(double, fontScale);
    QFont font = m_defaultFont;
    font.setPointSizeF(font.pointSizeF() * fontScale);
    // Set before the session creates its window, so the widgets are built and measured with this
    // font; 10 points at a scale of 1.4 become 14.
    QApplication::setFont(font);

    AppSession session;
    QVERIFY(session.connect());
    MainWindow &window = session.window;
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The panel may appear some time after connecting, so this keeps processing events and retries
    // until the boxes exist or the time runs out.
    QTRY_VERIFY(window.findChildren<QGroupBox *>().size() > 10);   // the configuration panel is built

    using Show = void (MainWindow::*)();
    const QList<QPair<QString, Show>> sections{{QStringLiteral("registers"), &MainWindow::setRegView},
                                               {QStringLiteral("configuration"), &MainWindow::setGenView},
                                               {QStringLiteral("streaming"), &MainWindow::setStreamView}};
    for (const auto &section : sections) {
        (window.*section.second)();
        // Lets the pending layout and show events of the new section run; otherwise the sizes
        // could still be those from before the switch.
        QCoreApplication::processEvents();
        // The section's name stands on both sides, so the two texts are equal only when the fault
        // list is empty, and a failure shows which section it came from.
        QCOMPARE(section.first + ": " + faultsOf(&window).join("; "), section.first + ": ");
    }
    // The charts' least height decides whether a large font still fits a low screen; the default font must.
    if (fontScale == 1.0)
        QVERIFY2(window.width() <= size.width() && window.height() <= size.height(),
                 qPrintable(QStringLiteral("the window outgrows the screen: %1x%2")
                                .arg(window.width())
                                .arg(window.height())));

    StreamWindow *stream = window.streamWindow();
    stream->showDemoWindow(true);
    // Fetched only after showDemoWindow(true), and checked like the main window once it is
    // exposed.
    DemoWindow *demo = stream->demoWindow();
    QVERIFY(QTest::qWaitForWindowExposed(demo));
    QCOMPARE(faultsOf(demo), QStringList());
    const QString tip = demo->statusBar()->currentMessage();
    QVERIFY(!tip.isEmpty());
    // What of the bar the window shows; the bar draws its message a few pixels in from its edge.
    const int shown = demo->statusBar()->geometry().intersected(demo->rect()).width();
    // The visible width must hold the whole message plus 8 pixels for the inset: a tip 200 pixels
    // wide needs 208.
    QVERIFY2(shown >= demo->statusBar()->fontMetrics().horizontalAdvance(tip) + 8,
             "the demo window's tip runs off its edge");
    stream->showDemoWindow(false);
}

QTEST_MAIN(TestLayoutFit)
#include "tst_layoutfit.moc"
