#pragma once

#include "model/designtypes.h"

#include <QWizard>

namespace brisel {

class FlattenPage;
class NetsPage;

// The EM setup wizard over the host's current layout design: flatten chosen cells, choose and type the
// nets, inspect pins and components, choose the EM setup and frequency plan, create the output cells.
// It owns the design read from the host's setup file and shares it with its pages.
class EMSetupWizard : public QWizard
{
    Q_OBJECT

public:
    enum PageId { WelcomePageId, FlattenPageId, NetsPageId, PinsPageId, ComponentsPageId, EMModelPageId,
                  SummaryPageId };

    explicit EMSetupWizard(QWidget *parent = nullptr);
    ~EMSetupWizard() override;

    QString designName() const { return m_designName; }
    QString setupFile() const { return m_setupFile; }
    SharedDesignP design() const { return m_design; }

    // The first layout view of design, or none.
    static SharedViewP layoutView(const SharedDesignP &design);

    // Has the host write the design setup file and reads it, with a wait box meanwhile.
    void retrieveDesign();
    // Reads the setup file at path and hands the design to the nets page; a file that can't be read
    // leaves the design as it was.
    bool loadSetupFile(const QString &path);
    // The EM setup view chosen on the EM model page.
    QString selectedEmSetup() const;

    int nextId() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

public slots:
    void restart();
    void netNameChanged();
    void resetNets();
    void clearHighlighting();
    void clearSelecting();
    void showHelp();

private:
    // Re-reads the remembered setup file after the host changed the design, saying so when it fails.
    void reloadSetupFile();
    void reportUnreadable(const QString &path);
    // Gives the page's subtitle the lines it needs.
    void fitSubTitle();

    FlattenPage *flattenPage() const;
    NetsPage *netsPage() const;

    QString m_designName;
    QString m_setupFile;
    SharedDesignP m_design;
};

} // namespace brisel
