#include "model/csvio.h"

#include "core/helpers.h"
#include "core/identity.h"
#include "core/deviceinfo.h"
#include "core/wholefile.h"
#include "model/registermodel.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTextStream>

#include <algorithm>
#include <cerrno>

namespace {

const QLatin1String kByteType("Byte");
const QLatin1String kAddress("Address");
const QLatin1String kType("Type");
const QLatin1String kValue("Value");
const QLatin1String kDefault("Default");
const QLatin1String kRegisterName("Register Name");
const QLatin1Char kSeparator(',');

// A register cell as the views read it: hexadecimal, "0x" optional, and one byte wide.
bool isByteText(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^(0[xX])?[0-9A-Fa-f]+$"));
    if (!hex.match(text).hasMatch())
        return false;
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    return ok && value <= 0xFF;
}

// Cell texts quoted in a message stay short whatever the file holds.
QString shortened(const QString &text)
{
    const int kept = 20;
    return text.size() <= kept ? text : text.left(kept) + QStringLiteral("...");
}

QStringList fileLines(QFile &file)
{
    QByteArray data = file.readAll();
    const int nul = data.indexOf('\0');
    if (nul >= 0)
        data.truncate(nul);
    return QString::fromLatin1(data).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
}

} // namespace

CsvIo::CsvIo(QObject *parent) : QObject(parent) {}

bool CsvIo::writeSettings(const QString &descriptor, const QString &fileName, QStandardItemModel *model,
                          DeviceInfo *deviceInfo, const QList<QStringList> &trailer)
{
    m_model = model;
    return appendTo(fileName, [&](QTextStream &out) {
        writeBlock(out, descriptor, deviceInfo);
        for (const QStringList &line : trailer)
            out << line.join(kSeparator) << '\n';
    });
}

bool CsvIo::replaceSettings(const QString &descriptor, const QString &fileName, QStandardItemModel *model,
                            DeviceInfo *deviceInfo)
{
    m_model = model;
    return replace(fileName, [&](QTextStream &out) { writeBlock(out, descriptor, deviceInfo); });
}

bool CsvIo::readSettings(const QString &descriptor, const QString &fileName,
                         QStandardItemModel *model, DeviceInfo *deviceInfo)
{
    m_model = model;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QStringList lines = fileLines(file);
    file.close();

    if (lines.size() <= 2)
        return fail(tr("Empty Data"));
    if (!validateHeader(descriptor, lines, deviceInfo ? deviceInfo->version() : 0))
        return fail(tr("Invalid Descriptor"));
    const QStringList fields = lines.at(1).split(kSeparator);
    if (indexOfField(fields, kValue) < 0 && indexOfField(fields, kDefault) < 0)
        return fail(tr("Invalid Header"));
    const QList<ColumnPair> pairs = writablePairs(fields);
    RowLayout layout{};
    if (!rowLayout(fields, pairs, &layout))
        return fail(tr("Invalid Data"));
    // The whole file is checked before the first cell reaches the model.
    const QString bad = badLine(lines, layout, pairs);
    if (!bad.isEmpty())
        return fail(bad);
    applyRows(lines, layout, pairs);
    return true;
}

bool CsvIo::appendLine(const QString &fileName, const QStringList &texts)
{
    return appendTo(fileName, [&](QTextStream &out) { out << texts.join(kSeparator) << '\n'; });
}

bool CsvIo::writeTable(const QString &fileName, const QStringList &texts, int perLine)
{
    const int step = std::max(1, perLine);
    return replace(fileName, [&](QTextStream &out) {
        for (int first = 0; first < texts.size(); first += step)
            out << texts.mid(first, step).join(kSeparator) << '\n';
    });
}

// A full disk or a failing device shows only when the buffers reach the file,
// so success is judged after flushing and closing, not after the writes.
bool CsvIo::appendTo(const QString &fileName, const std::function<void(QTextStream &)> &write)
{
    const bool existed = QFileInfo::exists(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return fail(file.errorString());
    const qint64 sizeBefore = file.size();
    QTextStream out(&file);
    errno = 0;
    write(out);
    out.flush();
    const bool flushed = out.status() == QTextStream::Ok && file.flush();
    // Taken before closing, which may set errno itself.
    const int error = errno;
    file.close();
    if (flushed && file.error() == QFileDevice::NoError)
        return true;
    fail(writeFailure(file, flushed ? errno : error));
    // What did land would be read as lines cut short: the file keeps only what it held,
    // and a file this write created goes again.
    if (!existed)
        QFile::remove(fileName);
    else if (QFileInfo(fileName).isFile())
        QFile::resize(fileName, sizeBefore);
    return false;
}

bool CsvIo::replace(const QString &fileName, const std::function<void(QTextStream &)> &write)
{
    WholeFile file(fileName);
    const bool written = file.write(
        [&](QIODevice &device) {
            QTextStream out(&device);
            write(out);
            out.flush();
            return out.status() == QTextStream::Ok;
        },
        true);
    return written || fail(file.errorString());
}

bool CsvIo::fail(const QString &text)
{
    m_errorString = text;
    return false;
}

void CsvIo::writeBlock(QTextStream &out, const QString &descriptor, const DeviceInfo *deviceInfo) const
{
    const QList<int> columns = settingsColumns();
    writeHeader(out, descriptor, deviceInfo);
    writeColumnHeader(out, columns);
    writeRows(out, columns);
}

void CsvIo::writeHeader(QTextStream &out, const QString &descriptor, const DeviceInfo *deviceInfo) const
{
    const QString firmware = deviceInfo ? deviceInfo->versionText() : hexText(0, 4);
    const QStringList fields{QLatin1String(Identity::Company), QLatin1String(Identity::Program),
                             QLatin1String(Identity::Version), descriptor, QLatin1String(Identity::Device), firmware};
    out << fields.join(kSeparator) << '\n';
}

void CsvIo::writeColumnHeader(QTextStream &out, const QList<int> &columns) const
{
    QStringList names;
    for (int column : columns)
        names << m_model->horizontalHeaderItem(column)->text();
    out << names.join(kSeparator) << '\n';
}

void CsvIo::writeRows(QTextStream &out, const QList<int> &columns) const
{
    if (!m_model)
        return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (!RegisterModel::isByteRow(m_model, row))
            continue;
        QStringList cells;
        for (int column : columns)
            cells << cellText(m_model, row, column);
        out << cells.join(kSeparator) << '\n';
    }
}

// The saved columns in file order; a column the model lacks is left out.
QList<int> CsvIo::settingsColumns() const
{
    QList<int> columns;
    for (const QString &name : {QString(kAddress), QString(kValue), QString(kDefault), QString(kType),
                                QString(kRegisterName)}) {
        const int column = findColumn(name);
        if (column >= 0)
            columns << column;
    }
    return columns;
}

int CsvIo::findColumn(const QString &name) const
{
    if (!m_model)
        return -1;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QStandardItem *header = m_model->horizontalHeaderItem(column);
        if (header && header->text() == name)
            return column;
    }
    return -1;
}

int CsvIo::findRow(int column, const QString &text) const
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (RegisterModel::isByteRow(m_model, row) && cellText(m_model, row, column) == text)
            return row;
    }
    return -1;
}

QString CsvIo::unquote(const QString &text)
{
    const QLatin1Char quote('"');
    if (text.size() >= 2 && text.startsWith(quote) && text.endsWith(quote))
        return text.mid(1, text.size() - 2).trimmed();
    return text.trimmed();
}

int CsvIo::indexOfField(const QStringList &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i) {
        if (unquote(fields.at(i)) == name)
            return i;
    }
    return -1;
}

bool CsvIo::validateHeader(const QString &descriptor, const QStringList &lines, int firmwareVersion)
{
    QStringList fields = lines.value(0).split(kSeparator);
    if (fields.size() < 6)
        return false;
    for (QString &field : fields)
        field = field.trimmed();
    const int firmware = RegisterModel::cellValue(fields.at(5));
    return isOwnDescriptor(fields, descriptor) && firmware <= Identity::SupportedFirmware
        && firmware >= firmwareVersion;
}

// Each "Value" or "Default" field of the column line, in file order, paired by
// name with the model column of the same header. A pair whose model column is
// missing is dropped, so the others keep their own file field.
QList<CsvIo::ColumnPair> CsvIo::writablePairs(const QStringList &fields) const
{
    QList<ColumnPair> pairs;
    for (const QString &field : fields) {
        const QString name = unquote(field);
        if (name != kValue && name != kDefault)
            continue;
        const int modelColumn = findColumn(name);
        if (modelColumn >= 0)
            pairs.append({modelColumn, indexOfField(fields, name)});
    }
    return pairs;
}

bool CsvIo::rowLayout(const QStringList &fields, const QList<ColumnPair> &pairs, RowLayout *layout) const
{
    layout->typeField = indexOfField(fields, kType);
    layout->addressField = indexOfField(fields, kAddress);
    layout->addressColumn = findColumn(kAddress);
    if (layout->typeField < 0 || layout->addressField < 0 || layout->addressColumn < 0)
        return false;
    layout->fieldsNeeded = std::max(layout->typeField, layout->addressField) + 1;
    for (const ColumnPair &pair : pairs)
        layout->fieldsNeeded = std::max(layout->fieldsNeeded, pair.fileField + 1);
    return true;
}

// The cells of a register line; empty for a line of another type, and for a line too short
// to hold the type, the address or a writable field, which the reading refuses beforehand.
QStringList CsvIo::byteLineCells(const QString &line, const RowLayout &layout)
{
    const QStringList cells = line.split(kSeparator);
    if (cells.size() < layout.fieldsNeeded || cells.at(layout.typeField) != kByteType)
        return {};
    return cells;
}

// The error text for the first line that is not whole, or empty when all are: a file cut short
// (every written file ends with a line end), a line with fewer fields than the column line
// needs, or a value or default that is no byte. The register views read any cell text as a
// number, so a bad one would reach the chip as some other value.
QString CsvIo::badLine(const QStringList &lines, const RowLayout &layout, const QList<ColumnPair> &pairs)
{
    if (!lines.last().isEmpty())
        return tr("Invalid Data in line %1: the file ends inside this line, so it is not whole").arg(lines.size());
    const QStringList fields = lines.at(1).split(kSeparator);
    for (int i = 2; i < lines.size(); ++i) {
        const int count = lines.at(i).isEmpty() ? layout.fieldsNeeded : lines.at(i).count(kSeparator) + 1;
        if (count < layout.fieldsNeeded)
            return tr("Invalid Data in line %1: %2 fields where the column line needs %3")
                .arg(i + 1)
                .arg(count)
                .arg(layout.fieldsNeeded);
        const QStringList cells = byteLineCells(lines.at(i), layout);
        for (const ColumnPair &pair : pairs) {
            const QString text = cells.isEmpty() ? QString() : unquote(cells.at(pair.fileField));
            if (!text.isEmpty() && !isByteText(text))
                return tr("Invalid Data in line %1, %2 \"%3\": not a byte value (0x00 to 0xFF)")
                    .arg(i + 1)
                    .arg(unquote(fields.at(pair.fileField)), shortened(text));
        }
    }
    return QString();
}

void CsvIo::applyRows(const QStringList &lines, const RowLayout &layout, const QList<ColumnPair> &pairs)
{
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList cells = byteLineCells(lines.at(i), layout);
        if (cells.isEmpty())
            continue;
        for (const ColumnPair &pair : pairs) {
            const QString text = unquote(cells.at(pair.fileField));
            if (text.isEmpty())
                continue;
            const int row = findRow(layout.addressColumn, cells.at(layout.addressField));
            if (row >= 0)
                m_model->setData(m_model->index(row, pair.modelColumn), text, Qt::DisplayRole);
        }
    }
}
