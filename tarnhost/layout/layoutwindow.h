#pragma once

#include "tarnhost/layout/layoutmarks.h"

#include <QWidget>

#include <memory>

QT_BEGIN_NAMESPACE
class QLabel;
class QListWidget;
class QListWidgetItem;
QT_END_NAMESPACE

namespace tarnhost {

class Board;
class LayoutCanvas;

// The host's layout window ("tarnhostLayout"): one design's board drawn to scale in its canvas
// ("canvas"), the copper and silkscreen layers listed with their colours and a box to show or hide
// each ("layers"), and a status line with the cursor's position and net, and what is highlighted and
// selected ("status").
class LayoutWindow : public QWidget
{
    Q_OBJECT

public:
    explicit LayoutWindow(QWidget *parent = nullptr);
    ~LayoutWindow() override;

    void setDesign(const QString &design, std::shared_ptr<const Board> board);
    QString design() const { return m_design; }
    void setMarks(const LayoutMarks &marks);
    LayoutCanvas *canvas() const { return m_canvas; }

signals:
    // The user clicked on copper of net (empty: on nothing); add when the click adds to the selection.
    void netClicked(const QString &net, bool add);

private:
    void fillLayers();
    void layerToggled(QListWidgetItem *item);
    void showCursor(const QPointF &point, const QString &net);
    void showMarks();

    QString m_design;
    LayoutCanvas *m_canvas;
    QLabel *m_title;
    QListWidget *m_layers;
    QLabel *m_position;
    QLabel *m_status;
};

} // namespace tarnhost
