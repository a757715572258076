/*
 * Parses an excitation XML file with QXmlStreamReader into plain structs, so that tests can check
 * the writer's output without the writer's own code. readExcitationFile walks start elements in
 * file order. An excitations element sets the domain, and each frequency opens a new entry. A
 * state attaches to the last frequency, and a source attaches to the last state of the last
 * frequency; states or sources met before any parent are dropped. Attributes are kept as ordered
 * pairs, so tests can compare their order as well as their values.
 */
#pragma once

#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QXmlStreamReader>

// An excitation file as read back by a reader independent of the writer, attributes in file order.
struct ExcitationSource
{
    QList<QPair<QString, QString>> attributes;
    // Returns the first attribute with this name, or a null QString when none matches.
    QString value(const QString &name) const
    {
        for (const auto &attribute : attributes) {
            if (attribute.first == name)
                return attribute.second;
        }
        return QString();
    }
    QStringList names() const
    {
        QStringList result;
        for (const auto &attribute : attributes)
            result << attribute.first;
        return result;
    }
};

struct ExcitationState
{
    QString name;
    QList<ExcitationSource> sources;
};

struct ExcitationFrequency
{
    QString value;
    QList<ExcitationState> states;
};

struct ExcitationFile
{
    bool ok = false;
    QString domain;
    QList<ExcitationFrequency> frequencies;

    // frequencies.value yields a default entry for an out-of-range index, so a missing frequency
    // gives an empty list instead of failing.
    QStringList stateNames(int frequency) const
    {
        QStringList names;
        for (const ExcitationState &state : frequencies.value(frequency).states)
            names << state.name;
        return names;
    }
};

inline ExcitationFile readExcitationFile(const QString &path)
{
    ExcitationFile result;
    QFile file(path);
    // An unopenable file returns with ok still false and no content.
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == u"excitations") {
            result.domain = xml.attributes().value("domain").toString();
        } else if (name == u"frequency") {
            result.frequencies.append({xml.attributes().value("value").toString(), {}});
        } else if (name == u"state" && !result.frequencies.isEmpty()) {
            result.frequencies.last().states.append({xml.attributes().value("name").toString(), {}});
        } else if (name == u"source" && !result.frequencies.isEmpty()
                   && !result.frequencies.last().states.isEmpty()) {
            ExcitationSource source;
            for (const QXmlStreamAttribute &attribute : xml.attributes())
                source.attributes.append({attribute.name().toString(), attribute.value().toString()});
            result.frequencies.last().states.last().sources.append(source);
        }
    }
    // ok reports only whether the XML parsed without error; a well-formed file with unexpected
    // elements still counts as ok.
    result.ok = !xml.hasError();
    return result;
}
