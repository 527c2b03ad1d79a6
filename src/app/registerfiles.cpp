#include "app/registerfiles.h"

#include "app/mainwindow.h"
#include "core/deviceinfo.h"
#include "core/userprompt.h"
#include "model/csvio.h"
#include "model/registermodel.h"
#include "registers/genwindow.h"
#include "registers/regwindow.h"
#include "settings/preferences.h"
#include "viewer/logviewer.h"

#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QTimer>

namespace {
const char *const RegisterFolder = "registers";
// Shared with the folder logs are written to.
// Marked for translation here; MainWindow::tr looks them up.
const char *const FileFilter = QT_TRANSLATE_NOOP("MainWindow", "Comma Separated File (*.csv);;All files(*.*)");
const char *const CsvFilter = QT_TRANSLATE_NOOP("MainWindow", "Comma Separated File (*.csv)");
} // namespace

RegisterFiles::RegisterFiles(QMainWindow *window, RegWindow *regWindow, GenWindow *genWindow)
    : m_window(window), m_regWindow(regWindow), m_genWindow(genWindow), m_csv(new CsvIo(window))
{
}

void RegisterFiles::setCurrentFile(const QString &fileName)
{
    m_currentFile = fileName;
    m_window->setWindowFilePath(fileName.isEmpty() ? QStringLiteral("error empty file") : fileName);
}

void RegisterFiles::open()
{
    // A load is for the board: with none to write to, the values would only wait to be overwritten.
    if (!m_info || !m_info->isValidated()) {
        UserPrompt::warning(
            m_window, MainWindow::tr("Application"),
            MainWindow::tr("No board is connected: connect the board, then open the register settings file."));
        return;
    }
    const QString fileName = UserPrompt::openFileName(m_window, MainWindow::tr("Open Register Settings"),
                                                      registerFolder(), MainWindow::tr(FileFilter),
                                                      MainWindow::tr(CsvFilter));
    if (fileName.isEmpty())
        return;
    Preferences::rememberFolderOf(QLatin1String(RegisterFolder), fileName);
    if (!m_csv->readSettings(QLatin1String(CsvIo::SettingsKind), fileName, m_model, m_info)) {
        UserPrompt::warning(m_window, MainWindow::tr("Application"),
                            MainWindow::tr("Cannot read file %1:\n%2.")
                                .arg(QDir::toNativeSeparators(fileName), m_csv->errorString()));
        return;
    }
    showFile(fileName, MainWindow::tr("%1 loaded"));
    QTimer::singleShot(10, m_regWindow, &RegWindow::writeReadAll);
}

// A log can be looked at while streaming: the viewer has nothing to do with the board.
void RegisterFiles::openLog()
{
    const QString fileName = UserPrompt::openFileName(
        m_window, MainWindow::tr("Open Log"), Preferences::folder(QLatin1String(Preferences::LogFolder), QDir::currentPath()),
        MainWindow::tr(FileFilter), MainWindow::tr(CsvFilter));
    if (fileName.isEmpty())
        return;
    Preferences::rememberFolderOf(QLatin1String(Preferences::LogFolder), fileName);
    LogViewer::open(fileName, m_window);
}

bool RegisterFiles::save()
{
    if (m_currentFile.isEmpty())
        return saveAs();
    return valuesReadOrSay() && writeFile(m_currentFile);
}

bool RegisterFiles::saveAs()
{
    if (!valuesReadOrSay())
        return false;
    const QString fileName =
        UserPrompt::saveFileName(m_window, MainWindow::tr("Save Register Settings"), registerFolder(),
                                 MainWindow::tr(FileFilter), MainWindow::tr(CsvFilter), true, QStringLiteral("csv"));
    if (fileName.isEmpty())
        return false;
    Preferences::rememberFolderOf(QLatin1String(RegisterFolder), fileName);
    return writeFile(fileName);
}

QString RegisterFiles::registerFolder()
{
    return Preferences::folder(QLatin1String(RegisterFolder), QDir::currentPath());
}

// A file saved before the board's values arrived would hold none of them.
bool RegisterFiles::valuesReadOrSay()
{
    if (RegisterModel::valuesRead(m_model))
        return true;
    UserPrompt::warning(m_window, MainWindow::tr("Application"),
                        MainWindow::tr("Nothing saved: the register values have not been read from the board yet. "
                                       "Connect the board and save once its values are shown."));
    return false;
}

bool RegisterFiles::writeFile(const QString &fileName)
{
    if (!m_csv->replaceSettings(QLatin1String(CsvIo::SettingsKind), fileName, m_model, m_info)) {
        UserPrompt::warning(m_window, MainWindow::tr("Application"),
                            MainWindow::tr("Cannot write file %1:\n%2.")
                                .arg(QDir::toNativeSeparators(fileName), m_csv->errorString()));
        return false;
    }
    showFile(fileName, MainWindow::tr("%1 saved"));
    return true;
}

// The file becomes the current one, and both register sections name it.
void RegisterFiles::showFile(const QString &fileName, const QString &message)
{
    setCurrentFile(fileName);
    m_window->statusBar()->showMessage(message.arg(QFileInfo(fileName).fileName()));
    const QString path = QFileInfo(fileName).absoluteFilePath();
    m_regWindow->setInfoLabel(path);
    m_genWindow->setInfoLabel(path);
}
