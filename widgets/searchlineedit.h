#pragma once

#include <QLineEdit>

namespace brisel {

// A search field that shows a faint "Search" hint while it is empty and has no focus.
class SearchLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit SearchLineEdit(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace brisel
