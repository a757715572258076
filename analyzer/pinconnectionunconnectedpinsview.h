#pragma once

#include <QStringList>
#include <QTreeView>

namespace brisel {

// The unconnected pins list: a drag source; every selection change names the selected pins as
// "instance:pin" tokens for cross-probing.
class PinConnectionUnconnectedPinsView : public QTreeView
{
    Q_OBJECT

public:
    explicit PinConnectionUnconnectedPinsView(QWidget *parent = nullptr);
    ~PinConnectionUnconnectedPinsView() override;

    // The tokens of the instance's terms the selected pins are wired to, in the order the list shows them.
    QStringList selectedPinTokens() const;
    // The tokens of the selected pins as the layout names them, in the same order.
    QStringList selectedLayoutPinTokens() const;

signals:
    void selectionChangedRow(int row);
    void pinSelected(const QStringList &pinNames);

protected slots:
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    QStringList selectedTokens(bool layoutNames) const;
};

} // namespace brisel
