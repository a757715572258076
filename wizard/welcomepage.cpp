/*
 * The first wizard page, whose widgets are built by the generated Ui class.
 */
#include "welcomepage.h"

#include "ui_welcomepage.h"

namespace brisel {

WelcomePage::WelcomePage(QWidget *parent)
    : QWizardPage(parent)
    , m_ui(std::make_unique<Ui::WelcomePage>())
{
    m_ui->setupUi(this);
}

WelcomePage::~WelcomePage() = default;

} // namespace brisel
