/*
 * Converts each cell view to and from the text of its workspace file. Layout views go through the
 * board JSON functions unchanged. Every other type becomes an indented JSON object whose "format"
 * member names the view type, plus members for that type's part of CellView. Reading needs the
 * expected type up front: the format member must match it, only that type's fields are filled, and
 * the rest of the CellView keeps its defaults. EM setups and EM models share one encoding for
 * frequency plan rows.
 */
#include "cellviewjson.h"

#include "board.h"
#include "boardjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tarnhost {

namespace {

using namespace Qt::StringLiterals;

// Yields e.g. "tarnhost emsetup 1" for an EM setup. Reading compares it exactly, so a file of one
// type is refused when loaded as another. For None the word is empty, which gives "tarnhost  1".
QString formatName(ViewType type)
{
    return u"tarnhost %1 1"_s.arg(viewTypeWord(type));
}

// Any row that is not Adaptive is written as discrete with only its start as "frequency". Its stop
// and maxPoints are dropped, so on reading they come back as the start and as the default 200.
QJsonArray planJson(const QList<FrequencyRow> &plan)
{
    QJsonArray rows;
    for (const FrequencyRow &row : plan) {
        if (row.kind == FrequencyRow::Adaptive) {
            rows.append(QJsonObject{{"kind"_L1, "adaptive"_L1},
                                    {"start"_L1, row.start},
                                    {"stop"_L1, row.stop},
                                    {"maxPoints"_L1, row.maxPoints}});
        } else {
            rows.append(QJsonObject{{"kind"_L1, "discrete"_L1}, {"frequency"_L1, row.start}});
        }
    }
    return rows;
}

// Appends to plan rather than replacing it; the callers pass a freshly made list. A missing or
// non-array value gives no rows and success, and an adaptive row without maxPoints gets 200. A row
// with any other kind, including a non-object row, stops the read at once, and rows already
// appended stay in plan.
bool planFromJson(const QJsonValue &value, QList<FrequencyRow> *plan, QString *error)
{
    for (const QJsonValue &rowValue : value.toArray()) {
        const QJsonObject object = rowValue.toObject();
        FrequencyRow row;
        const QString kind = object.value("kind"_L1).toString();
        if (kind == "adaptive"_L1) {
            row.kind = FrequencyRow::Adaptive;
            row.start = object.value("start"_L1).toDouble();
            row.stop = object.value("stop"_L1).toDouble();
            row.maxPoints = object.value("maxPoints"_L1).toInt(200);
        } else if (kind == "discrete"_L1) {
            // The file holds one number for a discrete row, so stop mirrors start.
            row.start = row.stop = object.value("frequency"_L1).toDouble();
        } else {
            *error = u"a frequency plan row is neither \"adaptive\" nor \"discrete\""_s;
            return false;
        }
        *plan << row;
    }
    return true;
}

// Non-string items become empty strings and a non-array value yields an empty list, so these
// members never make a read fail.
QStringList strings(const QJsonValue &value)
{
    QStringList result;
    for (const QJsonValue &item : value.toArray())
        result << item.toString();
    return result;
}

} // namespace

QByteArray cellViewToJson(const CellView &view)
{
    // A layout without a board is written as an empty board, so the file still reads back as a
    // layout.
    if (view.type == ViewType::Layout)
        return view.board ? boardToJson(*view.board) : boardToJson(Board());
    // The format member is written for every non-layout type, including None, which then gets only
    // this member.
    QJsonObject root{{"format"_L1, formatName(view.type)}};
    switch (view.type) {
    case ViewType::Symbol:
        root.insert("pins"_L1, QJsonArray::fromStringList(view.symbol.pins));
        break;
    case ViewType::Schematic: {
        QJsonArray instances;
        for (const SchematicInstance &instance : view.schematic.instances) {
            QJsonArray pins;
            for (const SchematicPin &pin : instance.pins)
                pins.append(QJsonObject{{"name"_L1, pin.name}, {"net"_L1, pin.net}});
            QJsonArray parameters;
            for (const auto &parameter : instance.parameters)
                parameters.append(QJsonArray{parameter.first, parameter.second});
            instances.append(QJsonObject{{"name"_L1, instance.name},
                                         {"cell"_L1, instance.cell},
                                         {"pins"_L1, pins},
                                         {"parameters"_L1, parameters}});
        }
        root.insert("instances"_L1, instances);
        break;
    }
    case ViewType::EmSetup:
        root.insert("plan"_L1, planJson(view.emSetup.plan));
        break;
    case ViewType::EmModel: {
        const EmModelView &model = view.emModel;
        QJsonArray ports;
        for (const EmPort &port : model.ports) {
            // Pin lists are plain string arrays, read back by strings() in the same order.
            ports.append(QJsonObject{{"number"_L1, port.number},
                                     {"name"_L1, port.name},
                                     {"positive"_L1, QJsonArray::fromStringList(port.positivePins)},
                                     {"reference"_L1, QJsonArray::fromStringList(port.referencePins)}});
        }
        root.insert("layout"_L1, model.layoutView);
        root.insert("emSetup"_L1, model.emSetup);
        root.insert("extendPlan"_L1, model.extendPlan);
        root.insert("plan"_L1, planJson(model.plan));
        root.insert("ports"_L1, ports);
        root.insert("stateFile"_L1, model.stateFile);
        break;
    }
    case ViewType::Layout:
    case ViewType::None:
        break;
    }
    // Indented output puts each member on its own line, keeping the file readable.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Builds into a local CellView and assigns *view only on success, so a failed read leaves *view
// untouched. On failure error is written without a null check, so callers must pass a valid
// pointer.
bool cellViewFromJson(const QByteArray &json, ViewType type, CellView *view, QString *error)
{
    CellView result;
    result.type = type;
    if (type == ViewType::Layout) {
        // The board text is not parsed here; boardFromJson does the parsing and supplies any error
        // text.
        auto board = std::make_shared<Board>();
        if (!boardFromJson(json, board.get(), error))
            return false;
        result.board = board;
        *view = result;
        return true;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // isNull covers text that does not parse. A valid JSON array instead of an object gives an
    // empty root, which then fails the format check.
    if (document.isNull()) {
        *error = u"not JSON at offset %1: %2"_s.arg(parseError.offset).arg(parseError.errorString());
        return false;
    }
    const QJsonObject root = document.object();
    // The format check comes before any member is read, so a file of another type is refused as a
    // whole.
    if (root.value("format"_L1).toString() != formatName(type)) {
        *error = u"its \"format\" is not \"%1\""_s.arg(formatName(type));
        return false;
    }
    switch (type) {
    case ViewType::Symbol:
        result.symbol.pins = strings(root.value("pins"_L1));
        break;
    case ViewType::Schematic:
        for (const QJsonValue &value : root.value("instances"_L1).toArray()) {
            const QJsonObject object = value.toObject();
            SchematicInstance instance;
            instance.name = object.value("name"_L1).toString();
            instance.cell = object.value("cell"_L1).toString();
            for (const QJsonValue &pin : object.value("pins"_L1).toArray()) {
                instance.pins << SchematicPin{pin.toObject().value("name"_L1).toString(),
                                              pin.toObject().value("net"_L1).toString()};
            }
            for (const QJsonValue &parameter : object.value("parameters"_L1).toArray())
                instance.parameters << qMakePair(parameter.toArray().at(0).toString(), parameter.toArray().at(1).toString());
            result.schematic.instances << instance;
        }
        break;
    case ViewType::EmSetup:
        if (!planFromJson(root.value("plan"_L1), &result.emSetup.plan, error))
            return false;
        break;
    case ViewType::EmModel: {
        EmModelView &model = result.emModel;
        // A missing "layout" member keeps the default "layout". A missing emSetup or stateFile is
        // empty, and a missing extendPlan is false.
        model.layoutView = root.value("layout"_L1).toString(model.layoutView);
        model.emSetup = root.value("emSetup"_L1).toString();
        model.extendPlan = root.value("extendPlan"_L1).toBool();
        model.stateFile = root.value("stateFile"_L1).toString();
        if (!planFromJson(root.value("plan"_L1), &model.plan, error))
            return false;
        for (const QJsonValue &value : root.value("ports"_L1).toArray()) {
            const QJsonObject object = value.toObject();
            // A port without a number gets 0; without "positive" or "reference" it gets empty pin
            // lists.
            model.ports << EmPort{object.value("number"_L1).toInt(), object.value("name"_L1).toString(),
                                  strings(object.value("positive"_L1)), strings(object.value("reference"_L1))};
        }
        break;
    }
    // Layout has already returned above. None is refused here, after the format check.
    case ViewType::Layout:
    case ViewType::None:
        *error = u"views of no type are not kept"_s;
        return false;
    }
    *view = result;
    return true;
}

} // namespace tarnhost
