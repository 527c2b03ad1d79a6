/*
 * Declares the window that takes averaged readings through setAvgRpData and setAvgLData and shows
 * them on an angular and a lateral page held in one stacked widget. The two modes have separate
 * inductance ranges, so each foil can be fitted to its own endpoints. Angular mode also carries
 * state from one reading to the next: the last angle and the dial position.
 */
#pragma once
// Showcase of inductive position sensing: the streamed average inductance turns a
// spiral foil (absolute angle, plus a dial that follows small relative movements) or
// moves a ripple along a wedge foil (lateral position).
#include <QMainWindow>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QwtDial;
class RenderWidget;

class DemoWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit DemoWindow(QWidget *parent = nullptr);

signals:
    void visible(bool);

public slots:
    void setAvgRpData(double data);
    void setAvgLData(double data);
    void setStreamingStarted();
    void setStreamingStopped();
    void showAngularCalibrationDialog();
    void showLateralCalibrationDialog();
    void showAngular();
    void showLateral();
    void resetAngularDial();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Inductances in uH that span the foil.
    struct Range
    {
        double minimum;
        double maximum;
    };

    static QString tip();
    void fitStatusBar();
    QWidget *createValuesRow();
    QWidget *createModeButtons();
    QWidget *createPages();
    QWidget *createAngularPage();
    QwtDial *createDial();
    // Takes a pointer to a member without arguments or result, so either calibration dialog slot
    // can be passed for the view being built.
    RenderWidget *createView(const QString &picture, const QSize &size, void (DemoWindow::*calibrate)());
    QLabel *createLabel(const QString &text);
    QLabel *createValueLabel();
    QPushButton *createModeButton(const QString &text, void (DemoWindow::*show)());

    void selectMode(QWidget *page, QPushButton *selected, QPushButton *other);
    bool lateralShown() const;
    void updateAngular(double inductance);
    void updateLateral(double inductance);
    void moveDial(double change);
    static double fractionOf(double inductance, const Range &range);
    // Static, so it reaches only the range it is given and can write to that through the pointer.
    static void editRange(const QString &title, Range *range);

    Range m_lateralRange{12.5, 19.0};
    // Both default ranges are centred on 15.75 uH; this one is 7.5 uH wide, the lateral one 6.5
    // uH.
    Range m_angularRange{12.0, 19.5};
    double m_lastAngle = 0.0;
    double m_dialPosition = 0.0;

    QTimer *m_animationTimer;
    QLabel *m_proximityValue = nullptr;
    QLabel *m_inductanceValue = nullptr;
    QPushButton *m_angularButton = nullptr;
    QPushButton *m_lateralButton = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_angularPage = nullptr;
    RenderWidget *m_angularView = nullptr;
    RenderWidget *m_lateralView = nullptr;
    QwtDial *m_dial = nullptr;
};
