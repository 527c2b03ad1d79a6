#pragma once
// The test window's login: a user name box and a hidden password field.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;

class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LoginDialog(QWidget *parent = nullptr);

    // Selects the name, adding it when the box lacks it; then the password field takes the focus.
    void setUsername(const QString &name);
    void setPassword(const QString &password);
    void setUsernamesList(const QStringList &names);

signals:
    void acceptLogin(QString &username, QString &password, int &indexNumber);

public slots:
    void slotAcceptLogin();

private:
    QComboBox *m_userBox = nullptr;
    QLineEdit *m_passwordField = nullptr;
};
