#pragma once

#include "model/designtypes.h"
#include "model/net.h"
#include "model/objectbase.h"

#include <QList>
#include <QStringList>

#include <optional>

QT_BEGIN_NAMESPACE
class QDomDocument;
class QDomElement;
QT_END_NAMESPACE

namespace brisel {

// The small circuit wired around the EM model of an extraction: its own nets and components. Every
// change of the component list refreshes the nets' termNames to the texts "component:term".
class CircuitConnection : public ObjectBase
{
public:
    explicit CircuitConnection(const QString &name);
    // Takes the lists and connects every component term to the net named by its netName().
    CircuitConnection(const QString &name, const NetC &nets, const ComponentC &components);
    CircuitConnection(const CircuitConnection &other);
    CircuitConnection &operator=(const CircuitConnection &other) = delete;
    ~CircuitConnection() override;

    // Reads a circuit_connection element; an empty pointer when it is not valid.
    static SharedCircuitConnectionP fromXml(const QDomElement &element, bool *ok);
    QDomElement toXml(QDomDocument &doc) const;

    QString name() const override;
    void setName(const QString &name) override;

    const NetC &nets() const { return m_nets; }
    const ComponentC &components() const { return m_components; }

    bool addNet(const SharedNetP &net);
    bool addComponent(const SharedComponentP &component);
    // A new component with terms P1..PpinCount, each on a fresh net; its name made unique when taken.
    SharedComponentP addComponent(int type, const QString &name, int pinCount, const QString &cellName);
    // The EM model of cell as an EMTop component, its ports grouped as the host's pin information says.
    SharedComponentP addEmModelComponent(const Cell &cell, const QList<QStringList> &groupedPinInfo);
    // Removes every component of that name; the ground is never removed.
    bool removeComponent(const QString &name);
    // Gives the component a new kind and cell, keeping it on the nets it was on. pinCount > 0 gives it
    // that many terms (the first ones keep their nets, further ones get nets of their own).
    bool replaceComponent(const QString &name, int type, const QString &cellName, int pinCount = -1);

    QString emComponentName() const;
    bool connectTerms(const QString &componentA, const QString &termA, const QString &componentB,
                      const QString &termB, bool flag);
    bool disconnectTerm(const QString &component, const QString &term, bool all);

    QString uniqueNetName() const;
    QString uniqueComponentName(const QString &base) const;
    ComponentC componentsOfType(int type, bool enabled) const;
    ComponentC vrms() const;
    ComponentC loads() const;
    SharedComponentP findComponent(const QString &name) const;
    SharedTermP findComponentTerm(const QString &componentName, const QString &termName) const;
    QString netNameOf(const QString &componentName, const QString &termName) const;

    // The circuit as a host list: the EM component's name, then per component its name, cell, connected
    // pins with their nets, and parameters.
    QString circuitList() const;

    void refreshTermNames();

    // Holds back the bookkeeping of a series of edits until the outermost batch ends: the nets' termNames
    // are refreshed once at its end, new nets are named from one running counter, and nets are found in
    // one index, so that wiring many pins costs no pass over the whole circuit per pin.
    class EditBatch
    {
    public:
        explicit EditBatch(CircuitConnection &connection);
        ~EditBatch();
        EditBatch(const EditBatch &) = delete;
        EditBatch &operator=(const EditBatch &) = delete;

    private:
        CircuitConnection &m_connection;
    };

    bool operator==(const CircuitConnection &other) const;
    bool operator!=(const CircuitConnection &other) const { return !(*this == other); }

private:
    // index: the nets by name, kept up to date with the nets this creates.
    void connectComponentTerms(const Component &component, NetIndex &index);
    // A fresh Signal net named uniqueNetName(), appended; counter carries the number between calls of one edit.
    SharedNetP newNet(int *counter = nullptr);
    // Refreshes the nets' termNames now, or at the end of the current batch.
    void termNamesChanged();

    NetC m_nets;
    ComponentC m_components;
    QString m_name;
    // Batch state: depth of nested batches, whether termNames wait for a refresh, the running net number
    // (0: not known yet) and the nets by name.
    int m_batchDepth = 0;
    bool m_termNamesStale = false;
    int m_batchNetCounter = 0;
    std::optional<NetIndex> m_batchIndex;
};

} // namespace brisel
