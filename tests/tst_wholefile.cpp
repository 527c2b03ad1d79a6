// Every writer that writes a file whole, on the same ground: an existing file is replaced
// (not appended to) and keeps its permissions, a new one follows the umask, a full disk leaves
// the old file as it was and says why, a link keeps pointing at the file it names, and a FIFO
// is written to rather than replaced.
#include "chart/chartimage.h"
#include "chart/realtimeplot.h"
#include "clirun.h"
#include "core/deviceinfo.h"
#include "filesizelimit.h"
#include "model/csvio.h"
#include "model/registermodel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace RegisterModel;

namespace {

enum class Writer { Settings, PlotTable, Png, Svg, Pdf, CliSave };
enum class Ground { Replace, NewFile, FullDisk, Link, Fifo };

const QByteArray kOld = "old content that must go, or stay whole\n";
const QFile::Permissions kKept = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
// Owner, group and other: the "user" bits only repeat the owner's.
constexpr int kModeBits = 0x7077;

// Reads a FIFO on its own thread from before the writer opens it until the writer closes it.
class FifoReader
{
public:
    explicit FifoReader(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK))
        , m_thread([this] { run(); })
    {
    }
    ~FifoReader() { finish(); }

    QByteArray finish()
    {
        m_writerDone = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        return m_data;
    }

private:
    void run()
    {
        char buffer[65536];
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            ::poll(&p, 1, 20);
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n > 0)
                m_data.append(buffer, int(n));
            else if (n == 0 && m_writerDone)
                return;
        }
    }

    int m_fd;
    QByteArray m_data;
    std::atomic<bool> m_writerDone{false};
    std::thread m_thread;
};

std::unique_ptr<QStandardItemModel> settingsModel()
{
    auto model = std::make_unique<QStandardItemModel>();
    model->setHorizontalHeaderLabels(headerTexts());
    QList<QStandardItem *> items;
    for (int c = 0; c < ColumnCount; ++c)
        items << new QStandardItem;
    items[NameColumn]->setText(QStringLiteral("REG_A"));
    items[AddressColumn]->setText(QStringLiteral("0x01"));
    items[ValueColumn]->setText(QStringLiteral("0x10"));
    items[DefaultColumn]->setText(QStringLiteral("0x20"));
    items[LevelColumn]->setText(QStringLiteral("0"));
    items[TypeColumn]->setText(QStringLiteral("Byte"));
    model->appendRow(items);
    return model;
}

bool isFifo(const QString &path)
{
    struct stat status{};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestWholeFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writers_data();
    void writers();

private:
    bool write(Writer writer, const QString &fileName, QString *error);

    QTemporaryDir m_home;
    DeviceInfo m_device;
    std::unique_ptr<RealTimePlot> m_plot;
};

void TestWholeFile::initTestCase()
{
    QVERIFY(m_home.isValid());
    m_device.setVersion(0x0300);
    m_plot = std::make_unique<RealTimePlot>();
    m_plot->resize(300, 200);
    m_plot->setDepth(100);
    QVector<double> samples(100);
    for (int i = 0; i < samples.size(); ++i)
        samples[i] = i % 50;
    m_plot->setPlotData(samples.size(), samples);
}

bool TestWholeFile::write(Writer writer, const QString &fileName, QString *error)
{
    CsvIo csv;
    bool written = false;
    switch (writer) {
    case Writer::Settings: {
        auto model = settingsModel();
        written = csv.replaceSettings(QLatin1String(CsvIo::SettingsKind), fileName, model.get(), &m_device);
        *error = csv.errorString();
        return written;
    }
    case Writer::PlotTable:
        written = csv.writeTable(fileName, {"0", "1.5", "1", "2.5"}, 2);
        *error = csv.errorString();
        return written;
    case Writer::Png:
    case Writer::Svg:
    case Writer::Pdf: {
        ChartImage image(m_plot.get());
        written = image.save(fileName, QSize(320, 240));
        *error = image.errorString();
        return written;
    }
    case Writer::CliSave: {
        const CliRun cli = CliRun::run({"save", "--simulate", "--force", fileName}, m_home.path());
        *error = QStringLiteral("status %1: ").arg(cli.status) + QString::fromLocal8Bit(cli.err).trimmed();
        return cli.status == 0;
    }
    }
    return false;
}

void TestWholeFile::writers_data()
{
    QTest::addColumn<int>("writer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");   // how the new content starts
    QTest::addColumn<int>("ground");
    QTest::addColumn<qint64>("fullAt");

    struct Kind
    {
        Writer writer;
        const char *title;
        const char *name;
        QByteArray magic;
        qint64 fullAt;   // a disk that fills after this many bytes, fewer than the writer writes
    };
    // The command line takes a serial port lock file on its way.
    const Kind kinds[] = {
        {Writer::Settings, "settings", "regs.csv", "Corvale,", 64},
        {Writer::PlotTable, "plot data", "plot.csv", "0,1.5\n", 4},
        {Writer::Png, "png image", "chart.png", "\x89PNG", 64},
        {Writer::Svg, "svg image", "chart.svg", "<?xml", 64},
        {Writer::Pdf, "pdf document", "chart.pdf", "%PDF", 64},
        {Writer::CliSave, "cli save --force", "cli.csv", "Corvale,", 256},
    };
    const struct
    {
        Ground ground;
        const char *title;
    } grounds[] = {{Ground::Replace, "replaces"},
                   {Ground::NewFile, "new file"},
                   {Ground::FullDisk, "full disk"},
                   {Ground::Link, "through a link"},
                   {Ground::Fifo, "into a FIFO"}};
    for (const Kind &kind : kinds) {
        for (const auto &ground : grounds)
            QTest::addRow("%s %s", kind.title, ground.title)
                << int(kind.writer) << kind.name << kind.magic << int(ground.ground) << kind.fullAt;
    }
}

void TestWholeFile::writers()
{
    QFETCH(int, writer);
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    QFETCH(int, ground);
    QFETCH(qint64, fullAt);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(name);
    // The file the name leads to: itself, or the target of the link.
    QString target = fileName;
    QStringList entries{name};
    const auto given = Ground(ground);
    if (given == Ground::Link) {
        target = dir.filePath("target." + QFileInfo(name).suffix());
        QVERIFY(QFile::link(target, fileName));
        entries << QFileInfo(target).fileName();
    }
    if (given == Ground::Fifo) {
        QVERIFY(::mkfifo(QFile::encodeName(fileName).constData(), 0600) == 0);
    } else if (given != Ground::NewFile) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(kOld.repeated(4));
        old.close();
        QVERIFY(old.setPermissions(kKept));
    }
    const mode_t umaskBefore = ::umask(027);

    QString error;
    bool written = false;
    QByteArray piped;
    if (given == Ground::FullDisk) {
        FileSizeLimit limit(fullAt);
        written = write(Writer(writer), fileName, &error);
    } else if (given == Ground::Fifo) {
        FifoReader reader(fileName);
        written = write(Writer(writer), fileName, &error);
        piped = reader.finish();
    } else {
        written = write(Writer(writer), fileName, &error);
    }
    ::umask(umaskBefore);

    // Nothing is left beside the file: no temporary file, no torn copy.
    std::sort(entries.begin(), entries.end());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), entries);
    if (given == Ground::FullDisk) {
        QVERIFY(!written);
        QVERIFY2(error.contains(QLatin1String("File too large")), qPrintable(error));
        // The command line says it on one line, with the status of a bad file.
        if (Writer(writer) == Writer::CliSave)
            QVERIFY2(error.startsWith("status 5: ") && error.contains(fileName) && !error.contains('\n'),
                     qPrintable(error));
        QCOMPARE(contentOf(target), kOld.repeated(4));
        QCOMPARE(QFile::permissions(target) & kModeBits, kKept);
        return;
    }
    QVERIFY2(written, qPrintable(error));
    if (given == Ground::Fifo) {
        QVERIFY(isFifo(fileName));
        QVERIFY2(piped.startsWith(magic), piped.left(40).constData());
        return;
    }
    const QByteArray content = contentOf(target);
    QVERIFY2(content.startsWith(magic), content.left(40).constData());
    QVERIFY(!content.contains(kOld));
    if (given == Ground::Link)
        QCOMPARE(QFileInfo(fileName).symLinkTarget(), target);
    const QFile::Permissions expected = given == Ground::NewFile
        ? QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup   // 0666 under the umask 027
        : kKept;
    QCOMPARE(QFile::permissions(target) & kModeBits, expected);
}

QTEST_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
