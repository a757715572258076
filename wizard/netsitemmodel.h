#pragma once

#include "model/designtypes.h"

#include <QStandardItemModel>

namespace brisel {

// The nets of a design's layout view, one row each: the type (checked when the net is enabled) and the
// name. Checking, renaming and retyping go to the net, and renames and retypes to the host design at once;
// the counts behind the status text follow every change.
class NetsItemModel : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Column { TypeColumn, NameColumn };
    enum Role { NetRole = Qt::UserRole + 1 };

    // view may be empty (a design without a layout view): then there are no rows.
    explicit NetsItemModel(const SharedDesignP &design, const SharedViewP &view, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    QString layoutViewName() const { return m_layoutViewName; }
    int netCount() const { return m_netCount; }
    int checkedCount() const { return m_checkedCount; }
    int signalCount() const { return m_signalCount; }
    int powerCount() const { return m_powerCount; }
    int groundCount() const { return m_groundCount; }
    QString statusText() const;

    SharedNetP net(const QModelIndex &index) const;

signals:
    void info(const QString &text);
    void netCheckStateChanged(const brisel::SharedNetP &net);
    void aboutToChangeNetName();
    void netNameChanged(const brisel::SharedNetP &net);
    void netTypeChanged(const brisel::SharedNetP &net);
    void netNameChangeFailed(const QString &message);
    void netTypeChangeFailed(const QString &message);

public slots:
    void emitInfo();
    void emitNetCheckStateChanged(const brisel::SharedNetP &net);
    void emitAboutToChangeNetName();
    void emitNetNameChanged(const brisel::SharedNetP &net);
    void emitNetTypeChanged(const brisel::SharedNetP &net);
    void emitNetNameChangeFailed(const QString &message);
    void emitNetTypeChangeFailed(const QString &message);

private:
    bool setCheckState(QStandardItem *item, const QVariant &value);
    bool rename(QStandardItem *item, const QString &newName);
    bool retype(QStandardItem *item, const QString &newType);
    // The counter of the enabled nets of type.
    int &typeCounter(int type);
    bool hasPins(const SharedNetP &net) const;

    SharedDesignP m_design;
    SharedViewP m_view;
    QString m_layoutViewName;
    int m_netCount = 0;
    int m_checkedCount = 0;
    int m_signalCount = 0;
    int m_powerCount = 0;
    int m_groundCount = 0;
};

} // namespace brisel
