#pragma once

#include <QStringList>
#include <QTableWidget>

QT_BEGIN_NAMESPACE
class QSignalMapper;
QT_END_NAMESPACE

namespace brisel {

// A one-row table of search fields that sits above a table and follows its columns: the owner connects
// the table's header and horizontal scroll bar to the three slots below.
class SearchFilter : public QTableWidget
{
    Q_OBJECT

public:
    explicit SearchFilter(QWidget *parent = nullptr);

    // One search field per column; the previous fields go.
    void setColumns(int n);
    // The fields' texts in column order (empty for a column without a field).
    QStringList texts() const;

signals:
    void textEdited(const QStringList &texts);

public slots:
    void resizeSection(int logicalIndex, int oldSize, int newSize);
    void moveSection(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void adjustScrollPosition(int offset);
    void emitTextEdited();

private:
    QSignalMapper *m_mapper;
};

} // namespace brisel
