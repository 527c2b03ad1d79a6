#include "fuzzapp.h"

#include "core/appresources.h"
#include "core/devicekind.h"
#include "core/userprompt.h"
#include "model/jsonio.h"
#include "model/registermodel.h"

#ifdef VX_FUZZ_WIDGETS
#include <QApplication>
using FuzzApplication = QApplication;
#else
#include <QGuiApplication>
using FuzzApplication = QGuiApplication;
#endif
#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace {

// Millions of runs would drown the output in debug lines; a fatal message still reaches stderr
// before Qt aborts. VX_FUZZ_LOG=1 keeps the log, to follow the run of one input.
void fatalOnly(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

UserPrompt::Answer answer(const UserPrompt::Box &box)
{
    return box.kind == UserPrompt::Kind::Question ? UserPrompt::Answer::No : UserPrompt::Answer::Ok;
}

QTemporaryDir &scratch()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vx-fuzz-XXXXXX"));
    return dir;
}

// Loading a map costs far more than most runs, so each is loaded once.
const QStandardItemModel &registerMap(int deviceType)
{
    static std::map<int, QStandardItemModel> maps;
    QStandardItemModel &map = maps[deviceType];
    if (map.rowCount() > 0)
        return map;
    const QString path = DeviceKind::of(deviceType).registerMapPath();
    if (!JsonIo().load(QStringLiteral("Register Object File"), path, &map))
        qFatal("cannot load %s", qPrintable(path));
    map.sort(RegisterModel::AddressColumn);
    return map;
}

} // namespace

namespace FuzzApp {

void start()
{
    static int argc = 1;
    static char name[] = "vx-fuzz";
    static char *argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIntValue("VX_FUZZ_LOG") == 0)
        qInstallMessageHandler(fatalOnly);
    new FuzzApplication(argc, argv);
    initAppResources();
    UserPrompt::setBoxHandler(answer);
}

QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = scratch().filePath(name);
    // A new file each time: rewriting one in place makes the file system flush it on close.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void copyRegisterMap(int deviceType, QStandardItemModel *model)
{
    const QStandardItemModel &map = registerMap(deviceType);
    model->setHorizontalHeaderLabels(RegisterModel::headerTexts());
    for (int row = 0; row < map.rowCount(); ++row) {
        QList<QStandardItem *> items;
        for (int column = 0; column < map.columnCount(); ++column)
            items << map.item(row, column)->clone();
        model->appendRow(items);
    }
}

} // namespace FuzzApp

// Every harness starts the same way; libFuzzer calls this once before the first input.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApp::start();
    return 0;
}
