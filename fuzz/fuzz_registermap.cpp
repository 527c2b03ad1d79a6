// Loading a register map document and building the configuration panel from it: every widget
// it describes is created, shows its register's value in its format, and is used once.
#include "fuzzapp.h"

#include "registers/genitem.h"
#include "registers/genwindow.h"
#include "model/jsonio.h"
#include "model/registermodel.h"
#include "model/valueformat.h"

#include <QJsonObject>
#include <QStandardItemModel>

#include <climits>
#include <cstdint>

using namespace RegisterModel;

namespace {

// Codes at the edges of what a register of up to four bytes holds.
const int Codes[] = {0, 1, 0x7F, 0x80, 0xFF, 0xFFFF, -1, INT_MAX, INT_MIN};

// Every widget object of every entry in every format, also those the panel would not build.
void formatAll(const QStandardItemModel &model)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        const QJsonObject entry = model.item(row, KeyColumn)->data(DataRole).toJsonObject();
        const QJsonObject widgets = entry.value(QLatin1String("widgets")).toObject();
        for (const QJsonValue &widget : widgets) {
            for (int code : Codes) {
                bool applies = false;
                ValueFormat::text(code, widget.toObject());
                ValueFormat::styleSheet(code, widget.toObject(), &applies);
            }
        }
    }
}

// Each byte register takes its default, then all ones; the panel refreshes its widgets on each.
void setValues(QStandardItemModel &model)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (isByteRow(&model, row))
            model.item(row, ValueColumn)->setText(model.item(row, DefaultColumn)->text());
    }
    for (int row = 0; row < model.rowCount(); ++row) {
        if (isByteRow(&model, row))
            model.item(row, ValueColumn)->setText(QStringLiteral("0xFF"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray document(reinterpret_cast<const char *>(data), static_cast<int>(size));
    QStandardItemModel model;
    if (!JsonIo().load(QStringLiteral("Register Object File"), FuzzApp::writeFile("map.js", document), &model))
        return 0;
    model.sort(AddressColumn);
    formatAll(model);
    GenWindow panel;
    panel.setSourceModel(&model);
    setValues(model);
    for (GenItem *item : panel.findChildren<GenItem *>())
        panel.processWidget(item);
    return 0;
}
