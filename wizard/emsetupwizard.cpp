/*
 * A wizard of seven pages registered under fixed ids, starting at the welcome page. restart reads
 * the current design name from the host and loads the flatten page's item definitions.
 * retrieveDesign asks the host to write a setup file, reads it into m_design, hands that design to
 * the nets page and removes the file; netNameChanged and resetNets later reload the same path.
 * nextId skips the flatten page when nothing needs flattening and the components page when the
 * layout view has no components. fitSubTitle grows the header so long subtitles fit, and runs on
 * show, resize and page change.
 */
#include "emsetupwizard.h"

#include "componentspage.h"
#include "emmodelpage.h"
#include "flattenpage.h"
#include "netspage.h"
#include "pinspage.h"
#include "summarypage.h"
#include "waitbox.h"
#include "welcomepage.h"

#include "host/hostcommands.h"
#include "model/cell.h"
#include "model/design.h"
#include "model/view.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>

namespace brisel {

namespace {

// The view type number that marks a layout view; layoutView answers the first view with it.
constexpr int layoutViewType = 1;

} // namespace

EMSetupWizard::EMSetupWizard(QWidget *parent)
    : QWizard(parent)
{
    setPage(WelcomePageId, new WelcomePage(this));
    setPage(FlattenPageId, new FlattenPage(this));
    setPage(NetsPageId, new NetsPage(this));
    setPage(PinsPageId, new PinsPage(this));
    setPage(ComponentsPageId, new ComponentsPage(this));
    setPage(EMModelPageId, new EMModelPage(this));
    setPage(SummaryPageId, new SummaryPage(this));
    setStartId(WelcomePageId);
    setOption(QWizard::HaveHelpButton, true);
    // With pages not independent, QWizard cleans up a page when the user goes back and initializes
    // it again when the page is re-entered.
    setOption(QWizard::IndependentPages, false);
    setSizeGripEnabled(true);
    setWizardStyle(QWizard::ModernStyle);
    connect(this, &QWizard::helpRequested, this, &EMSetupWizard::showHelp);
    connect(this, &QWizard::currentIdChanged, this, &EMSetupWizard::fitSubTitle);
    // The wizard is found under its parent by this name.
    setObjectName(QStringLiteral("brisel_setup"));
    resize(760, 680);
}

EMSetupWizard::~EMSetupWizard() = default;

SharedViewP EMSetupWizard::layoutView(const SharedDesignP &design)
{
    // Answers an empty pointer for a missing design, a missing cell or no layout view; nextId then
    // keeps the default order.
    if (!design || !design->cell)
        return {};
    for (const SharedViewP &view : std::as_const(design->cell->views)) {
        if (view->type == layoutViewType)
            return view;
    }
    return {};
}

void EMSetupWizard::retrieveDesign()
{
    // The box is created before the host call, so it is up while the host writes the file.
    QMessageBox *waitBox = createWaitBox(tr("Retrieving net information. Please wait..."), this);
    beginWait(waitBox);
    const QString path = Brisel_writeSetupFile(m_designName);
    bool read = false;
    // An empty path means the host wrote nothing; read stays false and the failure branch below
    // reports it.
    if (!path.isEmpty()) {
        read = loadSetupFile(path);
        // The file is removed only after a successful read, so an unreadable file stays on disk
        // and its path appears in the message.
        if (read)
            QFile::remove(path);
    }
    // The wait is over before a failure is shown: the box then waits for the user, not for the host.
    endWait(waitBox);
    delete waitBox;
    if (path.isEmpty()) {
        QMessageBox::critical(this, windowTitle(), tr("Couldn't write setup file for %1").arg(m_designName),
                              QMessageBox::Ok);
    } else if (!read) {
        reportUnreadable(path);
    }
}

bool EMSetupWizard::loadSetupFile(const QString &path)
{
    // The path is kept even when the read fails, so a later reload tries the same file.
    m_setupFile = path;
    bool ok = true;
    auto design = std::make_shared<Design>(path, &ok);
    // On failure m_design keeps the previously loaded design.
    if (!ok)
        return false;
    m_design = design;
    // Highlighting is cleared after each successful load, so the host shows no marks left over
    // from the previous design.
    Brisel_clearHighlighting(m_designName);
    if (m_design)
        netsPage()->setDesign(m_design);
    return true;
}

QString EMSetupWizard::selectedEmSetup() const
{
    const auto *emModel = qobject_cast<EMModelPage *>(page(EMModelPageId));
    return emModel ? emModel->selectedEmSetup() : QString();
}

int EMSetupWizard::nextId() const
{
    switch (currentId()) {
    case WelcomePageId:
        // From the welcome page, go straight to the nets page when nothing needs flattening.
        if (flattenPage()->nothingToFlatten())
            return NetsPageId;
        break;
    case PinsPageId:
        // From the pins page, go straight to the EM model page when the layout view has no
        // components; with no layout view the default order holds.
        if (const SharedViewP view = layoutView(m_design); view && view->components.isEmpty())
            return EMModelPageId;
        break;
    default:
        break;
    }
    // Otherwise QWizard takes the next higher registered id.
    return QWizard::nextId();
}

void EMSetupWizard::showEvent(QShowEvent *event)
{
    QWizard::showEvent(event);
    fitSubTitle();
}

void EMSetupWizard::resizeEvent(QResizeEvent *event)
{
    QWizard::resizeEvent(event);
    fitSubTitle();
}

void EMSetupWizard::restart()
{
    QWizard::restart();
    Brisel_getVerboseMode();
    // The name is read again at every restart, so the title and all later host calls use the
    // host's current design.
    m_designName = Brisel_getCurrentDesignName();
    setWindowTitle(m_designName);
    flattenPage()->loadItemDefs(m_designName);
}

void EMSetupWizard::netNameChanged()
{
    reloadSetupFile();
}

void EMSetupWizard::resetNets()
{
    // No is the default button, so pressing Enter does not reset the nets.
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Reset Nets"), tr("This will restore the original net names and types.\nDo you want to continue?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // The file is reloaded only when the host reports that the reset succeeded.
    if (Brisel_resetDesign(m_designName))
        reloadSetupFile();
}

void EMSetupWizard::clearHighlighting()
{
    Brisel_clearHighlighting(m_designName);
}

void EMSetupWizard::clearSelecting()
{
    Brisel_deselectAll(m_designName);
}

void EMSetupWizard::showHelp()
{
    host_post_help(QStringLiteral("ZI DE Ruzuzozi Setup"));
}

void EMSetupWizard::reloadSetupFile()
{
    if (!loadSetupFile(m_setupFile))
        reportUnreadable(m_setupFile);
}

void EMSetupWizard::reportUnreadable(const QString &path)
{
    QMessageBox::critical(this, windowTitle(), tr("Couldn't read flattened design setup file %1").arg(path),
                          QMessageBox::Ok);
}

void EMSetupWizard::fitSubTitle()
{
    // QWizard sizes its header for two lines of subtitle; the longer subtitles of these pages need three
    // at the usual widths, so the header grows by what the label lacks.
    const QWizardPage *page = currentPage();
    if (!page || page->subTitle().isEmpty())
        return;
    // The subtitle label is found by its word wrap, its visibility and its text, among all the
    // wizard's labels.
    const QList<QLabel *> labels = findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (!label->wordWrap() || !label->isVisible() || label->text() != page->subTitle())
            continue;
        QWidget *header = label->parentWidget();
        // For example, if heightForWidth asks for 60 pixels and the label is 40 high, the header
        // grows by 20 and is fixed at its new height.
        const int missing = label->heightForWidth(label->width()) - label->height();
        // The page itself is never resized, and a label that already fits leaves the header as it
        // is.
        if (header && header != page && missing > 0) {
            const int height = header->height() + missing;
            header->setMinimumHeight(height);
            header->setMaximumHeight(height);
        }
        // Only the first matching label is handled, whether or not it needed more room.
        return;
    }
}

FlattenPage *EMSetupWizard::flattenPage() const
{
    // The static_cast relies on the constructor having installed a FlattenPage under
    // FlattenPageId.
    return static_cast<FlattenPage *>(page(FlattenPageId));
}

NetsPage *EMSetupWizard::netsPage() const
{
    return static_cast<NetsPage *>(page(NetsPageId));
}

} // namespace brisel
