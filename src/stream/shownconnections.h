#pragma once
// Connections that exist exactly while a window is shown: made when it shows and undone
// when it hides, however either comes about (a key, a menu, the title-bar button), and
// never made twice.
#include <QMetaObject>
#include <QObject>
#include <QVector>

#include <functional>

class QWidget;

class ShownConnections : public QObject
{
    Q_OBJECT
public:
    using Maker = std::function<QVector<QMetaObject::Connection>()>;

    // Lives as the window's child and watches its show and hide events.
    ShownConnections(QWidget *window, Maker make);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followWindow();
    bool isConnected() const { return !m_connections.isEmpty(); }

    QWidget *m_window;
    Maker m_make;
    QVector<QMetaObject::Connection> m_connections;
};
