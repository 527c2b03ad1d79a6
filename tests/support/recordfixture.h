#pragma once
// For the record tabs: answers their file dialog with a file in a fresh folder, keeps every
// dialog and message box asked, reads the rows back and finds widgets by grid position.
#include "promptrecorder.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

class RecordFixture
{
public:
    RecordFixture();
    RecordFixture(const RecordFixture &) = delete;
    RecordFixture &operator=(const RecordFixture &) = delete;

    QTemporaryDir dir;
    PromptRecorder prompts;
    // The name the next file dialog answers; starts as "records.csv" in the folder.
    QString &answer = prompts.fileAnswer;
    QList<UserPrompt::FileDialog> &dialogs = prompts.fileDialogs;
    QList<UserPrompt::Box> &boxes = prompts.boxes;

    // The lines of the answered file, without line ends.
    QStringList rows() const;
    // The text of the label the tab keeps beside its groups.
    static QString status(const QWidget &tab);
    // Slot signatures a class declares itself, in declaration order.
    static QStringList slotSignatures(const QMetaObject &meta);

    // The widget at a position of a titled group box's grid; null if none or of another class.
    template <class W>
    static W *cell(const QWidget &tab, const QString &groupTitle, int row, int column)
    {
        for (QGroupBox *group : tab.findChildren<QGroupBox *>()) {
            auto *grid = qobject_cast<QGridLayout *>(group->layout());
            if (group->title() != groupTitle || !grid)
                continue;
            QLayoutItem *item = grid->itemAtPosition(row, column);
            return item ? qobject_cast<W *>(item->widget()) : nullptr;
        }
        return nullptr;
    }
};
