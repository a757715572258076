#pragma once

#include "model/designtypes.h"

#include <QStringList>
#include <QWidget>

#include <memory>

namespace Ui {
class PinConnectionEditor;
}

namespace brisel {

class PinConnectionFilterModel;
class PinConnectionModel;
class PinConnectionUnconnectedPinsModel;
class PinConnectionView;
class PinConnectionUnconnectedPinsView;
class PinViewFilterModel;
class SearchFilter;

// Shows and edits one circuit connection: the tree of its instances, terms and connections above, the
// EM model's pins below. Pins are wired by dragging them onto the tree or terminated with the tool
// buttons; selecting pins cross-probes them in the layout.
class PinConnectionEditor : public QWidget
{
    Q_OBJECT

public:
    explicit PinConnectionEditor(QWidget *parent = nullptr);
    ~PinConnectionEditor() override;

    // The connection to edit (shared with the caller) and the design whose layout pins are offered.
    void setCircuitConnection(const SharedCircuitConnectionP &connection, const SharedDesignP &design);
    // The working connection, with every edit made so far.
    SharedCircuitConnectionP circuitConnection() const;
    // True while a pin of the highlight list is still open.
    bool hasConnectionSetupError() const;

    // The name given to the new component (made unique when taken), or empty when it was refused.
    QString addComponent(int kind, const QString &name, const QString &cellName, int pinCount);
    bool removeComponent(const QString &name);
    // Gives a component another cell keeping its wiring; pinCount < 1 keeps its number of terms.
    bool replaceComponent(const QString &name, const QString &cellName, int pinCount);
    // Entries "instance,pin,pin" of pins that must be wired; they show red while open.
    void setHighlightList(const QStringList &entries);
    QStringList highlightList() const;
    // Whether the bottom list still offers pins that are already wired.
    void setShowConnectedPins(bool show);
    bool showConnectedPins() const;

    QString layoutViewName() const { return m_layoutViewName; }
    QString emComponentName() const { return m_emComponentName; }
    PinConnectionModel *connectionModel() const { return m_connectionModel; }
    PinConnectionFilterModel *connectionFilterModel() const { return m_connectionFilter; }
    PinConnectionUnconnectedPinsModel *unconnectedPinsModel() const { return m_pinsModel; }
    PinViewFilterModel *unconnectedPinsFilterModel() const { return m_pinsFilter; }
    PinConnectionView *connectionView() const;
    PinConnectionUnconnectedPinsView *unconnectedPinsView() const;
    SearchFilter *searchFilter() const;

signals:
    void instanceRemoved();

public slots:
    void addInstancesFrSelection();
    void addInstanceToolBar();
    void setInstNameLabel(const QString &instName);
    void adjustScrollPosition(int position);
    void crossProbeToLayout(const QStringList &pinNames);
    void setNetTypeFilter(const QString &netType);
    void setNetNameFilter(const QString &netName);

private:
    void fillNetFilters();
    void alignSearchFilter();
    void expandAndSort();

    std::unique_ptr<Ui::PinConnectionEditor> m_ui;
    PinConnectionModel *m_connectionModel;
    PinConnectionFilterModel *m_connectionFilter;
    PinConnectionUnconnectedPinsModel *m_pinsModel;
    PinViewFilterModel *m_pinsFilter;
    QString m_layoutViewName;
    QString m_emComponentName;
};

} // namespace brisel
