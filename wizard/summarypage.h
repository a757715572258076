#pragma once

#include <QWizardPage>

namespace brisel {

// What the output cells will hold, and their creation on Finish.
class SummaryPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit SummaryPage(QWidget *parent = nullptr);
};

} // namespace brisel
