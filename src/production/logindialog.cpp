/*
 * Collects a user name and a password in a modal dialog and passes them on through acceptLogin(),
 * without checking them itself. The names offered come from setUsernamesList() and setUsername(),
 * and others can be typed in. Both buttons end in close(), so the signal, not the dialog's result,
 * tells a login from a cancel.
 */
#include "production/logindialog.h"

#include <QComboBox>
#include <QDebug>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

LoginDialog::LoginDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("User Login"));
    setModal(true);

    m_userBox = new QComboBox(this);
    m_userBox->setEditable(true);
    m_passwordField = new QLineEdit(this);
    m_passwordField->setEchoMode(QLineEdit::Password);

    auto *userLabel = new QLabel(tr("Username"), this);
    userLabel->setBuddy(m_userBox);
    auto *passwordLabel = new QLabel(tr("Password"), this);
    passwordLabel->setBuddy(m_passwordField);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Login"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Abort"));
    connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &LoginDialog::close);
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &LoginDialog::slotAcceptLogin);

    auto *grid = new QGridLayout(this);
    grid->addWidget(userLabel, 0, 0);
    grid->addWidget(m_userBox, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(m_passwordField, 1, 1);
    grid->addWidget(buttons, 2, 0, 1, 2);
}

void LoginDialog::setUsername(const QString &name)
{
    // Case counts here: "Admin" does not select an existing "admin" but becomes an entry of its
    // own.
    const int index = m_userBox->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        m_userBox->setCurrentIndex(index);
    } else {
        qDebug() << "Select username " << m_userBox->count();
        m_userBox->addItem(name);
        // addItem() appends, so the new name is the last entry.
        m_userBox->setCurrentIndex(m_userBox->count() - 1);
    }
    m_passwordField->setFocus();
}

void LoginDialog::setPassword(const QString &password)
{
    m_passwordField->setText(password);
}

void LoginDialog::setUsernamesList(const QStringList &names)
{
    // Adds to the entries already in the box; a second call with the same names lists them twice.
    m_userBox->addItems(names);
}

void LoginDialog::slotAcceptLogin()
{
    QString username = m_userBox->currentText();
    QString password = m_passwordField->text();
    int index = m_userBox->currentIndex();
    // The signal takes non-const references, which cannot bind to temporaries, hence the local
    // variables. Directly connected slots run before the dialog closes.
    emit acceptLogin(username, password, index);
    close();
}
