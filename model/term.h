#pragma once

#include "model/designtypes.h"
#include "model/net.h"

#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QDomDocument;
class QDomElement;
QT_END_NAMESPACE

namespace brisel {

// A port: one or more pins sharing a term number.
class Term
{
public:
    Term() = default;
    Term(const QDomElement &element, bool *ok);
    // A term started from its first pin; attached to the pin's net when that exists in nets.
    Term(const SharedPinP &pin, const NetC &nets);
    Term(const SharedPinP &pin, const NetIndex &nets);
    // Copy of the term and its pins, not attached to any net.
    Term(const Term &other);
    Term &operator=(const Term &other) = delete;

    QDomElement toXml(QDomDocument &doc) const;

    QString netName() const;
    void setNet(const SharedNetP &newNet);
    // Attaches a term just read to net. A term built from its pins may be on net already (the net then
    // lists it once); its pins are put on net all the same, so that they are written as they read back.
    void linkAfterReading(const SharedNetP &net);
    bool isEnabled() const;

    // Adds a pin; a term without a net takes the first of its pins' nets that exists.
    void addPin(const SharedPinP &pin, const NetIndex &nets);

    bool operator==(const Term &other) const;
    bool operator!=(const Term &other) const { return !(*this == other); }

    int number = 0;
    QString name;
    int type = 0;
    PinC pins;
    bool enabled = true;
    SharedNetP net;
};

TermC readTerms(const QDomElement &element, bool *ok);
QDomElement termsToXml(QDomDocument &doc, const TermC &terms);
TermC readTermsDocument(const QDomDocument &doc, bool *ok);
// Groups pins into terms by term number, in pin order.
TermC termsFromPins(const PinC &pins, const NetC &nets);
TermC termsFromPins(const PinC &pins, const NetIndex &nets);
// The terms of a view or component element: its terms list, or else terms built from its pins list
// against nets; none when it has neither. *fromTermsList tells which it was.
TermC readTermsOrPins(const QDomElement &parent, const NetIndex &nets, bool *ok, bool *fromTermsList);

SharedTermP findTerm(const TermC &terms, int number);
bool allTermsEnabled(const TermC &terms);
int enabledTermCount(const TermC &terms);
TermC termsByEnabled(const TermC &terms, bool flag);
QStringList termNamesByEnabled(const TermC &terms, bool flag);

} // namespace brisel
