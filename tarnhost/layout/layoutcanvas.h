#pragma once

#include "tarnhost/layout/layoutmarks.h"

#include <QPoint>
#include <QPointF>
#include <QSet>
#include <QWidget>

#include <memory>

namespace tarnhost {

class Board;

// The drawing of a board, to scale, that a person zooms (wheel), pans (drag) and clicks: a click on
// copper selects its net (with Ctrl or Shift it adds to the selection), a click on nothing clears it.
class LayoutCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit LayoutCanvas(QWidget *parent = nullptr);
    ~LayoutCanvas() override;

    void setBoard(std::shared_ptr<const Board> board);
    const Board *board() const { return m_board.get(); }
    void setMarks(const LayoutMarks &marks);
    const LayoutMarks &marks() const { return m_marks; }
    void setHiddenLayers(const QSet<QString> &layers);

    double scale() const { return m_scale; }   // pixels per millimetre
    QPointF centre() const { return m_centre; } // board point at the widget's centre
    QTransform boardToWidget() const;
    void fitToBoard();
    // Centres on area; with zoom, also scales so that area fills most of the view.
    void showArea(const QRectF &area, bool zoom);

    // The net drawn topmost at a widget point, or empty.
    QString netAt(const QPoint &position) const;
    // A board point where a click selects net, preferring pads, vias and tracks over areas.
    bool clickablePoint(const QString &net, QPointF *point) const;

    QSize sizeHint() const override { return QSize(900, 640); }

signals:
    void netClicked(const QString &net, bool add);
    void cursorMoved(const QPointF &boardPoint, const QString &net);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::shared_ptr<const Board> m_board;
    LayoutMarks m_marks;
    QSet<QString> m_hidden;
    QPointF m_centre;
    double m_scale = 1;
    bool m_fitPending = true;  // the view follows the board's extent until the user moves it
    QPoint m_pressPosition;
    QPointF m_pressCentre;
    bool m_dragging = false;
};

} // namespace tarnhost
