#pragma once

#include "model/designtypes.h"

#include <QHash>
#include <QSet>
#include <QStandardItemModel>
#include <QStringList>

namespace brisel {

struct Termination;

// Mirrors a circuit connection as a three-level tree: instances (components), their terms, and what each
// term is wired to (the other terms on its net, "Gnd", or an open row). Every edit goes to the circuit and
// then updates the rows in place, reusing the rows of unchanged instances, terms and connections so that
// the view keeps its expansion state; treeUpdated() follows every change.
class PinConnectionModel : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Column { InstanceColumn, CellColumn, ValueColumn, ColumnCount };
    enum Level { NoLevel = 0, InstanceLevel = 1, TermLevel = 2, ConnectionLevel = 3 };
    enum Role {
        RemovableRole = Qt::UserRole + 2,     // instance rows of kinds other than STerm, EMTop and Gnd
        HighlightRole = Qt::UserRole + 3,     // a required pin is open here or below
        ParamValueRole = Qt::UserRole + 4,    // instance rows: the first parameter's value
        ParamNameRole = Qt::UserRole + 5,     // instance rows: the first parameter's name
        CellNameRole = Qt::UserRole + 6,      // instance rows: the component's cell
        ValueEditableRole = Qt::UserRole + 7, // as RemovableRole
        LevelRole = Qt::UserRole + 8,         // Level
        InstanceNameRole = Qt::UserRole + 9,  // the instance a row belongs to, at every level
        ComponentKindRole = Qt::UserRole + 10,
        TermNumberRole = Qt::UserRole + 11,   // term and connection rows
        TermNameRole = Qt::UserRole + 12,     // term and connection rows
        TokenRole = Qt::UserRole + 13,        // connection rows: the other term ("Gnd:P1" for ground), else empty
        KeyRole = Qt::UserRole + 14           // what a row stands for, so that it is reused
    };

    explicit PinConnectionModel(QObject *parent = nullptr);
    ~PinConnectionModel() override;

    void setCircuitConnection(const SharedCircuitConnectionP &connection);
    SharedCircuitConnectionP circuitConnection() const { return m_connection; }

    // Entries "instance,pin,pin": pins that must be wired; their open rows show red up to the instance.
    void setHighlightList(const QStringList &entries);
    QStringList highlightList() const { return m_highlightList; }
    // True when a pin of the highlight list is still open.
    bool hasHighlightedInstance() const;
    // True only while the rows are being brought in line with the circuit.
    bool isUpdating() const { return m_updating; }

    // Adds a component with one term per token list, wiring term i to the tokens of list i, and gives it
    // the one parameter paramName = value when both are given. The name given to it, or empty.
    QString addInstance(int kind, const QString &name, const QString &cellName, const QList<QStringList> &tokenLists,
                        const QString &paramName = QString(), const QVariant &value = QVariant());
    // Wires term termNumber of instance to every token; false when nothing was wired.
    bool connectTerm(const QString &instName, int termNumber, const QStringList &tokens);
    // A short wires each pin to ground; any other termination adds one instance per pin between the pin
    // and ground. The names of the added instances.
    QStringList terminatePins(const QStringList &tokens, const Termination &termination);
    // Term rows leave their net; a connection row takes the term it names off the net (its own term, when
    // the row is the ground).
    bool disconnect(const QModelIndexList &indexes);
    // The terms of term and connection rows leave their nets and go to ground.
    bool connectToGround(const QModelIndexList &indexes);
    bool removeInstances(const QStringList &names);
    // Gives an instance another cell keeping its wiring; pinCount < 1 keeps its number of terms.
    bool replaceInstance(const QString &name, const QString &cellName, int pinCount);
    // Column 2 of an instance row only: the instance's parameters become name = value.
    bool setParamValue(const QModelIndex &index, const QString &name, const QVariant &value);

    // The well-formed "instance:term" tokens of drag data.
    static QStringList pinTokens(const QMimeData *data);

    // The row of an instance, or an invalid index.
    QModelIndex instanceIndex(const QString &name) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    // The rows mirror the circuit: they never take rows from a drop (the view wires pins itself).
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

signals:
    void treeUpdated();

private:
    SharedComponentP addComponent(int kind, const QString &name, const QString &cellName,
                                  const QList<QStringList> &tokenLists, const QString &paramName, const QVariant &value);
    bool wire(const QString &instName, const QString &termName, const QString &token);
    // Brings the rows in line with the circuit and tells the views.
    void update();
    void rebuild();

    SharedCircuitConnectionP m_connection;
    QStringList m_highlightList;
    QHash<QString, QSet<int>> m_highlighted; // instance -> term numbers
    bool m_updating = false;
};

} // namespace brisel
