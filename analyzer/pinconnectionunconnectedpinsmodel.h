#pragma once

#include "model/designtypes.h"

#include <QAbstractItemModel>
#include <QStringList>
#include <QVector>

namespace brisel {

// The pins of the design's layout view that one instance of the circuit (the EM model) offers for
// wiring: one row per term, its pins below it when it has several. Rows are dragged as the tokens
// "instance:term", joined by ",".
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
    // "instance:name" of a row; empty without an instance.
    QString pinToken(const QModelIndex &index) const;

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

    SharedDesignP m_design;
    SharedCircuitConnectionP m_connection;
    QString m_instName;
    QVector<Row> m_rows;
};

} // namespace brisel
