#pragma once

#include "model/designtypes.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QStringList>
#include <QVector>

namespace brisel {

// The pins of the design's layout view that one instance of the circuit (the EM model) offers for
// wiring: one row per term, its pins below it when it has several. Rows are dragged as the tokens
// "instance:term", joined by ",", that name the instance's term the row's pins belong to.
//
// The EM model's ports need not be the layout's terms one to one: the host may group several terms into
// one port, named by the terms' names joined with "_" (A and B become the port A_B). A row then stands
// for the port: it is dragged as the port's token and counts as wired when the port is.
class PinConnectionUnconnectedPinsModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, NumberColumn, NetTypeColumn, NetNameColumn, ColumnCount };

    explicit PinConnectionUnconnectedPinsModel(QObject *parent = nullptr);
    ~PinConnectionUnconnectedPinsModel() override;

    // Rebuilds the rows from the terms of the design's layout view.
    void setDesign(const SharedDesignP &design, const SharedCircuitConnectionP &connection);
    SharedDesignP design() const { return m_design; }
    SharedCircuitConnectionP circuitConnection() const { return m_connection; }
    QString instNameToShow() const { return m_instName; }

    // The names of the nets the rows are on, each once, sorted.
    QStringList netNames() const;
    // "instance:name" of a row, naming the layout's pin (for cross-probing); empty without an instance.
    QString pinToken(const QModelIndex &index) const;
    // "instance:term" of the instance's term that a top-level row's pins are wired to (for drops and
    // terminations); pinToken() for the rows below; empty without an instance.
    QString termToken(const QModelIndex &index) const;
    // The instance's term that the row of that name belongs to: the term of that name, or the port the
    // row was grouped into; the name itself when there is neither.
    QString circuitTermName(const QString &rowName) const;
    // The rows a term of the instance stands for: the terms grouped into it, or the term's own name.
    QStringList layoutTermNames(const QString &circuitTermName) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;

signals:
    void instNameSet(const QString &instName);

public slots:
    void setInstNameToShow(const QString &instName);

private:
    struct Row
    {
        QString texts[ColumnCount];
        QVector<Row> children;
    };
    const Row *rowOf(const QModelIndex &index) const;
    // Finds the ports of the shown instance that group several rows.
    void mapGroupedTerms();

    SharedDesignP m_design;
    SharedCircuitConnectionP m_connection;
    QString m_instName;
    QVector<Row> m_rows;
    // Rows grouped into a port of the shown instance, and the reverse; rows that are terms of their own
    // are in neither.
    QHash<QString, QString> m_groupedInto;
    QHash<QString, QStringList> m_groupedRows;
};

} // namespace brisel
