#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QDialogButtonBox;
class QListWidget;
QT_END_NAMESPACE

namespace tarnhost {

class Workspace;

// The host's cell-view chooser ("tarnhostCellViewChooser"): a library, a cell of it and a view of that
// cell, picked from three lists ("libraries", "cells", "views"). OK is enabled once a view is chosen.
class CellViewChooser : public QDialog
{
    Q_OBJECT

public:
    explicit CellViewChooser(Workspace &workspace, QWidget *parent = nullptr);

    // Selects as far as the names exist; a view named preferredView is taken when a cell has one.
    void select(const QString &library, const QString &cell, const QString &view);
    void setPreferredView(const QString &view) { m_preferredView = view; }

    QString library() const;
    QString cell() const;
    QString view() const;

private:
    void libraryChosen();
    void cellChosen();
    void updateButtons();

    Workspace &m_workspace;
    QListWidget *m_libraries;
    QListWidget *m_cells;
    QListWidget *m_views;
    QDialogButtonBox *m_buttons;
    QString m_preferredView;
};

} // namespace tarnhost
