// The prompt seam in the window program: the real boxes and dialogs once installed, and a box
// nobody can answer taking its default before that.
#include "app/dialogprompt.h"
#include "promptrecorder.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

// Qt Test runs the slots in declaration order, and withoutDialogsABoxTakesItsDefault must stay
// first: the others call DialogPrompt::install() and nothing here undoes it.
class TestDialogPrompt : public QObject
{
    Q_OBJECT
private slots:
    void withoutDialogsABoxTakesItsDefault();
    void installedBoxesAreRealMessageBoxes_data();
    void installedBoxesAreRealMessageBoxes();
    void installedQuestionAnswersWhatWasClicked_data();
    void installedQuestionAnswersWhatWasClicked();
    void installedRunnerRunsTheDialog();
    void handlersStillComeFirst();

private:
    // Calls act on the modal widget the next step opens, as soon as it is up.
    void whenModal(std::function<void(QWidget *)> act);
};

// Must be called before the step that opens the box. That step blocks in its own event loop, and
// the timer fires inside that loop, which is the only chance to press a button. If no modal widget
// opens, the timer goes on polling.
void TestDialogPrompt::whenModal(std::function<void(QWidget *)> act)
{
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [poll, act] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stopping first makes act run once, even if it enters another event loop. Deletion is
            // deferred because this code runs inside the timer's own signal.
            poll->stop();
            poll->deleteLater();
            act(modal);
        }
    });
    poll->start(10);
}

void TestDialogPrompt::withoutDialogsABoxTakesItsDefault()
{
    // Besides hiding the warning, this fails the test if no message matching "Sure?" arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Sure\\?")));
    QVERIFY(!UserPrompt::question(nullptr, QStringLiteral("Sure?"), QString()));
    QVERIFY(UserPrompt::openFileName(nullptr, QStringLiteral("Open"), QString(), QString(), QString()).isEmpty());
}

void TestDialogPrompt::installedBoxesAreRealMessageBoxes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("icon");
    QTest::newRow("warning") << int(UserPrompt::Kind::Warning) << int(QMessageBox::Warning);
    QTest::newRow("critical") << int(UserPrompt::Kind::Critical) << int(QMessageBox::Critical);
    QTest::newRow("information") << int(UserPrompt::Kind::Information) << int(QMessageBox::Information);
}

void TestDialogPrompt::installedBoxesAreRealMessageBoxes()
{
    QFETCH(int, kind);
    QFETCH(int, icon);
    DialogPrompt::install();
    QString shown;
    // No icon has the value -1, so the final comparison fails if the lambda never ran.
    int shownIcon = -1;
    whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        shown = box->windowTitle() + QLatin1Char('|') + box->text();
        shownIcon = box->icon();
        // The click closes the box and lets the blocked UserPrompt call return, so title, text and
        // icon are read before it.
        box->button(QMessageBox::Ok)->click();
    });
    const QString title = QStringLiteral("Title"), text = QStringLiteral("Text");
    switch (UserPrompt::Kind(kind)) {
    case UserPrompt::Kind::Warning:
        UserPrompt::warning(nullptr, title, text);
        break;
    case UserPrompt::Kind::Critical:
        UserPrompt::critical(nullptr, title, text);
        break;
    // Information is the one remaining row.
    default:
        UserPrompt::information(nullptr, title, text);
        break;
    }
    QCOMPARE(shown, QStringLiteral("Title|Text"));
    QCOMPARE(shownIcon, icon);
}

void TestDialogPrompt::installedQuestionAnswersWhatWasClicked_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

void TestDialogPrompt::installedQuestionAnswersWhatWasClicked()
{
    QFETCH(int, button);
    QFETCH(bool, yes);
    DialogPrompt::install();
    bool noIsDefault = false;
    whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        // Read while the box is still open. No as default agrees with the false that an unanswered
        // question gives in the first test.
        noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
        box->button(QMessageBox::StandardButton(button))->click();
    });
    QCOMPARE(UserPrompt::question(nullptr, QStringLiteral("Sure?"), QStringLiteral("Really.")), yes);
    QVERIFY(noIsDefault);
}

void TestDialogPrompt::installedRunnerRunsTheDialog()
{
    DialogPrompt::install();
    QDialog dialog;
    // The cast needs no check, since the dialog declared above is the only modal widget this test
    // opens.
    whenModal([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
    UserPrompt::runDialog(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestDialogPrompt::handlersStillComeFirst()
{
    DialogPrompt::install();
    PromptRecorder prompts;
    prompts.questionAnswer = UserPrompt::Answer::Yes;
    QVERIFY(UserPrompt::question(nullptr, QStringLiteral("Sure?"), QString()));
}

QTEST_MAIN(TestDialogPrompt)
#include "tst_dialogprompt.moc"
