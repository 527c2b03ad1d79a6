#include "cli/registercommands.h"

#include "cli/clisession.h"
#include "cli/cliprinter.h"
#include "cli/exitstatus.h"
#include "core/helpers.h"
#include "model/configfield.h"
#include "model/csvio.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QMap>

using namespace RegisterModel;

namespace {
// Reduces a name to its loose form, so "Low_Power-Mode" and "low power mode" both become
// "lowpowermode".
QString folded(const QString &name)
{
    QString text = name.toLower();
    text.remove(QLatin1Char(' ')).remove(QLatin1Char('_')).remove(QLatin1Char('-'));
    return text;
}

// Whether the board's value of the row is the one written, in the bits a read returns.
bool readsBack(const QStandardItemModel *model, int row, int written)
{
    // The mask picks the bits compared; without one all eight count. With mask 0xF0, written 0x35
    // and read 0x30 differ by 0x05, and 0x05 & 0xF0 is 0, so they match.
    const QString mask = cellText(model, row, ReadMaskColumn);
    const int back = cellValue(cellText(model, row, ValueColumn));
    return ((back ^ written) & (mask.isEmpty() ? 0xFF : cellValue(mask))) == 0;
}
} // namespace

// Call it only after a session call or fail() has set the error and status, since it reports what
// is stored there.
int RegisterCommands::failed() const
{
    CliPrinter::problem(m_session.error());
    return m_session.status();
}

// Stores a problem found here in the session first, so that it leaves by the same path as a board
// error.
int RegisterCommands::refuse(int status, const QString &text) const
{
    m_session.fail(status, text);
    return failed();
}

// A key or an alias, in any case, with or without spaces and underscores; an address names a
// whole-byte register.
int RegisterCommands::rowOf(const QString &name, QString *error) const
{
    const QStandardItemModel *model = &m_session.model();
    QList<int> exact;
    QList<int> loose;
    bool isNumber = false;
    // Text after 0x that is not hexadecimal leaves isNumber false, and the whole name is then
    // looked up as a key or alias. A valid number skips that search, even when no register has the
    // address.
    if (name.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const int address = name.mid(2).toInt(&isNumber, 16);
        exact = isNumber ? byteRows(model, address, 1) : QList<int>();
    }
    for (int row = 0; row < model->rowCount() && !isNumber; ++row) {
        const QString key = cellText(model, row, KeyColumn);
        const QString alias = cellText(model, row, NameColumn);
        if (key.compare(name, Qt::CaseInsensitive) == 0 || alias.compare(name, Qt::CaseInsensitive) == 0)
            exact << row;
        else if (folded(key) == folded(name) || folded(alias) == folded(name))
            loose << row;
    }
    // Loose matches count only when there is no exact one, so a register given by its exact name
    // is not made ambiguous by another that differs just in spaces or underscores.
    const QList<int> rows = exact.isEmpty() ? loose : exact;
    if (rows.size() == 1)
        return rows.first();
    *error = rows.isEmpty() ? tr("No register %1 on this board.").arg(name)
                            : tr("%1 names several registers; use the key, e.g. %2.")
                                  .arg(name, cellText(model, rows.first(), KeyColumn));
    return -1;
}

// QMap keeps its keys sorted, so the rows come out in address order whatever their order in the
// model. Of two byte rows with one address, the later replaces the earlier.
QList<int> RegisterCommands::byteRowsByAddress() const
{
    const QStandardItemModel *model = &m_session.model();
    QMap<int, int> rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (isByteRow(model, row))
            rows.insert(cellValue(cellText(model, row, AddressColumn)), row);
    }
    return rows.values();
}

QJsonObject RegisterCommands::describe(int row) const
{
    const QStandardItemModel *model = &m_session.model();
    const ConfigField field(model, row);
    const int code = field.code();
    // Two hex digits per byte: a size of 2 gives 4 digits. An empty size converts to 0 and is
    // raised to 1, giving 2.
    const int digits = field.isBitField() ? 2 : 2 * qMax(1, cellText(model, row, SizeColumn).toInt());
    QJsonObject result{{QStringLiteral("name"), cellText(model, row, NameColumn)},
                       {QStringLiteral("key"), cellText(model, row, KeyColumn)},
                       {QStringLiteral("address"), cellText(model, row, AddressColumn)},
                       {QStringLiteral("raw"), hexText(code, digits)},
                       {QStringLiteral("code"), code}};
    // A field without a kind gets no value entry, and the text output then ends after the raw
    // code.
    if (!field.kind().isEmpty())
        result.insert(QStringLiteral("value"), field.text(code));
    return result;
}

// Names are resolved before the board is asked, so one bad name refuses the whole command. Without
// names it reads the readable byte registers in address order.
int RegisterCommands::read(const QStringList &names)
{
    QList<int> rows;
    for (const QString &name : names) {
        QString error;
        const int row = rowOf(name, &error);
        if (row < 0)
            return refuse(ExitStatus::Usage, error);
        rows << row;
    }
    if (names.isEmpty()) {
        for (int row : byteRowsByAddress()) {
            if (m_session.isReadable(row))
                rows << row;
        }
    }
    // A row may draw on several byte registers, so the bytes behind all the rows are collected and
    // read in one call; the results are then worked out from the model.
    QList<int> needed;
    for (int row : rows) {
        const ConfigField field(&m_session.model(), row);
        for (int byteRow : field.dependencyRows()) {
            if (!m_session.isReadable(byteRow))
                return refuse(ExitStatus::Usage, tr("%1 cannot be read.").arg(cellText(&m_session.model(), row, NameColumn)));
            needed << byteRow;
        }
    }
    if (!m_session.readRows(needed))
        return failed();
    QJsonArray results;
    QStringList lines;
    for (int row : rows) {
        const QJsonObject entry = describe(row);
        results.append(entry);
        // Negative widths pad on the right to line up the columns; trimmed() drops the padding
        // left at the end when there is no value.
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(entry.value(QStringLiteral("name")).toString(), -36)
                     .arg(entry.value(QStringLiteral("address")).toString(), -5)
                     .arg(entry.value(QStringLiteral("raw")).toString(), -10)
                     .arg(entry.value(QStringLiteral("value")).toString())
                     .trimmed();
    }
    m_printer.print(results, lines);
    return ExitStatus::Ok;
}

// "0x.." is a raw code for every register; anything else is read as the panel reads it.
bool RegisterCommands::parseCode(const ConfigField &field, const QString &text, int *code, QString *error)
{
    if (!text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return field.parse(text, code, error);
    if (readHexCode(text, code))
        return field.fits(*code, error);
    *error = tr("%1 is not a hexadecimal number.").arg(text);
    return false;
}

// Splits at the first '=' and trims both sides, so "R = 0x10" works. Nothing is sent to the board
// here, which lets write() run it over all assignments first.
bool RegisterCommands::parseAssignment(const QString &text, Assignment *assignment, QString *error) const
{
    const int equals = text.indexOf(QLatin1Char('='));
    const QString name = text.left(equals).trimmed();
    assignment->row = rowOf(name, error);
    if (assignment->row < 0)
        return false;
    const ConfigField field(&m_session.model(), assignment->row);
    if (!field.isWritable()) {
        *error = tr("%1 is read-only.").arg(name);
        return false;
    }
    if (parseCode(field, text.mid(equals + 1).trimmed(), &assignment->code, error))
        return true;
    *error = tr("%1: %2").arg(name, *error);
    return false;
}

bool RegisterCommands::apply(const Assignment &assignment)
{
    const QStandardItemModel *model = &m_session.model();
    // The byte writes are worked out here, not while parsing, because they keep the other bits the
    // model holds. Two fields of one byte given in one command therefore build on each other: the
    // first is read back before the second is worked out.
    const QList<ConfigField::Write> writes = ConfigField(model, assignment.row).writes(assignment.code);
    QList<int> rows;
    for (const ConfigField::Write &write : writes) {
        m_session.link().write(m_session.valueIndex(write.row), write.value);
        rows << write.row;
    }
    // Reading back refreshes the model, so the check below compares the board's answer and not the
    // value just sent.
    if (!m_session.readRows(rows))
        return false;
    for (const ConfigField::Write &write : writes) {
        // A register the board does not read back is taken as written.
        if (m_session.isReadable(write.row) && !readsBack(model, write.row, write.value))
            return m_session.fail(ExitStatus::BoardFault,
                                  tr("%1 reads back %2 after %3 was written.")
                                      .arg(cellText(model, write.row, NameColumn),
                                           cellText(model, write.row, ValueColumn), hexText(write.value, 2)));
    }
    return true;
}

// Assignments are applied in the order given. The first failure ends the command: earlier ones
// stay on the board, later ones are not sent, and no results are printed.
int RegisterCommands::write(const QStringList &assignments)
{
    // Every value is checked before the first is written.
    QList<Assignment> parsed;
    for (const QString &text : assignments) {
        Assignment assignment{};
        QString error;
        if (!parseAssignment(text, &assignment, &error))
            return refuse(ExitStatus::Usage, error);
        parsed << assignment;
    }
    // The values of the bits a write keeps, and whether the chip is active, come from the board.
    if (!m_session.readAll())
        return failed();
    QJsonArray results;
    QStringList lines;
    for (const Assignment &assignment : parsed) {
        if (!apply(assignment))
            return failed();
        const QJsonObject entry = describe(assignment.row);
        results.append(entry);
        lines << tr("%1 = %2 %3").arg(entry.value(QStringLiteral("name")).toString(),
                                       entry.value(QStringLiteral("raw")).toString(),
                                       entry.value(QStringLiteral("value")).toString()).trimmed();
    }
    m_printer.print(results, lines);
    return ExitStatus::Ok;
}

int RegisterCommands::save(const QString &fileName, bool force)
{
    // A FIFO or a device such as /dev/null is written to, not replaced.
    if (QFileInfo(fileName).isFile() && !force)
        return refuse(ExitStatus::BadFile, tr("%1 already exists; give --force to replace it.").arg(fileName));
    if (!m_session.readAll() || !m_session.readDefaults())
        return failed();
    CsvIo csv;
    if (!csv.replaceSettings(QLatin1String(CsvIo::SettingsKind), fileName, &m_session.model(), &m_session.info()))
        return refuse(ExitStatus::BadFile, tr("Cannot write file %1:\n%2.").arg(fileName, csv.errorString()));
    m_printer.print(QJsonObject{{QStringLiteral("saved"), QDir::toNativeSeparators(fileName)}},
                    {tr("%1 saved").arg(fileName)});
    return ExitStatus::Ok;
}

// The model's values change source twice: they come from the board, then from the file, then from
// the board again for the comparison.
int RegisterCommands::load(const QString &fileName)
{
    // Whether the chip is active decides how the link writes; the board says so.
    if (!m_session.readAll())
        return failed();
    CsvIo csv;
    QStandardItemModel *model = &m_session.model();
    if (!csv.readSettings(QLatin1String(CsvIo::SettingsKind), fileName, model, &m_session.info()))
        return refuse(ExitStatus::BadFile, tr("Cannot read file %1:\n%2.").arg(fileName, csv.errorString()));
    // Keeps the file's values by row, since the readAll() below replaces them in the model.
    QMap<int, int> expected;
    SerialInterface &link = m_session.link();
    for (int row : byteRowsByAddress()) {
        const int value = cellValue(cellText(model, row, ValueColumn));
        // The direction column decides: Write rows are sent but not compared later, WriteRead rows
        // are sent and compared, and the others are left alone.
        switch (restoreOf(cellText(model, row, DirColumn))) {
        case Restore::Write:
            link.write(m_session.valueIndex(row), value);
            break;
        case Restore::WriteRead:
            expected.insert(row, value);
            link.writeRead(m_session.valueIndex(row), value);
            break;
        case Restore::Read:
        case Restore::Nothing:
            break;
        }
    }
    if (!m_session.readAll())
        return failed();
    // Unlike apply(), which stops at the first mismatch, this gathers them all for one message.
    // The values already written stay on the board.
    QStringList differing;
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        if (!readsBack(model, it.key(), it.value()))
            differing << cellText(model, it.key(), NameColumn);
    }
    if (!differing.isEmpty())
        return refuse(ExitStatus::BoardFault, tr("Loaded, but these registers read back other values: %1.")
                                                  .arg(differing.join(QStringLiteral(", "))));
    // The count covers the compared registers; rows that were only written are not in it.
    m_printer.print(QJsonObject{{QStringLiteral("loaded"), QDir::toNativeSeparators(fileName)},
                                {QStringLiteral("registers"), expected.size()}},
                    {tr("%1 loaded: %n register(s) written and read back", nullptr, expected.size()).arg(fileName)});
    return ExitStatus::Ok;
}
