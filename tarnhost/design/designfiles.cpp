/*
 * Writes the design setup file and the analyzer state file as XML. Each file is built with
 * QSaveFile, through a Writer that wraps QXmlStreamWriter with helpers for pins, nets, the layout
 * view and the frequency plan. The steps run in this order: openFile creates the folder and opens
 * the file, the write function emits the nesting, and Writer::finish ends the document and
 * commits. As a result, a write or commit failure leaves an existing target file unreplaced and
 * sets error.
 */
#include "designfiles.h"

#include "designedits.h"
#include "designname.h"
#include "tarnhost/workspace/board.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamWriter>

namespace tarnhost::designfiles {

namespace {

using namespace Qt::StringLiterals;

QString number(double value)
{
    // 'g' with FloatingPointShortest gives the shortest text that reads back as the same double,
    // e.g. 0.1 as "0.1" and 2.0 as "2".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

class Writer
{
public:
    explicit Writer(QIODevice *device) : m_xml(device)
    {
        m_xml.setAutoFormatting(true);
        // Nested elements are indented by one space per level.
        m_xml.setAutoFormattingIndent(1);
    }

    QXmlStreamWriter &xml() { return m_xml; }

    void text(const QString &tag, const QString &text) { m_xml.writeTextElement(tag, text); }

    void pin(const QString &name, const QString &type, const QString &layer, const QPolygonF &points,
             int termNumber, const QString &net)
    {
        m_xml.writeStartElement(u"pin"_s);
        m_xml.writeAttribute(u"name"_s, name);
        text(u"type"_s, type);
        m_xml.writeEmptyElement(u"layerId"_s);
        m_xml.writeAttribute(u"name"_s, layer);
        // Geometry type 2 is written for an outline of two or more points, and 0 otherwise. An
        // empty polygon gives 0 and an empty points element.
        text(u"geoType"_s, points.size() > 1 ? u"2"_s : u"0"_s);
        m_xml.writeStartElement(u"points"_s);
        for (const QPointF &point : points)
            text(u"point"_s, number(point.x()) + u' ' + number(point.y()));
        m_xml.writeEndElement();
        text(u"term_number"_s, QString::number(termNumber));
        text(u"net_name"_s, net);
        m_xml.writeEndElement();
    }

    void padPin(const Board &board, const Footprint &footprint, const Pad &pad, const QString &name,
                const QString &type, int termNumber)
    {
        // The net text comes from board.netName of the pad's net.
        pin(name, type, padLayer(footprint, pad), pad.polygon, termNumber, board.netName(pad.net));
    }

    void net(const QString &name, int type)
    {
        m_xml.writeStartElement(u"net"_s);
        m_xml.writeAttribute(u"name"_s, name);
        // Every net is written as enabled.
        m_xml.writeAttribute(u"enabled"_s, u"1"_s);
        text(u"type"_s, netTypeText(type));
        m_xml.writeEndElement();
    }

    void layoutView(const QString &viewName, const Board &board);
    void frequencyPlan(const QList<FrequencyRow> &plan, bool extendPlan);

    bool finish(QSaveFile &file, QString *error)
    {
        // writeEndDocument closes any elements still open. The file replaces its target only
        // through commit(); otherwise QSaveFile discards the written data.
        m_xml.writeEndDocument();
        if (m_xml.hasError() || !file.commit()) {
            *error = u"cannot write %1: %2"_s.arg(file.fileName(), file.errorString());
            return false;
        }
        return true;
    }

private:
    // A pad's layer: its own for a single-layer pad, the mounting side for one through the board.
    static QString padLayer(const Footprint &footprint, const Pad &pad)
    {
        // A pad with one layer or no layers gives its only layer, or, with none, the footprint's
        // layer through value's default. A pad on several layers gives the footprint's side when
        // it lists that side, else its first layer.
        if (pad.layers.size() == 1 || pad.layers.isEmpty())
            return pad.layers.value(0, footprint.layer);
        return pad.layers.contains(footprint.layer) ? footprint.layer : pad.layers.first();
    }

    QXmlStreamWriter m_xml;
};

void Writer::layoutView(const QString &viewName, const Board &board)
{
    m_xml.writeStartElement(u"view"_s);
    m_xml.writeAttribute(u"name"_s, viewName);
    text(u"type"_s, u"Layout"_s);
    m_xml.writeStartElement(u"nets"_s);
    for (const BoardNet &net : board.nets)
        this->net(net.name, net.type);
    m_xml.writeEndElement();

    m_xml.writeStartElement(u"pins"_s);
    // Pin term numbers run from 1 across the whole view, in the order layoutPins gives.
    int termNumber = 0;
    for (const LayoutPin &layoutPin : layoutPins(board)) {
        const Footprint &footprint = board.footprints.at(layoutPin.footprint);
        padPin(board, footprint, footprint.pads.at(layoutPin.pad), layoutPin.name, u"Pin"_s, ++termNumber);
    }
    m_xml.writeEndElement();

    m_xml.writeStartElement(u"components"_s);
    for (const Footprint &footprint : board.footprints) {
        const bool connected = std::any_of(footprint.pads.cbegin(), footprint.pads.cend(),
                                           [](const Pad &pad) { return pad.net >= 0; });
        // Flattened footprints already appear as pins. Footprints with no pad on a net are left
        // out entirely.
        if (footprint.flattened || !connected)
            continue;
        m_xml.writeStartElement(u"component"_s);
        m_xml.writeAttribute(u"name"_s, footprint.name);
        text(u"type"_s, u"SMD"_s);
        text(u"cell_name"_s, footprint.cell);
        m_xml.writeStartElement(u"pins"_s);
        // Numbering restarts for each component and counts only pads on nets: pads on nets -1, 3
        // and 4 get 1 and 2.
        int padNumber = 0;
        for (const Pad &pad : footprint.pads) {
            if (pad.net >= 0)
                padPin(board, footprint, pad, pad.name, u"InstPin"_s, ++padNumber);
        }
        m_xml.writeEndElement();
        // A Value parameter is written only for a non-empty value, and always with an empty unit.
        if (!footprint.value.isEmpty()) {
            m_xml.writeStartElement(u"ComponentParams"_s);
            m_xml.writeStartElement(u"ComponentParam"_s);
            m_xml.writeAttribute(u"name"_s, u"Value"_s);
            text(u"value"_s, footprint.value);
            text(u"unit"_s, QString());
            m_xml.writeEndElement();
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
    m_xml.writeEndElement();
}

void Writer::frequencyPlan(const QList<FrequencyRow> &plan, bool extendPlan)
{
    m_xml.writeStartElement(u"frequencyPlan"_s);
    // mode follows extendPlan. adaptive is "1" for an empty plan or when hasAdaptiveRow holds. The
    // frequency points come from frequencyRowPoints.
    m_xml.writeAttribute(u"mode"_s, extendPlan ? u"1"_s : u"0"_s);
    m_xml.writeAttribute(u"adaptive"_s, plan.isEmpty() || hasAdaptiveRow(plan) ? u"1"_s : u"0"_s);
    for (double frequency : frequencyRowPoints(plan))
        text(u"frequency"_s, number(frequency));
    m_xml.writeEndElement();
}

bool openFile(QSaveFile &file, QString *error)
{
    // mkpath's result is not checked; a folder that cannot be made shows up as the open failure
    // below.
    QDir().mkpath(QFileInfo(file.fileName()).absolutePath());
    if (!file.open(QIODevice::WriteOnly)) {
        *error = u"cannot write %1: %2"_s.arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

} // namespace

QString emInstanceName(const QString &emCell)
{
    // "filt" gives "filt1".
    return emCell + u'1';
}

bool writeSetupFile(const QString &path, const DesignName &design, const Board &board,
                    const QList<FrequencyRow> &plan, bool extendPlan, QString *error)
{
    QSaveFile file(path);
    if (!openFile(file, error))
        return false;
    Writer writer(&file);
    QXmlStreamWriter &xml = writer.xml();
    // The frequency plan sits inside design, after the cell, not inside it.
    xml.writeStartDocument();
    xml.writeStartElement(u"design"_s);
    xml.writeAttribute(u"version"_s, u"1.0"_s);
    xml.writeStartElement(u"cell"_s);
    xml.writeAttribute(u"name"_s, design.cell);
    writer.text(u"library"_s, design.library);
    writer.layoutView(design.view, board);
    xml.writeEndElement();
    writer.frequencyPlan(plan, extendPlan);
    xml.writeEndElement();
    return writer.finish(file, error);
}

// This file has a DOCTYPE and a vevu root but no XML declaration, since writeStartDocument is not
// called. The layout view is always named "layout", whatever design.view is.
bool writeStateFile(const QString &path, const DesignName &design, const Board &board, const QString &emCell,
                    const EmModelView &model, QString *error)
{
    QSaveFile file(path);
    if (!openFile(file, error))
        return false;
    Writer writer(&file);
    QXmlStreamWriter &xml = writer.xml();
    xml.writeDTD(u"<!DOCTYPE vevu>"_s);
    xml.writeStartElement(u"vevu"_s);
    xml.writeStartElement(u"design"_s);
    xml.writeAttribute(u"version"_s, u"1.0"_s);
    xml.writeStartElement(u"cell"_s);
    xml.writeAttribute(u"name"_s, design.cell);
    writer.text(u"library"_s, design.library);
    writer.layoutView(u"layout"_s, board);

    // The schematic: the ports, each on the net of its first pin, and the EM model instance on them.
    QStringList portNets;
    for (const EmPort &port : model.ports) {
        // A port's net is that of its first positive pin. A port with no pins gives value(0) ==
        // "", which has no dot, so findLayoutPin fails and the net stays empty.
        const LayoutPin first = findLayoutPin(board, port.positivePins.value(0));
        // portNets stays index-aligned with model.ports. Both term loops below read it by
        // position.
        portNets << (first.footprint >= 0 ? board.netName(board.footprints.at(first.footprint).pads.at(first.pad).net)
                                          : QString());
    }
    xml.writeStartElement(u"view"_s);
    xml.writeAttribute(u"name"_s, u"schematic"_s);
    writer.text(u"type"_s, u"Schematic"_s);
    xml.writeStartElement(u"nets"_s);
    // Ports sharing a net write it once: two ports on "GND" give one net element.
    QSet<QString> written;
    for (const QString &net : std::as_const(portNets)) {
        if (!net.isEmpty() && !written.contains(net)) {
            written.insert(net);
            writer.net(net, board.nets.at(board.netIndex(net)).type);
        }
    }
    xml.writeEndElement();
    xml.writeStartElement(u"terms"_s);
    // Every port gets a term, even without a net; net_name is then omitted.
    for (qsizetype i = 0; i < model.ports.size(); ++i) {
        const EmPort &port = model.ports.at(i);
        xml.writeStartElement(u"term"_s);
        xml.writeAttribute(u"name"_s, port.name);
        writer.text(u"number"_s, QString::number(port.number));
        writer.text(u"type"_s, u"Term"_s);
        if (!portNets.at(i).isEmpty())
            writer.text(u"net_name"_s, portNets.at(i));
        xml.writeStartElement(u"pins"_s);
        // Pins that name no layout pin are skipped. Each written pin takes the port's number as
        // its term number.
        for (const QString &pinName : port.positivePins) {
            const LayoutPin pin = findLayoutPin(board, pinName);
            if (pin.footprint < 0)
                continue;
            const Footprint &footprint = board.footprints.at(pin.footprint);
            writer.padPin(board, footprint, footprint.pads.at(pin.pad), pinName, u"Pin"_s, port.number);
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(u"components"_s);
    xml.writeStartElement(u"component"_s);
    xml.writeAttribute(u"name"_s, emInstanceName(emCell));
    writer.text(u"type"_s, u"EM"_s);
    writer.text(u"cell_name"_s, emCell);
    xml.writeStartElement(u"terms"_s);
    for (qsizetype i = 0; i < model.ports.size(); ++i) {
        const EmPort &port = model.ports.at(i);
        // The EM instance gets terms only for ports with a net.
        if (portNets.at(i).isEmpty())
            continue; // a term must find its net
        xml.writeStartElement(u"term"_s);
        xml.writeAttribute(u"name"_s, port.name);
        writer.text(u"number"_s, QString::number(port.number));
        writer.text(u"type"_s, u"InstTerm"_s);
        writer.text(u"net_name"_s, portNets.at(i));
        xml.writeStartElement(u"pins"_s);
        // Instance pins have no layer and no points, so they get geometry type 0.
        writer.pin(port.name, u"InstPin"_s, QString(), QPolygonF(), port.number, portNets.at(i));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement(); // schematic view

    xml.writeEndElement(); // cell
    writer.frequencyPlan(model.plan, model.extendPlan);
    xml.writeEndElement(); // design
    // Empty extraction lists follow the design, inside the vevu root.
    xml.writeEmptyElement(u"pdn_extractions"_s);
    xml.writeEmptyElement(u"line_extractions"_s);
    xml.writeEndElement();
    return writer.finish(file, error);
}

} // namespace tarnhost::designfiles
