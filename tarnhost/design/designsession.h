#pragma once

#include "tarnhost/layout/layoutmarks.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

namespace tarnhost {

class Board;
class LayoutWindow;
class Workspace;
struct DesignName;

// What the host remembers between design commands: the current design (the one its layout window
// shows), each design's highlighting and selection, and the setup file last written for each design.
// The layout window exists only in a GUI application; everything else works without it.
class DesignSession : public QObject
{
    Q_OBJECT

public:
    explicit DesignSession(Workspace &workspace, QObject *parent = nullptr);
    ~DesignSession() override;

    Workspace &workspace() const { return m_workspace; }

    QString currentDesign() const { return m_current; }
    // Makes a layout design current and shows it in the layout window.
    bool openDesign(const QString &design, QString *error);
    // The board of a layout design, read on first use; null with a reason when there is none.
    Board *board(const DesignName &design, QString *error) const;
    // Writes an edited board back and shows the change.
    bool saveBoard(const DesignName &design, QString *error);

    LayoutMarks marks(const QString &design) const { return m_marks.value(design); }
    void setMarks(const QString &design, const LayoutMarks &marks);
    // Centres the layout window on a board area of design (zooming to it when zoom is set), if it shows design.
    void focus(const QString &design, const QRectF &area, bool zoom);

    // The layout window, created on first use; null without a GUI application.
    LayoutWindow *layoutWindow();

    QString setupFile(const QString &design) const { return m_setupFiles.value(design); }
    void setSetupFile(const QString &design, const QString &path) { m_setupFiles.insert(design, path); }

signals:
    void currentDesignChanged(const QString &design);

private:
    void viewChanged(const QString &library, const QString &cell, const QString &view);
    void netsClicked(const QString &net, bool add);
    void showCurrent();

    Workspace &m_workspace;
    QString m_current;
    QHash<QString, LayoutMarks> m_marks;
    QHash<QString, QString> m_setupFiles;
    QPointer<LayoutWindow> m_window;
};

} // namespace tarnhost
