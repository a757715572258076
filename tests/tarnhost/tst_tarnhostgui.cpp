// The GUI scripting built-ins, driven through the language against small windows built here.

#include "tarnhost/gui/boxanswerer.h"
#include "tarnhost/gui/guibuiltins.h"
#include "tarnhost/runtime/tarnhostruntime.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

using tarnhost::BoxAnswerer;
using tarnhost::GuiBuiltins;
using tarnhost::Runtime;
using tarnhost::Value;

namespace {

// Column 1 edits with a whole-number field on top-level rows and a choice of "R", "L", "C" on child rows.
class ValueDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Child rows, whose parent index is valid, get a combo box limited to "R", "L" and "C".
    // Top-level rows get the default editor with an integer validator for 0 to 999. The editCell
    // rows rely on both. On row P1, "abc" is refused and the cell keeps "1". On row P1.a, "X" is
    // not a choice and the cell keeps "R".
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.parent().isValid()) {
            auto *combo = new QComboBox(parent);
            combo->addItems({QStringLiteral("R"), QStringLiteral("L"), QStringLiteral("C")});
            return combo;
        }
        auto *editor = qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(parent, option, index));
        // The validator is parented to the editor, so it is deleted together with the editor when
        // editing ends.
        editor->setValidator(new QIntValidator(0, 999, editor));
        return editor;
    }
    // The combo starts on the cell's current text, so committing it unchanged writes back the same
    // value. Any other editor is filled by the base class.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentText(index.data().toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    // The combo's current text is written as the cell's value. For the tree this goes through the
    // proxy into the source item.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            model->setData(index, combo->currentText());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }
};

// A list whose menu comes from its own contextMenuEvent(), as views that build menus per row do.
class NetList : public QListWidget
{
public:
    using QListWidget::QListWidget;
    QString chosen;

protected:
    // A new menu is built on every event, with one entry naming the row under the event's
    // position, or "all" over empty space. exec() runs its own loop and blocks the event handler
    // until an entry is picked or the menu is closed.
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        const QListWidgetItem *item = itemAt(event->pos());
        QMenu menu;
        menu.addAction(QStringLiteral("Highlight %1").arg(item ? item->text() : QStringLiteral("all")));
        const QAction *picked = menu.exec(event->globalPos());
        chosen = picked ? picked->text() : QStringLiteral("<none>");
    }
};

// Builds a one-column model with one top-level row per text, in order. The parent owns the model,
// so it is destroyed with the window that cleanup resets.
QStandardItemModel *listModel(const QStringList &texts, QObject *parent)
{
    auto *model = new QStandardItemModel(parent);
    for (const QString &text : texts)
        model->appendRow(new QStandardItem(text));
    return model;
}

// Collects the column-0 texts of the direct children of parent only, in row order. Passing T1's
// index gives the rows dropped onto T1. The default invalid index gives the top level.
QStringList columnTexts(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex())
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(parent); ++row)
        texts += model->index(row, 0, parent).data().toString();
    return texts;
}

} // namespace

// Every test function gets a freshly built main window from init(). cleanup() destroys it and
// checks that nothing was left open, queued or leaked.
class tst_TarnhostGui : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Each *_data slot declares columns and rows. QtTest then runs the slot of the same name once
    // per row, and that slot reads the row with QFETCH.
    void paths_data();
    void paths();
    void childrenAndExistence();
    void properties_data();
    void properties();
    void click_data();
    void click();
    void clickMenuEntry();
    void typeText_data();
    void typeText();
    void pressKey_data();
    void pressKey();
    void clearText();
    void chooseItem_data();
    void chooseItem();
    void rowsThroughProxy();
    void selectRows_data();
    void selectRows();
    void setChecked_data();
    void setChecked();
    void editCell_data();
    void editCell();
    void contextMenu_data();
    void contextMenu();
    void contextMenuOfAView_data();
    void contextMenuOfAView();
    void dragRows_data();
    void dragRows();
    void boxAnswers_data();
    void boxAnswers();
    void nestedBoxes();
    void boxAnswerScript();
    void unansweredBoxIsClosed();
    void blockingMenuIsClosed();
    void badAnswerIsReported_data();
    void badAnswerIsReported();
    void windowModalDialogIsNotABox();
    void grab();

private:
    // Runs script text through the shared runtime under the source name "test". Any error lines it
    // reports reach m_errors through the sink installed in init().
    Value eval(const QByteArray &text) { return Runtime::instance().evaluate(text, QStringLiteral("test")); }
    // The box answerer belongs to the GUI built-ins singleton. It is shared across all tests,
    // which is why init() empties it each time.
    BoxAnswerer *boxes() { return GuiBuiltins::instance().boxAnswerer(); }
    void build();
    QMenu *treeMenu(const QPoint &pos);

    // Lines the runtime reported through the error sink during the current test function. Most
    // checks expect zero lines or exactly one.
    QStringList m_errors;
    // The only owner of the main window. Every widget, menu, model and delegate built in build()
    // hangs beneath it, so resetting it destroys them all.
    std::unique_ptr<QMainWindow> m_window;
    QPushButton *m_okButton = nullptr;
    QCheckBox *m_checkBox = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QComboBox *m_combo = nullptr;
    QSpinBox *m_spin = nullptr;
    QAction *m_actionOpen = nullptr;
    QAction *m_actionLumped = nullptr;
    QMenu *m_fileMenu = nullptr;
    QStandardItemModel *m_treeModel = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    QTreeView *m_tree = nullptr;
    NetList *m_list = nullptr;
    QTabWidget *m_tabs = nullptr;
    QListView *m_dragSource = nullptr;
    QTreeView *m_dropTarget = nullptr;
    QString m_chosenEntry;   // what the tree's context menu's exec() answered
    QString m_rowUnderMenu;  // the row the context menu was asked for
    QStringList m_boxResults; // what the box buttons' slots got back
};

// Touches the built-ins singleton once before the first test and checks that its box answerer
// exists. Every test reaches it through boxes().
void tst_TarnhostGui::initTestCase()
{
    GuiBuiltins::instance();
    QVERIFY(boxes());
}

// The error sink is installed first, so errors raised while building are caught too. Queued
// answers and records from an earlier test are dropped. The grace time goes back to 3000, undoing
// tests that lower it through tarnhost_setBoxGraceTime. The window is built last.
void tst_TarnhostGui::init()
{
    m_errors.clear();
    // The sink captures this. cleanup() removes it so the runtime keeps no callback into a
    // finished test.
    Runtime::instance().setErrorSink([this](const QString &line) { m_errors += line; });
    boxes()->clearPending();
    boxes()->clearRecords();
    boxes()->setGraceTime(3000);
    m_chosenEntry.clear();
    m_rowUnderMenu.clear();
    m_boxResults.clear();
    build();
}

// The window is destroyed first, which also closes any dialog parented to it. Next, no queued box
// answer may be left unused. Deferred deletions are then flushed, so objects released with
// deleteLater are really gone. Finally no top-level widget may remain: a leaked menu, box or
// dialog fails the test here.
void tst_TarnhostGui::cleanup()
{
    m_window.reset();
    Runtime::instance().setErrorSink(nullptr);
    // An answer queued but never consumed means a box the test expected never came up.
    QCOMPARE(boxes()->pendingCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(QApplication::topLevelWidgets(), QWidgetList());
}

// Builds the fixture window. The object names set here are the path segments the scripts use, for
// example "testMain/central/nameEdit". The grid places the widgets on the central widget.
void tst_TarnhostGui::build()
{
    m_window = std::make_unique<QMainWindow>();
    QMainWindow *window = m_window.get();
    window->setObjectName(QStringLiteral("testMain"));
    window->setWindowTitle(QStringLiteral("Test window"));

    // The File menu holds actionOpen, the submenu addMenu holding actionLumped, and a disabled
    // action. paths shows actionLumped reachable both as testMain/fileMenu/actionLumped and with
    // addMenu spelled out.
    m_fileMenu = window->menuBar()->addMenu(QStringLiteral("&File"));
    m_fileMenu->setObjectName(QStringLiteral("fileMenu"));
    m_actionOpen = m_fileMenu->addAction(QStringLiteral("&Open"));
    m_actionOpen->setObjectName(QStringLiteral("actionOpen"));
    QMenu *addMenu = m_fileMenu->addMenu(QStringLiteral("Add"));
    addMenu->setObjectName(QStringLiteral("addMenu"));
    m_actionLumped = addMenu->addAction(QStringLiteral("Lumped R"));
    m_actionLumped->setObjectName(QStringLiteral("actionLumped"));
    auto *disabledAction = m_fileMenu->addAction(QStringLiteral("Disabled"));
    disabledAction->setObjectName(QStringLiteral("actionDisabled"));
    disabledAction->setEnabled(false);

    auto *central = new QWidget(window);
    central->setObjectName(QStringLiteral("central"));
    auto *layout = new QGridLayout(central);
    // Names a widget and puts it into the grid. The layout reparents it to the central widget, and
    // from there the window owns it.
    const auto add = [&](QWidget *widget, const char *name, int row, int column) {
        widget->setObjectName(QLatin1String(name));
        layout->addWidget(widget, row, column);
    };
    // The button's text carries a mnemonic, yet the path "testMain/Apply" finds it. Text matching
    // therefore ignores the ampersand.
    m_okButton = new QPushButton(QStringLiteral("&Apply"));
    add(m_okButton, "okButton", 0, 0);
    auto *disabledButton = new QPushButton(QStringLiteral("Disabled"));
    disabledButton->setEnabled(false);
    add(disabledButton, "disabledButton", 0, 1);
    m_checkBox = new QCheckBox(QStringLiteral("Show connected"));
    add(m_checkBox, "checkBox", 0, 2);
    // Two widgets of one name, so that a path needs an index.
    add(new QLabel(QStringLiteral("first")), "item", 1, 0);
    add(new QLabel(QStringLiteral("second")), "item", 1, 1);
    m_nameEdit = new QLineEdit;
    add(m_nameEdit, "nameEdit", 1, 2);
    // typeText and clearText must answer FALSE on this edit and leave its text "fixed".
    auto *readOnly = new QLineEdit(QStringLiteral("fixed"));
    readOnly->setReadOnly(true);
    add(readOnly, "readOnlyEdit", 2, 0);
    m_combo = new QComboBox;
    m_combo->addItems({QStringLiteral("Signal"), QStringLiteral("Power"), QStringLiteral("Ground")});
    add(m_combo, "typeCombo", 2, 1);
    // typeText appends to the current text of this editable combo: typing "/U1" after "All" gives
    // "All/U1".
    auto *editableCombo = new QComboBox;
    editableCombo->setEditable(true);
    editableCombo->addItems({QStringLiteral("All"), QStringLiteral("VDD")});
    add(editableCombo, "netCombo", 2, 2);
    // The range allows 42, the value typeText gets by typing "2" after the 4 it sets first.
    m_spin = new QSpinBox;
    m_spin->setRange(0, 1000);
    add(m_spin, "countSpin", 3, 0);

    auto *boxButton = new QPushButton(QStringLiteral("Ask"));
    add(boxButton, "boxButton", 3, 1);
    // QMessageBox::question runs a nested loop inside the clicked slot, so tarnhost_click returns
    // only after the box is answered or closed. The button code the box returned is recorded as a
    // number.
    connect(boxButton, &QPushButton::clicked, this, [this] {
        const auto answer = QMessageBox::question(m_window.get(), QStringLiteral("ZI/DE Ruzuzozi"),
                                                  QStringLiteral("Delete the analysis?"),
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        m_boxResults += QString::number(answer);
    });
    auto *warnButton = new QPushButton(QStringLiteral("Warn"));
    add(warnButton, "warnButton", 3, 2);
    // A warning box with only Ok. "warned" is recorded after the box returns, whichever way it
    // closed.
    connect(warnButton, &QPushButton::clicked, this, [this] {
        QMessageBox::warning(m_window.get(), QStringLiteral("Setup"), QStringLiteral("Nothing selected"));
        m_boxResults += QStringLiteral("warned");
    });
    auto *inputButton = new QPushButton(QStringLiteral("Name"));
    add(inputButton, "inputButton", 4, 0);
    // getText starts from "pdn001". A cancelled dialog is recorded as "<cancelled>", so an answer
    // that fails can be told apart from an accepted text.
    connect(inputButton, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QString name = QInputDialog::getText(m_window.get(), QStringLiteral("New analysis"),
                                                   QStringLiteral("Name:"), QLineEdit::Normal,
                                                   QStringLiteral("pdn001"), &ok);
        m_boxResults += ok ? name : QStringLiteral("<cancelled>");
    });
    auto *itemButton = new QPushButton(QStringLiteral("Kind"));
    add(itemButton, "itemButton", 4, 1);
    // A non-editable item dialog with two entries, starting on the first. An answer naming any
    // other entry is reported, and the dialog is recorded as cancelled.
    connect(itemButton, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QString kind = QInputDialog::getItem(m_window.get(), QStringLiteral("Termination"), QStringLiteral("Type:"),
                                                   {QStringLiteral("Short"), QStringLiteral("Lumped R")}, 0, false, &ok);
        m_boxResults += ok ? kind : QStringLiteral("<cancelled>");
    });
    auto *fileButton = new QPushButton(QStringLiteral("File"));
    add(fileButton, "fileButton", 4, 2);
    // DontUseNativeDialog keeps the file dialog a Qt widget in this process rather than the
    // platform's own. The dialog has a title but no label text, so its record reads "Save
    // state||Ok".
    connect(fileButton, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(m_window.get(), QStringLiteral("Save state"), QDir::tempPath(),
                                                          QString(), nullptr, QFileDialog::DontUseNativeDialog);
        m_boxResults += file.isEmpty() ? QStringLiteral("<cancelled>") : file;
    });
    auto *dialogButton = new QPushButton(QStringLiteral("Edit"));
    add(dialogButton, "dialogButton", 5, 0);
    // A dialog on the stack is run with exec(), so clicking Edit blocks until it ends. "result
    // text" is recorded: a rejected dialog with an empty field gives "0 ", and an accepted one
    // with 3e-9 typed in gives "1 3e-9".
    connect(dialogButton, &QPushButton::clicked, this, [this] {
        QDialog dialog(m_window.get());
        dialog.setObjectName(QStringLiteral("valueDlg"));
        dialog.setWindowTitle(QStringLiteral("Edit Value"));
        auto *edit = new QLineEdit(&dialog);
        edit->setObjectName(QStringLiteral("valueEdit"));
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        buttons->setObjectName(QStringLiteral("buttonBox"));
        auto *more = buttons->addButton(QStringLiteral("&Check..."), QDialogButtonBox::ActionRole);
        // The connection captures the dialog by reference. This holds because the dialog outlives
        // every click during exec(), and the button dies with it. The question opens inside the
        // dialog's loop, giving nested boxes.
        connect(more, &QPushButton::clicked, &dialog, [&dialog, this] {
            const auto answer = QMessageBox::question(&dialog, QStringLiteral("Check"), QStringLiteral("Value is fine?"));
            m_boxResults += QStringLiteral("check ") + QString::number(answer);
        });
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        auto *box = new QVBoxLayout(&dialog);
        box->addWidget(edit);
        box->addWidget(buttons);
        // exec() answers 1 for accept and 0 for reject. Those numbers start the recorded string.
        const int result = dialog.exec();
        m_boxResults += QStringLiteral("%1 %2").arg(result).arg(edit->text());
    });
    auto *modelessButton = new QPushButton(QStringLiteral("Edit later"));
    add(modelessButton, "modelessButton", 5, 1);
    // This dialog is shown with show() and no loop of its own. The click returns at once while the
    // dialog stays open. WA_DeleteOnClose deletes it when closed; otherwise it dies with its
    // parent window in cleanup().
    connect(modelessButton, &QPushButton::clicked, this, [this] {
        auto *dialog = new QDialog(m_window.get());
        dialog->setObjectName(QStringLiteral("pdnEditDlg"));
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
        connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        dialog->show();
    });

    // A push button with a menu pops the menu up inside the click, in a blocking loop.
    // blockingMenuIsClosed expects the answerer to close it after the grace time and report its
    // entries.
    auto *menuButton = new QPushButton(QStringLiteral("More"));
    auto *buttonMenu = new QMenu(menuButton);
    buttonMenu->addAction(QStringLiteral("Expand all"));
    buttonMenu->addAction(QStringLiteral("Collapse all"));
    menuButton->setMenu(buttonMenu);
    add(menuButton, "menuButton", 5, 2);

    // The "&Nets" tab keeps its ampersand in tabText, while chooseItem matches it as plain "Nets".
    m_tabs = new QTabWidget;
    m_tabs->addTab(new QWidget, QStringLiteral("&Nets"));
    m_tabs->addTab(new QWidget, QStringLiteral("Pins"));
    add(m_tabs, "tabs", 6, 0);
    m_list = new NetList;
    // "/U1D-" holds a slash, so a row text handed to tarnhost_contextMenu must not be split as a
    // path.
    m_list->addItems({QStringLiteral("VDD"), QStringLiteral("GND"), QStringLiteral("/U1D-")});
    add(m_list, "netList", 6, 1);

    // A tree of pins under their components, seen through a filter that hides "P10".
    m_treeModel = new QStandardItemModel(0, 2, window);
    m_treeModel->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    // Every row gets a name cell that can be checked but not edited, and a value cell that stays
    // editable by default. This is why editCell on column 0 answers FALSE and setChecked on column
    // 1 finds no box.
    const auto row = [](const QString &name, const QString &value) {
        auto *nameItem = new QStandardItem(name);
        nameItem->setEditable(false);
        nameItem->setCheckable(true);
        return QList<QStandardItem *>{nameItem, new QStandardItem(value)};
    };
    const QList<QStandardItem *> p1 = row(QStringLiteral("P1"), QStringLiteral("1"));
    p1.first()->appendRow(row(QStringLiteral("P1.a"), QStringLiteral("R")));
    p1.first()->appendRow(row(QStringLiteral("P1.b"), QStringLiteral("L")));
    m_treeModel->appendRow(p1);
    m_treeModel->appendRow(row(QStringLiteral("P10"), QStringLiteral("10")));
    const QList<QStandardItem *> p2 = row(QStringLiteral("P2"), QStringLiteral("2"));
    p2.first()->appendRow(row(QStringLiteral("P2.a"), QStringLiteral("C")));
    // P2 is made non-checkable after row() made it checkable, so setChecked on P2 answers FALSE.
    p2.first()->setCheckable(false);
    m_treeModel->appendRow(p2);
    m_proxy = new QSortFilterProxyModel(window);
    m_proxy->setSourceModel(m_treeModel);
    // The pattern accepts P1, P2 and any name continuing with a dot, such as "P1.a". For "P10",
    // the group matches "P1", the optional part cannot start at "0", and "$" fails, so the row is
    // hidden from the view.
    m_proxy->setFilterRegularExpression(QStringLiteral("^(P1|P2)(\\..*)?$"));
    m_tree = new QTreeView;
    m_tree->setModel(m_proxy);
    // Extended selection lets selectRows pick several rows. selectRows switches the mode per data
    // row.
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setItemDelegateForColumn(1, new ValueDelegate(m_tree));
    // With CustomContextMenu the view emits customContextMenuRequested with a position in viewport
    // coordinates. The handler maps it through the viewport for the same reason.
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The menu from treeMenu has no parent. The unique_ptr deletes it after exec(), otherwise
        // it would be left as a stray top-level widget that cleanup() rejects.
        std::unique_ptr<QMenu> menu(treeMenu(pos));
        QAction *chosen = menu->exec(m_tree->viewport()->mapToGlobal(pos));
        m_chosenEntry = chosen ? chosen->text() : QStringLiteral("<none>");
    });
    add(m_tree, "pinTree", 7, 0);

    // Drag and drop between two views over item models with their own mime data.
    m_dragSource = new QListView;
    // The source only drags and the target only drops. Both models are parented to the window and
    // are destroyed with it.
    m_dragSource->setModel(listModel({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, window));
    m_dragSource->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_dragSource->setDragDropMode(QAbstractItemView::DragOnly);
    add(m_dragSource, "dragSource", 7, 1);
    // A tree as the drop target can take rows as children of an existing row. dragRows expects
    // dropping B onto T1 to make B a child of T1.
    m_dropTarget = new QTreeView;
    m_dropTarget->setModel(listModel({QStringLiteral("T1"), QStringLiteral("T2")}, window));
    m_dropTarget->setDragDropMode(QAbstractItemView::DropOnly);
    add(m_dropTarget, "dropTarget", 7, 2);

    window->setCentralWidget(central);
    // This size is also seen through scripts: the "size" property reads "QSize(900, 700)", and
    // grab compares the saved picture's size with it.
    window->resize(900, 700);
    window->show();
    // Waiting until the window is exposed means the synthetic clicks and keys sent later reach a
    // widget on screen.
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

// Records the column-0 text of the row under pos and builds a menu owned by the caller. The menu
// has an entry with a mnemonic, a separator, an "Add" submenu, an entry whose text holds a slash,
// a disabled entry and a hidden entry. contextMenu checks each kind.
QMenu *tst_TarnhostGui::treeMenu(const QPoint &pos)
{
    // Over empty space indexAt gives an invalid index whose data converts to an empty string. A
    // row's value column is moved to column 0 so the name is recorded.
    m_rowUnderMenu = m_tree->indexAt(pos).siblingAtColumn(0).data().toString();
    auto *menu = new QMenu;
    menu->addAction(QStringLiteral("Edit &Value"));
    menu->addSeparator();
    QMenu *add = menu->addMenu(QStringLiteral("Add"));
    add->addAction(QStringLiteral("Lumped R"));
    add->addAction(QStringLiteral("Lumped C"));
    menu->addAction(QStringLiteral("Real/Imag"));
    menu->addAction(QStringLiteral("Disconnect"))->setEnabled(false);
    menu->addAction(QStringLiteral("Hidden"))->setVisible(false);
    return menu;
}

// Path rows. A segment matches by objectName, class name or button text, and "[n]" picks the n-th
// match counting from 0. The first segment is looked up among top-level windows. As
// "testMain/okButton" and "testMain/actionOpen" show, a later segment may match an object deeper
// than a direct child.
void tst_TarnhostGui::paths_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("found"); // the object's objectName, or its text when it has none
    QTest::addColumn<QString>("error");

    QTest::newRow("top-level window") << QByteArray("testMain") << "testMain" << QString();
    QTest::newRow("child widget") << QByteArray("testMain/okButton") << "okButton" << QString();
    QTest::newRow("action in a menu") << QByteArray("testMain/actionOpen") << "actionOpen" << QString();
    QTest::newRow("action in a submenu") << QByteArray("testMain/fileMenu/actionLumped") << "actionLumped" << QString();
    QTest::newRow("segment by segment") << QByteArray("testMain/central/nameEdit") << "nameEdit" << QString();
    // Two labels share the name "item"; [1] is the second, created later and placed in column 1.
    QTest::newRow("second of a name") << QByteArray("testMain/item[1]") << "item" << QString();
    QTest::newRow("class name") << QByteArray("testMain/QSpinBox") << "countSpin" << QString();
    // QComboBox[1] is the second combo box in creation order: typeCombo comes first, netCombo
    // second.
    QTest::newRow("class name, indexed") << QByteArray("testMain/QComboBox[1]") << "netCombo" << QString();
    QTest::newRow("button text") << QByteArray("testMain/Apply") << "okButton" << QString();
    QTest::newRow("window by class") << QByteArray("QMainWindow/okButton") << "okButton" << QString();
    QTest::newRow("unknown window") << QByteArray("noWindow/okButton") << QString()
                                    << "no widget \"noWindow/okButton\": no \"noWindow\" among the top-level windows";
    QTest::newRow("unknown child") << QByteArray("testMain/central/nothing") << QString()
                                   << "no widget \"testMain/central/nothing\": no \"nothing\" under \"testMain/central\"";
    // With two matches, the valid indexes are 0 and 1, and the message gives both the count and
    // the index asked for.
    QTest::newRow("index past the matches") << QByteArray("testMain/item[2]") << QString()
                                            << "2 \"item\" under \"testMain\", no [2]";
    QTest::newRow("empty segment") << QByteArray("testMain//okButton") << QString() << "bad segment \"\"";
    QTest::newRow("bad index") << QByteArray("testMain/item[x]") << QString() << "bad segment \"item[x]\"";
}

// Each path is resolved twice, through a read and through an existence check. On a bad path the
// read answers NULL and reports one error, while the existence check only answers FALSE.
void tst_TarnhostGui::paths()
{
    QFETCH(QByteArray, path);
    QFETCH(QString, found);
    QFETCH(QString, error);

    // The path is spliced into the script text between quotes, so the built-in receives it as a
    // string argument.
    const Value name = eval("tarnhost_property(\"" + path + "\", \"objectName\")");
    const Value exists = eval("tarnhost_widgetExists(\"" + path + "\")");
    if (error.isEmpty()) {
        QCOMPARE(name, Value::string(found));
        QCOMPARE(exists, Value::boolean(true));
        QCOMPARE(m_errors, QStringList());
    } else {
        QCOMPARE(name, Value());
        QCOMPARE(exists, Value::boolean(false)); // asking is not a fault
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors.first().contains(QLatin1String("tarnhost_property: ")), qPrintable(m_errors.first()));
        QVERIFY2(m_errors.first().contains(error), qPrintable(m_errors.first()));
    }
}

// An empty path lists the top-level windows. Any other path lists only direct children's names, so
// actionLumped, held by addMenu, is absent under fileMenu. An unknown path answers NULL with one
// reported error.
void tst_TarnhostGui::childrenAndExistence()
{
    const QList<Value> windows = eval("tarnhost_children(\"\")").toList();
    QVERIFY(windows.contains(Value::string("testMain")));
    const QList<Value> children = eval("tarnhost_children(\"testMain/fileMenu\")").toList();
    QVERIFY(children.contains(Value::string("actionOpen")));
    QVERIFY(children.contains(Value::string("addMenu")));
    QVERIFY(!children.contains(Value::string("actionLumped"))); // a grandchild
    QCOMPARE(eval("tarnhost_children(\"testMain/nothing\")"), Value());
    QCOMPARE(m_errors.size(), 1);
}

// Values are script literals: TRUE, FALSE, NULL, quoted text or list(...). A text such as "12"
// converts to an integer, while "many" is refused with FALSE and the spin keeps 0. Enums go by key
// name. A name the window does not declare, "note", is still stored and read back. Types with no
// literal form come back as text.
void tst_TarnhostGui::properties_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value");    // a literal, or empty to only read
    QTest::addColumn<QByteArray>("written");  // what setProperty answers
    QTest::addColumn<QByteArray>("read");     // the property afterwards, as a literal

    QTest::newRow("bool") << QByteArray("testMain/checkBox") << QByteArray("checked") << QByteArray("TRUE")
                          << QByteArray("TRUE") << QByteArray("TRUE");
    QTest::newRow("int") << QByteArray("testMain/countSpin") << QByteArray("value") << QByteArray("7")
                         << QByteArray("TRUE") << QByteArray("7");
    QTest::newRow("int from text") << QByteArray("testMain/countSpin") << QByteArray("value") << QByteArray("\"12\"")
                                   << QByteArray("TRUE") << QByteArray("12");
    QTest::newRow("int refuses a word") << QByteArray("testMain/countSpin") << QByteArray("value")
                                        << QByteArray("\"many\"") << QByteArray("FALSE") << QByteArray("0");
    QTest::newRow("string") << QByteArray("testMain/nameEdit") << QByteArray("text") << QByteArray("\"pdn 1\"")
                            << QByteArray("TRUE") << QByteArray("\"pdn 1\"");
    QTest::newRow("enum by key") << QByteArray("testMain/nameEdit") << QByteArray("focusPolicy")
                                 << QByteArray("\"ClickFocus\"") << QByteArray("TRUE") << QByteArray("\"ClickFocus\"");
    // "Secret" is not a key of the echo mode enum, so nothing changes and the edit reports its
    // default key "Normal".
    QTest::newRow("unknown enum key") << QByteArray("testMain/nameEdit") << QByteArray("echoMode")
                                      << QByteArray("\"Secret\"") << QByteArray("FALSE") << QByteArray("\"Normal\"");
    QTest::newRow("string list") << QByteArray("testMain") << QByteArray("note") << QByteArray("list(\"a\", \"b\")")
                                 << QByteArray("TRUE") << QByteArray("list(\"a\", \"b\")");
    QTest::newRow("action") << QByteArray("testMain/actionOpen") << QByteArray("enabled") << QByteArray("FALSE")
                            << QByteArray("TRUE") << QByteArray("FALSE");
    // A property without a setter is refused with FALSE, and the window stays not minimized.
    QTest::newRow("read-only property") << QByteArray("testMain") << QByteArray("minimized")
                                        << QByteArray("TRUE") << QByteArray("FALSE") << QByteArray("FALSE");
    QTest::newRow("other types as text") << QByteArray("testMain") << QByteArray("size") << QByteArray()
                                         << QByteArray() << QByteArray("\"QSize(900, 700)\"");
    QTest::newRow("missing is NULL") << QByteArray("testMain") << QByteArray("noSuchProperty") << QByteArray()
                                     << QByteArray() << QByteArray("NULL");
    QTest::newRow("UTF-8 text") << QByteArray("testMain/nameEdit") << QByteArray("text")
                                << QByteArray("\"\xce\xa9 load\"") << QByteArray("TRUE")
                                << QByteArray("\"\xce\xa9 load\"");
}

// A row with an empty value only reads. Otherwise the answer of tarnhost_setProperty is compared
// first, and then the value read back. No row may report an error, including the refused writes.
void tst_TarnhostGui::properties()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, read);

    if (!value.isEmpty()) {
        const Value answer = eval("tarnhost_setProperty(\"" + path + "\", \"" + name + "\", " + value + ")");
        QCOMPARE(answer.literal().toUtf8(), written);
    }
    const Value now = eval("tarnhost_property(\"" + path + "\", \"" + name + "\")");
    QCOMPARE(QString::fromLatin1(now.literal().toLatin1()), QString::fromLatin1(read));
    QCOMPARE(m_errors, QStringList());
    // The expected literal is stripped of its surrounding quotes and decoded as UTF-8. The edit's
    // own text must then match, not only the value read back through the built-in.
    if (path == "testMain/nameEdit" && name == "text")
        QCOMPARE(m_nameEdit->text(), QString::fromUtf8(QByteArray(read).mid(1).chopped(1)));
}

// A disabled button or action answers FALSE and emits nothing. Each enabled row touches exactly
// one of the three spied widgets.
void tst_TarnhostGui::click_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("clicks");   // clicked() of the apply button
    QTest::addColumn<bool>("checked"); // the check box afterwards
    QTest::addColumn<int>("triggers"); // triggered() of the open action

    QTest::newRow("button") << QByteArray("testMain/okButton") << true << 1 << false << 0;
    QTest::newRow("check box") << QByteArray("testMain/checkBox") << true << 0 << true << 0;
    QTest::newRow("action") << QByteArray("testMain/actionOpen") << true << 0 << false << 1;
    QTest::newRow("disabled button") << QByteArray("testMain/disabledButton") << false << 0 << false << 0;
    QTest::newRow("disabled action") << QByteArray("testMain/actionDisabled") << false << 0 << false << 0;
}

// All four spies run on every row, so a click on one widget is also checked to leave the other
// widgets untouched.
void tst_TarnhostGui::click()
{
    QFETCH(QByteArray, path);
    QFETCH(bool, answer);
    QFETCH(int, clicks);
    QFETCH(bool, checked);
    QFETCH(int, triggers);

    QSignalSpy pressed(m_okButton, &QAbstractButton::pressed);
    QSignalSpy clicked(m_okButton, &QAbstractButton::clicked);
    QSignalSpy toggled(m_checkBox, &QAbstractButton::toggled);
    QSignalSpy triggered(m_actionOpen, &QAction::triggered);
    QCOMPARE(eval("tarnhost_click(\"" + path + "\")"), Value::boolean(answer));
    QCOMPARE(pressed.size(), clicks); // pressed as well as clicked: a press and a release
    QCOMPARE(clicked.size(), clicks);
    QCOMPARE(m_checkBox->isChecked(), checked);
    // A check box starts unchecked in a fresh window, so one toggle is expected exactly when it
    // ends checked.
    QCOMPARE(toggled.size(), checked ? 1 : 0);
    QCOMPARE(triggered.size(), triggers);
    QCOMPARE(m_errors, QStringList());
}

// Clicking an entry by its full path triggers the action once. The File menu, an ancestor of
// addMenu, emits triggered as well. A missing path answers NULL with one error.
void tst_TarnhostGui::clickMenuEntry()
{
    QSignalSpy menuTriggered(m_fileMenu, &QMenu::triggered);
    QSignalSpy triggered(m_actionLumped, &QAction::triggered);
    QCOMPARE(eval("tarnhost_click(\"testMain/fileMenu/addMenu/actionLumped\")"), Value::boolean(true));
    QCOMPARE(triggered.size(), 1);
    QCOMPARE(menuTriggered.size(), 1); // the menus that hold the entry report it too
    QCOMPARE(eval("tarnhost_click(\"testMain/central/nothing\")"), Value());
    QCOMPARE(m_errors.size(), 1);
}

// Typed text is added to what the widget already holds. The combo starts at "All" and the spin at
// 4, so "/U1" gives "All/U1" and "2" gives "42". A read-only edit answers FALSE and keeps "fixed".
void tst_TarnhostGui::typeText_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("result"); // the widget's text afterwards

    QTest::newRow("line edit") << QByteArray("testMain/nameEdit") << QByteArray("P1*") << true << "P1*";
    QTest::newRow("capitals and signs") << QByteArray("testMain/nameEdit") << QByteArray("Net-(C2-Pad1)/x") << true
                                        << "Net-(C2-Pad1)/x";
    QTest::newRow("UTF-8") << QByteArray("testMain/nameEdit") << QByteArray("\xce\xa9") << true
                           << QString::fromUtf8("\xce\xa9");
    QTest::newRow("editable combo") << QByteArray("testMain/netCombo") << QByteArray("/U1") << true << "All/U1";
    QTest::newRow("spin box") << QByteArray("testMain/countSpin") << QByteArray("2") << true << "42";
    QTest::newRow("read-only") << QByteArray("testMain/readOnlyEdit") << QByteArray("x") << false << "fixed";
}

void tst_TarnhostGui::typeText()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, text);
    QFETCH(bool, answer);
    QFETCH(QString, result);

    // The spin starts at 4 so that typing "2" gives the two-digit 42.
    m_spin->setValue(4);
    QSignalSpy edited(m_nameEdit, &QLineEdit::textEdited);
    QCOMPARE(eval("tarnhost_typeText(\"" + path + "\", \"" + text + "\")"), Value::boolean(answer));
    QCOMPARE(m_errors, QStringList());
    // Shift let go after the capitals: a held modifier would turn a later selection into a range.
    QCOMPARE(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
    // The widget is found by the last segment of its path, which is its objectName in every row.
    auto *widget = m_window->findChild<QWidget *>(QString::fromLatin1(path.mid(path.lastIndexOf('/') + 1)));
    QVERIFY(widget);
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        QCOMPARE(combo->currentText(), result);
    else if (auto *spin = qobject_cast<QSpinBox *>(widget))
        QCOMPARE(spin->text(), result);
    else
        QCOMPARE(widget->property("text").toString(), result);
    // toUcs4 counts code points, so the row with a single non-ASCII character, two bytes in UTF-8,
    // expects one edit.
    if (widget == m_nameEdit) {
        // One textEdited per key, each with the text so far.
        QCOMPARE(edited.size(), result.toUcs4().size());
        QCOMPARE(edited.last().at(0).toString(), result);
    }
}

// The effect column names which check runs after the key. Before each row the edit holds "abcd",
// the spin 5, and actionOpen has the shortcut Ctrl+O. Down moves the combo from Signal to Power,
// and Up raises the spin from 5 to 6.
void tst_TarnhostGui::pressKey_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("effect");

    QTest::newRow("Backspace") << QByteArray("testMain/nameEdit") << QByteArray("Backspace") << "text abc";
    QTest::newRow("Return") << QByteArray("testMain/nameEdit") << QByteArray("Return") << "returnPressed";
    QTest::newRow("Down in a combo box") << QByteArray("testMain/typeCombo") << QByteArray("Down") << "combo Power";
    QTest::newRow("Up in a spin box") << QByteArray("testMain/countSpin") << QByteArray("Up") << "spin 6";
    QTest::newRow("Ctrl+A then Delete") << QByteArray("testMain/nameEdit") << QByteArray("Ctrl+A") << "selected abcd";
    // Ctrl+O is sent to the button, not to the action. The shortcut still fires because it belongs
    // to the window the button is in.
    QTest::newRow("shortcut of the window") << QByteArray("testMain/okButton") << QByteArray("Ctrl+O")
                                            << "triggered";
    // An unknown key name answers NULL and reports the name, rather than sending nothing and
    // answering TRUE.
    QTest::newRow("unknown key") << QByteArray("testMain/nameEdit") << QByteArray("Hyper") << "error";
}

// Sets known starting values, then presses the key and checks that no modifier is left held
// afterwards. The error row returns early, after checking the single error line.
void tst_TarnhostGui::pressKey()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, key);
    QFETCH(QString, effect);

    m_nameEdit->setText(QStringLiteral("abcd"));
    m_spin->setValue(5);
    // The shortcut is set here, so only pressKey gives actionOpen a key combination.
    m_actionOpen->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    QSignalSpy returnPressed(m_nameEdit, &QLineEdit::returnPressed);
    QSignalSpy triggered(m_actionOpen, &QAction::triggered);
    const Value answer = eval("tarnhost_pressKey(\"" + path + "\", \"" + key + "\")");
    if (effect == QLatin1String("error")) {
        QCOMPARE(answer, Value());
        QCOMPARE(m_errors.size(), 1);
        QVERIFY(m_errors.first().contains(QLatin1String("unknown key \"Hyper\"")));
        return;
    }
    QCOMPARE(answer, Value::boolean(true));
    QCOMPARE(m_errors, QStringList());
    QCOMPARE(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
    if (effect == QLatin1String("text abc"))
        QCOMPARE(m_nameEdit->text(), QStringLiteral("abc"));
    else if (effect == QLatin1String("returnPressed"))
        QCOMPARE(returnPressed.size(), 1);
    else if (effect == QLatin1String("combo Power"))
        QCOMPARE(m_combo->currentText(), QStringLiteral("Power"));
    else if (effect == QLatin1String("spin 6"))
        QCOMPARE(m_spin->value(), 6);
    else if (effect == QLatin1String("selected abcd"))
        QCOMPARE(m_nameEdit->selectedText(), QStringLiteral("abcd"));
    else if (effect == QLatin1String("triggered"))
        QCOMPARE(triggered.size(), 1);
    else
        QFAIL("unknown effect");
}

// A cleared edit emits one textEdited with an empty string, not one per character removed. A
// read-only edit answers FALSE and keeps its text.
void tst_TarnhostGui::clearText()
{
    m_nameEdit->setText(QStringLiteral("P1*"));
    QSignalSpy edited(m_nameEdit, &QLineEdit::textEdited);
    QCOMPARE(eval("tarnhost_clearText(\"testMain/nameEdit\")"), Value::boolean(true));
    QCOMPARE(m_nameEdit->text(), QString());
    QCOMPARE(edited.size(), 1); // as a person's select-all and delete: one edit to ""
    QCOMPARE(edited.first().at(0).toString(), QString());
    QCOMPARE(eval("tarnhost_clearText(\"testMain/readOnlyEdit\")"), Value::boolean(false));
    QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("readOnlyEdit"))->text(), QStringLiteral("fixed"));
}

// The current column is the expected text after choosing. For the combo row with no such entry, it
// is the first entry "Signal", left unchanged.
void tst_TarnhostGui::chooseItem_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("current");

    QTest::newRow("combo box") << QByteArray("testMain/typeCombo") << QByteArray("Ground") << QByteArray("TRUE")
                               << "Ground";
    QTest::newRow("combo box, no such entry") << QByteArray("testMain/typeCombo") << QByteArray("Gnd")
                                              << QByteArray("FALSE") << "Signal";
    QTest::newRow("list widget") << QByteArray("testMain/netList") << QByteArray("/U1D-") << QByteArray("TRUE")
                                 << "/U1D-";
    QTest::newRow("tab by title") << QByteArray("testMain/tabs") << QByteArray("Pins") << QByteArray("TRUE") << "Pins";
    QTest::newRow("tab title without mnemonic") << QByteArray("testMain/tabs") << QByteArray("Nets")
                                                << QByteArray("TRUE") << "&Nets";
    // A button is not a list of entries. The call answers NULL and reports one error.
    QTest::newRow("not a list") << QByteArray("testMain/okButton") << QByteArray("x") << QByteArray("NULL")
                                << QString();
}

// The literal answer is compared first. NULL rows stop after their single error. Each other kind
// of widget then has its own check of the chosen entry.
void tst_TarnhostGui::chooseItem()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, answer);
    QFETCH(QString, current);

    // The tab is moved away from the expected one so that choosing must change it. For "Pins" it
    // starts on tab 0. For "Nets", expected as "&Nets", it starts on tab 1.
    m_tabs->setCurrentIndex(current == QLatin1String("Pins") ? 0 : 1);
    QSignalSpy activated(m_combo, &QComboBox::textActivated);
    QSignalSpy itemClicked(m_list, &QListWidget::itemClicked);
    QCOMPARE(eval("tarnhost_chooseItem(\"" + path + "\", \"" + entry + "\")").literal().toLatin1(), answer);
    if (answer == "NULL") {
        QCOMPARE(m_errors.size(), 1);
        return;
    }
    QCOMPARE(m_errors, QStringList());
    if (path.endsWith("typeCombo")) {
        QCOMPARE(m_combo->currentText(), current);
        // A person's choice: activated() as well as the change.
        QCOMPARE(activated.size(), answer == "TRUE" ? 1 : 0);
    } else if (path.endsWith("netList")) {
        // Choosing in a list widget makes the item current and emits itemClicked once, as a mouse
        // click would.
        QCOMPARE(m_list->currentItem()->text(), current);
        QCOMPARE(itemClicked.size(), 1);
    } else {
        QCOMPARE(m_tabs->tabText(m_tabs->currentIndex()), current);
    }
}

// Each row becomes list(depth, texts of each column). A combo's entries are depth 0 with one text
// each. A button has no rows, so it answers NULL with one error.
void tst_TarnhostGui::rowsThroughProxy()
{
    // Depth first, collapsed children included, "P10" filtered out by the proxy.
    const Value rows = eval("tarnhost_rows(\"testMain/pinTree\")");
    const QByteArray expected = "list(list(0, \"P1\", \"1\"), list(1, \"P1.a\", \"R\"), list(1, \"P1.b\", \"L\"), "
                                "list(0, \"P2\", \"2\"), list(1, \"P2.a\", \"C\"))";
    QCOMPARE(rows.literal().toLatin1(), expected);
    QCOMPARE(eval("tarnhost_rows(\"testMain/typeCombo\")").literal().toLatin1(),
             QByteArray("list(list(0, \"Signal\"), list(0, \"Power\"), list(0, \"Ground\"))"));
    QCOMPARE(eval("tarnhost_rows(\"testMain/okButton\")"), Value());
    QCOMPARE(m_errors.size(), 1);
}

// The second argument is one text or a list of texts matched in column 0, or in the column given
// as an optional third argument. The answer is the number of rows selected. The selected texts are
// sorted before comparing, and current is the row that is current afterwards.
void tst_TarnhostGui::selectRows_data()
{
    QTest::addColumn<QByteArray>("arguments");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("selected"); // column-0 texts of the selected rows
    QTest::addColumn<QString>("current");

    const int extended = QAbstractItemView::ExtendedSelection;
    QTest::newRow("levels mixed") << QByteArray("list(\"P2\", \"P1.b\")") << extended << 2
                                  << QStringList{"P1.b", "P2"} << "P1.b";
    QTest::newRow("one text") << QByteArray("\"P2.a\"") << extended << 1 << QStringList{"P2.a"} << "P2.a";
    // P10 is filtered out by the proxy, so nothing is selected and P1 stays current.
    QTest::newRow("hidden by the proxy") << QByteArray("list(\"P10\")") << extended << 0 << QStringList() << "P1";
    QTest::newRow("by another column") << QByteArray("list(\"R\", \"C\"), 1") << extended << 2
                                       << QStringList{"P1.a", "P2.a"} << "P1.a";
    // In single-selection mode only P1 is selected, and the answer counts one row, not two.
    QTest::newRow("single selection") << QByteArray("list(\"P1\", \"P2\")") << int(QAbstractItemView::SingleSelection)
                                      << 1 << QStringList{"P1"} << "P1";
    // An empty list selects nothing. It also removes P1's prior selection while P1 stays current.
    QTest::newRow("empty list clears") << QByteArray("list()") << extended << 0 << QStringList() << "P1";
}

// P1 is made current, and with it selected, before every row. The counts then show whether a call
// replaces the existing selection or adds to it.
void tst_TarnhostGui::selectRows()
{
    QFETCH(QByteArray, arguments);
    QFETCH(int, mode);
    QFETCH(int, count);
    QFETCH(QStringList, selected);
    QFETCH(QString, current);

    m_tree->setSelectionMode(QAbstractItemView::SelectionMode(mode));
    m_tree->setCurrentIndex(m_proxy->index(0, 0)); // "P1" selected and current before
    QCOMPARE(eval("tarnhost_selectRows(\"testMain/pinTree\", " + arguments + ")"), Value::integer(count));
    QCOMPARE(m_errors, QStringList());
    QStringList texts;
    const QModelIndexList rows = m_tree->selectionModel()->selectedRows();
    for (const QModelIndex &row : rows)
        texts += row.data().toString();
    texts.sort();
    QCOMPARE(texts, selected);
    // Whole rows: both columns of each.
    QCOMPARE(m_tree->selectionModel()->selectedIndexes().size(), selected.size() * 2);
    QCOMPARE(m_tree->currentIndex().siblingAtColumn(0).data().toString(), current);
}

// A state is given as TRUE, a key name or a number; 2 is Qt::Checked. A -1 in the state column
// means no item may change. NULL rows are errors: an unknown column, row or state. FALSE rows are
// cells without a check box.
void tst_TarnhostGui::setChecked_data()
{
    QTest::addColumn<QByteArray>("arguments");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("state");

    QTest::newRow("check") << QByteArray("\"P1.a\", TRUE") << QByteArray("TRUE") << "P1.a" << int(Qt::Checked);
    QTest::newRow("by name") << QByteArray("\"P1\", \"PartiallyChecked\"") << QByteArray("TRUE") << "P1"
                             << int(Qt::PartiallyChecked);
    QTest::newRow("by number") << QByteArray("\"P1\", 2") << QByteArray("TRUE") << "P1" << int(Qt::Checked);
    QTest::newRow("not checkable") << QByteArray("\"P2\", TRUE") << QByteArray("FALSE") << "P2" << -1;
    QTest::newRow("box in column 1") << QByteArray("\"P1.b\", TRUE, 1") << QByteArray("FALSE") << "P1.b" << -1;
    QTest::newRow("no such column") << QByteArray("\"P1.b\", TRUE, 2") << QByteArray("NULL") << QString() << -1;
    QTest::newRow("no such row") << QByteArray("\"P7\", TRUE") << QByteArray("NULL") << QString() << -1;
    QTest::newRow("bad state") << QByteArray("\"P1\", \"on\"") << QByteArray("NULL") << QString() << -1;
}

// The spy watches the source model. A refused or failed call must emit no dataChanged, and a
// successful one must leave exactly one item with the expected state.
void tst_TarnhostGui::setChecked()
{
    QFETCH(QByteArray, arguments);
    QFETCH(QByteArray, answer);
    QFETCH(QString, row);
    QFETCH(int, state);

    QSignalSpy changed(m_treeModel, &QAbstractItemModel::dataChanged);
    QCOMPARE(eval("tarnhost_setChecked(\"testMain/pinTree\", " + arguments + ")").literal().toLatin1(), answer);
    QCOMPARE(m_errors.size(), answer == "NULL" ? 1 : 0);
    if (state < 0) {
        QCOMPARE(changed.size(), 0);
        return;
    }
    // The lookup is recursive on the source model, so it also finds children. Every name in the
    // tree is unique, so one item is expected.
    const QList<QStandardItem *> items = m_treeModel->findItems(row, Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(items.size(), 1);
    QCOMPARE(int(items.first()->checkState()), state);
}

// A row is named by its column-0 text, and the text is entered through the cell's own editor. Both
// kinds of refusal answer FALSE and leave the old value. A column past the model's two answers
// NULL.
void tst_TarnhostGui::editCell_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("value"); // the cell's text afterwards

    QTest::newRow("line edit") << QByteArray("P1") << 1 << QByteArray("42") << QByteArray("TRUE") << "42";
    QTest::newRow("refused by the validator") << QByteArray("P1") << 1 << QByteArray("abc") << QByteArray("FALSE")
                                              << "1";
    QTest::newRow("combo box editor") << QByteArray("P1.a") << 1 << QByteArray("C") << QByteArray("TRUE") << "C";
    QTest::newRow("not among the choices") << QByteArray("P1.a") << 1 << QByteArray("X") << QByteArray("FALSE")
                                           << "R";
    QTest::newRow("not editable") << QByteArray("P1") << 0 << QByteArray("Q") << QByteArray("FALSE") << "P1";
    QTest::newRow("no such column") << QByteArray("P1") << 5 << QByteArray("Q") << QByteArray("NULL") << QString();
}

// The cell is looked up through the proxy, as the view sees it, searching children too. An empty
// value column means an error row with nothing further to check.
void tst_TarnhostGui::editCell()
{
    QFETCH(QByteArray, row);
    QFETCH(int, column);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, answer);
    QFETCH(QString, value);

    const QByteArray call = "tarnhost_editCell(\"testMain/pinTree\", \"" + row + "\", " + QByteArray::number(column)
            + ", \"" + text + "\")";
    QCOMPARE(eval(call).literal().toLatin1(), answer);
    QCOMPARE(m_errors.size(), answer == "NULL" ? 1 : 0);
    if (value.isEmpty())
        return;
    const QModelIndexList found = m_proxy->match(m_proxy->index(0, 0), Qt::DisplayRole, QString::fromLatin1(row), 1,
                                                 Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().siblingAtColumn(column).data().toString(), value);
    // After the edit no widget may remain on the cell, whether the value was committed or refused.
    QCOMPARE(m_tree->indexWidget(found.first().siblingAtColumn(column)), nullptr); // the editor is closed
}

// An entry path separates submenu levels with "/", but an entry whose whole text holds a slash is
// still found. Mnemonics are ignored when matching. An empty entry only reads the menu and closes
// it. An empty row opens the menu at the widget's centre.
void tst_TarnhostGui::contextMenu_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("chosen"); // what exec() answered
    QTest::addColumn<QString>("error");  // a line reported, or empty

    QTest::newRow("entry") << QByteArray("P2") << QByteArray("Edit Value") << "Edit &Value" << QString();
    QTest::newRow("submenu entry") << QByteArray("P1.b") << QByteArray("Add/Lumped R") << "Lumped R" << QString();
    QTest::newRow("entry holding a slash") << QByteArray("P1") << QByteArray("Real/Imag") << "Real/Imag" << QString();
    QTest::newRow("only look") << QByteArray("P1") << QByteArray("") << "<none>" << QString();
    QTest::newRow("disabled entry") << QByteArray("P1") << QByteArray("Disconnect") << "<none>"
                                    << "the entry \"Disconnect\" is disabled";
    QTest::newRow("missing entry") << QByteArray("P1") << QByteArray("Add/Lumped L") << "<none>"
                                   << "no entry \"Add/Lumped L\" in the menu";
    QTest::newRow("widget's centre") << QByteArray("") << QByteArray("Add/Lumped C") << "Lumped C" << QString();
}

// expandAll makes child rows such as P1.b visible, so they have a position to open the menu at.
// Every row returns the same top-level entries, whatever was chosen.
void tst_TarnhostGui::contextMenu()
{
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, entry);
    QFETCH(QString, chosen);
    QFETCH(QString, error);

    m_tree->expandAll();
    const Value entries = eval("tarnhost_contextMenu(\"testMain/pinTree\", \"" + row + "\", \"" + entry + "\")");
    // The top menu as a person reads it: separators as "|", hidden entries left out.
    QCOMPARE(entries.literal().toLatin1(),
             QByteArray("list(\"Edit Value\", \"|\", \"Add\", \"Real/Imag\", \"Disconnect\")"));
    QCOMPARE(m_chosenEntry, chosen);
    // When the menu opens at the centre, any row may lie under it, so the recorded row is checked
    // only for named rows.
    if (!row.isEmpty())
        QCOMPARE(m_rowUnderMenu, QString::fromLatin1(row));
    if (error.isEmpty()) {
        QCOMPARE(m_errors, QStringList());
    } else {
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors.first().contains(error), qPrintable(m_errors.first()));
    }
    // No popup may stay open, whether an entry was chosen, missing or disabled.
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
}

void tst_TarnhostGui::contextMenuOfAView_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("entry");

    QTest::newRow("over a row") << QByteArray("GND") << "Highlight GND";
    QTest::newRow("over a row holding a slash") << QByteArray("/U1D-") << "Highlight /U1D-";
}

// This list builds its menu inside contextMenuEvent rather than through the
// customContextMenuRequested signal. The call must still open the menu over the named row and pick
// the one entry, which is also its only returned entry.
void tst_TarnhostGui::contextMenuOfAView()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, entry);

    const QByteArray call = "tarnhost_contextMenu(\"testMain/netList\", \"" + row + "\", \"" + entry.toUtf8() + "\")";
    QCOMPARE(eval(call), Value::list({Value::bytes(entry.toUtf8())}));
    QCOMPARE(m_list->chosen, entry);
    QCOMPARE(m_errors, QStringList());
}

// Rows of the source are named by text. An empty target drops into empty space and appends at the
// end of the top level, while a row name makes the rows its children. Copying keeps the source as
// A, B, C, and moving removes the dragged rows. A NULL answer leaves both models as they were.
void tst_TarnhostGui::dragRows_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<bool>("move");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("targetRows");
    QTest::addColumn<QStringList>("childrenOfT1");
    QTest::addColumn<QStringList>("sourceRows");

    const QStringList abc{"A", "B", "C"};
    QTest::newRow("empty space") << QByteArray("list(\"A\", \"C\")") << QByteArray("") << false << QByteArray("TRUE")
                                 << QStringList{"T1", "T2", "A", "C"} << QStringList() << abc;
    QTest::newRow("onto a row") << QByteArray("list(\"B\")") << QByteArray("T1") << false << QByteArray("TRUE")
                                << QStringList{"T1", "T2"} << QStringList{"B"} << abc;
    QTest::newRow("moving takes the rows") << QByteArray("list(\"A\")") << QByteArray("") << true << QByteArray("TRUE")
                                           << QStringList{"T1", "T2", "A"} << QStringList() << QStringList{"B", "C"};
    QTest::newRow("no such source row") << QByteArray("list(\"Z\")") << QByteArray("") << false << QByteArray("NULL")
                                        << QStringList{"T1", "T2"} << QStringList() << abc;
    QTest::newRow("no such target row") << QByteArray("list(\"A\")") << QByteArray("T9") << false
                                        << QByteArray("NULL") << QStringList{"T1", "T2"} << QStringList() << abc;
}

// For the moving row, both views default to MoveAction. Otherwise the default drop action is left
// as the views have it. The target's first row is T1 in every row, so index(0, 0) names it.
void tst_TarnhostGui::dragRows()
{
    QFETCH(QByteArray, rows);
    QFETCH(QByteArray, target);
    QFETCH(bool, move);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, targetRows);
    QFETCH(QStringList, childrenOfT1);
    QFETCH(QStringList, sourceRows);

    if (move) {
        m_dragSource->setDefaultDropAction(Qt::MoveAction);
        m_dropTarget->setDefaultDropAction(Qt::MoveAction);
    }
    const QByteArray call = "tarnhost_dragRows(\"testMain/dragSource\", " + rows + ", \"testMain/dropTarget\", \""
            + target + "\")";
    QCOMPARE(eval(call).literal().toLatin1(), answer);
    QCOMPARE(m_errors.size(), answer == "NULL" ? 1 : 0);
    const QAbstractItemModel *model = m_dropTarget->model();
    QCOMPARE(columnTexts(model), targetRows);
    QCOMPARE(columnTexts(model, model->index(0, 0)), childrenOfT1);
    QCOMPARE(columnTexts(m_dragSource->model()), sourceRows);
}

// An answer is a button name, or list(button, text) for dialogs that take a text or an entry. The
// record is title, text and button joined by "|". The file dialog has no label text, so its middle
// field is empty.
void tst_TarnhostGui::boxAnswers_data()
{
    QTest::addColumn<QByteArray>("button"); // the queued answer, a literal
    QTest::addColumn<QByteArray>("path");   // the button that opens the box
    QTest::addColumn<QString>("result");    // what the slot got back
    QTest::addColumn<QString>("record");    // title|text|button as answeredBoxes() has it

    const QString question = QStringLiteral("ZI/DE Ruzuzozi|Delete the analysis?|");
    QTest::newRow("standard name") << QByteArray("\"Yes\"") << QByteArray("boxButton")
                                   << QString::number(QMessageBox::Yes) << question + "Yes";
    QTest::newRow("another standard name") << QByteArray("\"Cancel\"") << QByteArray("boxButton")
                                           << QString::number(QMessageBox::Cancel) << question + "Cancel";
    QTest::newRow("button text") << QByteArray("\"No\"") << QByteArray("boxButton") << QString::number(QMessageBox::No)
                                 << question + "No";
    QTest::newRow("ok of a warning") << QByteArray("\"Ok\"") << QByteArray("warnButton") << "warned"
                                     << "Setup|Nothing selected|Ok";
    QTest::newRow("text into an input dialog") << QByteArray("list(\"Ok\", \"pdn007\")") << QByteArray("inputButton")
                                               << "pdn007" << "New analysis|Name:|Ok";
    QTest::newRow("input dialog cancelled") << QByteArray("\"Cancel\"") << QByteArray("inputButton") << "<cancelled>"
                                            << "New analysis|Name:|Cancel";
    QTest::newRow("entry of an item dialog") << QByteArray("list(\"Ok\", \"Lumped R\")") << QByteArray("itemButton")
                                             << "Lumped R" << "Termination|Type:|Ok";
    // The file sits in the temporary directory. boxAnswers removes it before and after, so no file
    // from an earlier row is left at that path.
    const QString file = QDir::tempPath() + QStringLiteral("/tarnhost_state.xml");
    QTest::newRow("file dialog") << QByteArray("list(\"Ok\", \"") + file.toUtf8() + "\")" << QByteArray("fileButton")
                                 << file << "Save state||Ok";
}

// Each row queues one answer, clicks the button that opens the box, and checks four things: the
// queue is drained, the slot saw the expected result, one record was kept, and clearing empties
// the records.
void tst_TarnhostGui::boxAnswers()
{
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, path);
    QFETCH(QString, result);
    QFETCH(QString, record);

    QFile::remove(QDir::tempPath() + QStringLiteral("/tarnhost_state.xml"));
    // tarnhost_answerNextBox answers with the queue's length after adding, which is 1 here.
    QCOMPARE(eval("tarnhost_answerNextBox(" + button + ")"), Value::integer(1));
    // The click returns only once the box, run by the clicked slot, has been answered.
    QCOMPARE(eval("tarnhost_click(\"testMain/" + path + "\")"), Value::boolean(true));
    QCOMPARE(eval("tarnhost_pendingAnswers()"), Value::integer(0));
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    QCOMPARE(m_boxResults, QStringList{result});
    const QList<Value> answered = eval("tarnhost_answeredBoxes()").toList();
    QCOMPARE(answered.size(), 1);
    QStringList fields;
    // Each record is a list of fields decoded from UTF-8 and then joined by "|" to match the
    // expected text.
    for (const Value &field : answered.first().toList())
        fields += QString::fromUtf8(field.toBytes());
    QCOMPARE(fields.join(u'|'), record);
    eval("tarnhost_clearAnsweredBoxes()");
    QCOMPARE(eval("tarnhost_answeredBoxes()"), Value::list());
    QCOMPARE(m_errors, QStringList());
    QFile::remove(QDir::tempPath() + QStringLiteral("/tarnhost_state.xml"));
}

void tst_TarnhostGui::nestedBoxes()
{
    // The dialog's "Check..." opens a question from inside the dialog's loop; the queue answers the
    // dialog, the question, then the dialog again, in the order they come up.
    eval("tarnhost_answerNextBox(\"Check...\"); tarnhost_answerNextBox(\"Yes\"); tarnhost_answerNextBox(\"Cancel\");");
    QCOMPARE(eval("tarnhost_click(\"testMain/dialogButton\")"), Value::boolean(true));
    // The question answered Yes is recorded first. The dialog, then cancelled, records "0 ":
    // result 0 and an empty field.
    QCOMPARE(m_boxResults, (QStringList{QStringLiteral("check %1").arg(QMessageBox::Yes), QStringLiteral("0 ")}));
    QCOMPARE(eval("tarnhost_answeredBoxes()").literal(),
             QStringLiteral("list(list(\"Edit Value\", \"\", \"Check...\"), list(\"Check\", \"Value is fine?\", \"Yes\"), "
                            "list(\"Edit Value\", \"\", \"Cancel\"))"));
    QCOMPARE(m_errors, QStringList());
}

// The second argument of tarnhost_answerNextBox is script text, run while the box is up and before
// its button is pressed. The escaped quotes make the inner strings quotes within the outer script
// string.
void tst_TarnhostGui::boxAnswerScript()
{
    // A script run while the dialog is up fills its field before Ok; it sees the dialog as active.
    eval("tarnhost_answerNextBox(\"Ok\", \"seen = tarnhost_activeWindow(); "
         "tarnhost_typeText(\\\"valueDlg/valueEdit\\\", \\\"3e-9\\\");\")");
    QCOMPARE(eval("tarnhost_click(\"testMain/dialogButton\")"), Value::boolean(true));
    // "1 3e-9": the dialog was accepted with the text the script typed into valueEdit.
    QCOMPARE(m_boxResults, QStringList{QStringLiteral("1 3e-9")});
    // "seen" was assigned inside the answer's script and is still readable by a later eval.
    QCOMPARE(eval("seen"), Value::string("valueDlg"));
    QCOMPARE(m_errors, QStringList());
}

// The grace time is lowered so the unanswered box is closed quickly. The question box closes
// through Cancel, its escape button. It is reported once in the exact wording, listed as
// unanswered, and not recorded as answered.
void tst_TarnhostGui::unansweredBoxIsClosed()
{
    // No answer queued: the box is reported and closed with its escape button, and the click returns.
    eval("tarnhost_setBoxGraceTime(100)");
    QCOMPARE(eval("tarnhost_click(\"testMain/boxButton\")"), Value::boolean(true));
    QCOMPARE(m_boxResults, QStringList{QString::number(QMessageBox::Cancel)});
    QCOMPARE(m_errors.size(), 1);
    QCOMPARE(m_errors.first(), QStringLiteral("tarnhost: no answer for the box \"ZI/DE Ruzuzozi\": "
                                              "Delete the analysis?; closed with \"Cancel\""));
    QCOMPARE(eval("tarnhost_unansweredBoxes()").literal(),
             QStringLiteral("list(list(\"ZI/DE Ruzuzozi\", \"Delete the analysis?\", \"Cancel\"))"));
    QCOMPARE(eval("tarnhost_answeredBoxes()"), Value::list());

    // A warning has only Ok, which is also its escape.
    QCOMPARE(eval("tarnhost_click(\"testMain/warnButton\")"), Value::boolean(true));
    QCOMPARE(m_boxResults.last(), QStringLiteral("warned"));
    QCOMPARE(m_errors.size(), 2);
}

// A menu is never matched to a queued answer. After the grace time it is closed, one error lists
// its entries, and no popup remains.
void tst_TarnhostGui::blockingMenuIsClosed()
{
    // A button's menu runs its own loop inside the click; nothing answers a menu, so it must not hang.
    eval("tarnhost_setBoxGraceTime(100)");
    QCOMPARE(eval("tarnhost_click(\"testMain/menuButton\")"), Value::boolean(true));
    QCOMPARE(m_errors, QStringList{"tarnhost: a menu (Expand all, Collapse all) waited for a choice; closed"});
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
}

// Four answers that cannot be applied. In each, the box is still closed through its escape button,
// so the slot sees Cancel or "<cancelled>", and the error text says why.
void tst_TarnhostGui::badAnswerIsReported_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("result");

    QTest::newRow("no such button") << QByteArray("\"Maybe\"") << QByteArray("boxButton")
                                    << "tarnhost: cannot answer the box \"ZI/DE Ruzuzozi\": Delete the analysis?: "
                                       "no button \"Maybe\"; closed with \"Cancel\""
                                    << QString::number(QMessageBox::Cancel);
    QTest::newRow("text for a message box") << QByteArray("list(\"Yes\", \"x\")") << QByteArray("boxButton")
                                            << "a text goes only into an input or file dialog"
                                            << QString::number(QMessageBox::Cancel);
    QTest::newRow("not an entry") << QByteArray("list(\"Ok\", \"Lumped Q\")") << QByteArray("itemButton")
                                  << "no entry \"Lumped Q\" to choose" << "<cancelled>";
    // The Ok in this answer is not pressed when its script fails, so the dialog ends cancelled.
    QTest::newRow("failing script") << QByteArray("\"Ok\", \"nosuchFunction()\"") << QByteArray("inputButton")
                                    << "its answer's script failed" << "<cancelled>";
}

// Only the last error is matched, since a failing script may add its own line before it. The box
// must be listed as unanswered exactly once.
void tst_TarnhostGui::badAnswerIsReported()
{
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, path);
    QFETCH(QString, error);
    QFETCH(QString, result);

    eval("tarnhost_answerNextBox(" + answer + ")");
    QCOMPARE(eval("tarnhost_click(\"testMain/" + path + "\")"), Value::boolean(true));
    QCOMPARE(m_boxResults, QStringList{result});
    QVERIFY(!m_errors.isEmpty());
    QVERIFY2(m_errors.last().contains(error), qPrintable(m_errors.last()));
    QCOMPARE(eval("tarnhost_unansweredBoxes()").toList().size(), 1);
}

// The click returns at once, and 200 of processing outlasts the grace time of 50. The dialog must
// still exist, the queued answer stay unused and no error appear. The warning box then takes the
// queued answer, leaving nothing pending for cleanup().
void tst_TarnhostGui::windowModalDialogIsNotABox()
{
    // An edit dialog shown without its own loop is a window to drive, not a box to answer or close.
    eval("tarnhost_setBoxGraceTime(50); tarnhost_answerNextBox(\"Ok\")");
    QCOMPARE(eval("tarnhost_click(\"testMain/modelessButton\")"), Value::boolean(true));
    eval("tarnhost_processEvents(200)");
    QCOMPARE(eval("tarnhost_widgetExists(\"pdnEditDlg\")"), Value::boolean(true));
    QCOMPARE(eval("tarnhost_pendingAnswers()"), Value::integer(1));
    QCOMPARE(m_errors, QStringList());
    // The queued answer goes to the next real box.
    QCOMPARE(eval("tarnhost_click(\"testMain/warnButton\")"), Value::boolean(true));
    QCOMPARE(eval("tarnhost_pendingAnswers()"), Value::integer(0));
    QCOMPARE(m_errors, QStringList());
}

// The picture is saved into a temporary directory that is removed when dir goes out of scope. Its
// size is the window's size scaled by the device pixel ratio.
void tst_TarnhostGui::grab()
{
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath(QStringLiteral("window.png")));
    QCOMPARE(eval("tarnhost_grab(\"testMain\", \"" + file + "\")"), Value::boolean(true));
    QImage picture(QFile::decodeName(file));
    QCOMPARE(picture.size(), m_window->size() * m_window->devicePixelRatio());
    // An action is not a widget that can be grabbed, so the call answers NULL and reports one
    // error.
    QCOMPARE(eval("tarnhost_grab(\"testMain/actionOpen\", \"" + file + "\")"), Value());
    QCOMPARE(m_errors.size(), 1);
    // A path inside a directory that does not exist cannot be written, so the call answers FALSE
    // and reports a second error.
    QCOMPARE(eval("tarnhost_grab(\"testMain\", \"" + file + "/no/such/dir.png\")"), Value::boolean(false));
    QCOMPARE(m_errors.size(), 2);
}

// QTEST_MAIN creates the application object and runs every private slot of the class. The moc
// include follows because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_TarnhostGui)
#include "tst_tarnhostgui.moc"
