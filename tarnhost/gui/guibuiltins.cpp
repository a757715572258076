/*
 * Registers the script functions that drive a widget GUI by path. They find objects through
 * WidgetPath, imitate input through UserInput, ItemViewDriver and MenuPicker, and read and write
 * properties through PropertyValue. A function checks its arguments with expect. On a script error
 * it sets *error and returns an empty Value, and it returns false when the target refuses an
 * action, such as a disabled widget. The functions that click, type, press keys, write properties
 * or model data, choose, open menus or drag hold a BoxAnswerer::ActionScope while they act, so
 * dialogs and menus opening meanwhile are tied to that action. GuiBuiltins is a single instance
 * that defines all functions in its constructor and owns the BoxAnswerer.
 */
#include "guibuiltins.h"

#include "boxanswerer.h"
#include "itemviewdriver.h"
#include "menupicker.h"
#include "propertyvalue.h"
#include "tarnhost/runtime/tarnhostruntime.h"
#include "userinput.h"
#include "widgetpath.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImageWriter>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tarnhost {

namespace {

using Function = std::function<Value(const QList<Value> &, QString *)>;

// Each function is stored in the runtime under its Latin-1 name.
void define(const char *name, Function function)
{
    Runtime::instance().defineFunction(QString::fromLatin1(name), std::move(function));
}

QString text(const Value &value)
{
    return PropertyValue::text(value);
}

// Checks the number of arguments and which of them must be texts; *error gets the usage otherwise.
bool expect(const QList<Value> &arguments, int least, int most, std::initializer_list<int> texts,
            const char *usage, QString *error)
{
    // An index listed in texts but beyond the arguments passed is an optional argument left out,
    // and it passes; e.g. with least 2, most 3 and texts {0}, two arguments pass when the first is
    // a text.
    bool ok = arguments.size() >= least && arguments.size() <= most;
    for (const int index : texts)
        ok = ok && (index >= arguments.size() || arguments.at(index).isString());
    // On failure *error reads "expects " followed by usage.
    if (!ok)
        *error = QStringLiteral("expects %1").arg(QLatin1String(usage));
    return ok;
}

QObject *findObject(const Value &path, QString *error)
{
    return WidgetPath::find(text(path), error);
}

QWidget *findWidget(const Value &path, QString *error)
{
    QObject *object = findObject(path, error);
    auto *widget = qobject_cast<QWidget *>(object);
    // When nothing is found, the error from WidgetPath stays; this message is only for an object
    // that exists but is not a widget.
    if (object && !widget)
        *error = QStringLiteral("\"%1\" is not a widget").arg(text(path));
    return widget;
}

QAbstractItemView *findView(const Value &path, QString *error)
{
    QWidget *widget = findWidget(path, error);
    auto *view = qobject_cast<QAbstractItemView *>(widget);
    // As above: the message is set only when a widget was found that is not an item view.
    if (widget && !view)
        *error = QStringLiteral("\"%1\" is not an item view").arg(text(path));
    return view;
}

// Checks the arguments, then finds the object that the first one names.
QObject *objectTarget(const QList<Value> &arguments, int least, int most, std::initializer_list<int> texts,
                      const char *usage, QString *error)
{
    // The path is looked up only when the argument check passes; either failure gives null with
    // *error set.
    return expect(arguments, least, most, texts, usage, error) ? findObject(arguments.at(0), error) : nullptr;
}

QWidget *widgetTarget(const QList<Value> &arguments, int least, int most, std::initializer_list<int> texts,
                      const char *usage, QString *error)
{
    return expect(arguments, least, most, texts, usage, error) ? findWidget(arguments.at(0), error) : nullptr;
}

// A text or a list of texts.
bool texts(const Value &value, QStringList *out)
{
    // A single text becomes a one-entry list.
    if (value.isString()) {
        *out = QStringList{text(value)};
        return true;
    }
    if (!value.isList())
        return false;
    // Items are appended to *out as they are read, so a list with a non-text item returns false
    // after adding the items before it; an empty list gives true and adds nothing.
    for (const Value &item : value.toList()) {
        if (!item.isString())
            return false;
        out->append(text(item));
    }
    return true;
}

bool column(const QList<Value> &arguments, int index, int *out, QString *error)
{
    // A missing or null column means column 0; a negative or non-integer one is an error.
    if (index >= arguments.size() || arguments.at(index).isNull()) {
        *out = 0;
        return true;
    }
    if (!arguments.at(index).isInteger() || arguments.at(index).toInt() < 0) {
        *error = QStringLiteral("expects a column number");
        return false;
    }
    *out = int(arguments.at(index).toInt());
    return true;
}

// The first row, at any depth, whose text in column is rowText; an error when there is none.
QModelIndex findRow(QAbstractItemView *view, const QString &rowText, int column, QString *error)
{
    // Searches from the view's root index, so rows outside the shown subtree are not found; the
    // first match is used.
    const QModelIndexList found = ItemViewDriver::find(view->model(), view->rootIndex(), column, {rowText});
    if (found.isEmpty())
        *error = QStringLiteral("no row \"%1\" in \"%2\"").arg(rowText, WidgetPath::segmentName(view));
    // An invalid index when nothing matched.
    return found.value(0);
}

// Where a person points at the row with that text in column 0; an error when there is none or it is
// not shown.
bool pointAtRow(QAbstractItemView *view, const QString &rowText, QPoint *pos, QString *error)
{
    const QModelIndex row = findRow(view, rowText, 0, error);
    // A row that is found but not on screen is an error as well.
    if (row.isValid() && !ItemViewDriver::rowCentre(view, row, pos))
        *error = QStringLiteral("the row \"%1\" is not shown").arg(rowText);
    // The result is read from *error, so *error must be empty on entry.
    return error->isEmpty();
}

bool takesText(QWidget *widget)
{
    // A disabled widget never takes text, read-only editors refuse it, and any other enabled
    // widget is let through.
    if (!widget->isEnabled())
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return !line->isReadOnly();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
        return !spin->isReadOnly();
    if (auto *edit = qobject_cast<QTextEdit *>(widget))
        return !edit->isReadOnly();
    if (auto *edit = qobject_cast<QPlainTextEdit *>(widget))
        return !edit->isReadOnly();
    return true;
}

// Typing goes after what the field holds, as after a click behind its text.
void cursorToEnd(QWidget *widget)
{
    // A combo box offers its own line edit, which is null when the combo box is not editable; a
    // spin box types into its child line edit.
    QLineEdit *line = qobject_cast<QLineEdit *>(widget);
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        line = combo->lineEdit();
    else if (qobject_cast<QAbstractSpinBox *>(widget))
        line = widget->findChild<QLineEdit *>();
    // end(false) moves the cursor without selecting; a widget with no line or text edit is left as
    // it is.
    if (line)
        line->end(false);
    else if (auto *edit = qobject_cast<QTextEdit *>(widget))
        edit->moveCursor(QTextCursor::End);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        plain->moveCursor(QTextCursor::End);
}

Value strings(const QStringList &list)
{
    QList<Value> items;
    for (const QString &item : list)
        items += PropertyValue::string(item);
    return Value::list(items);
}

Value records(const QList<BoxAnswerer::Record> &list)
{
    QList<Value> items;
    // Each record becomes a three-text list: title, text, button.
    for (const BoxAnswerer::Record &record : list)
        items += strings({record.title, record.text, record.button});
    return Value::list(items);
}

} // namespace

GuiBuiltins &GuiBuiltins::instance()
{
    // Never destroyed, like the runtime its functions live in.
    static GuiBuiltins *const builtins = new GuiBuiltins;
    return *builtins;
}

GuiBuiltins::GuiBuiltins()
{
    // Only a widget application gets a BoxAnswerer; without one, the box functions report "no GUI
    // application".
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        m_boxes = std::make_unique<BoxAnswerer>();
    defineWidgetFunctions();
    defineItemViewFunctions();
    defineBoxFunctions();
}

GuiBuiltins::~GuiBuiltins() = default;

BoxAnswerer *GuiBuiltins::boxAnswerer() const
{
    return m_boxes.get();
}

void GuiBuiltins::defineWidgetFunctions()
{
    // A path that finds nothing gives false, not an error; its reason is dropped.
    define("tarnhost_widgetExists", [](const QList<Value> &arguments, QString *error) {
        if (!expect(arguments, 1, 1, {0}, "a path", error))
            return Value();
        QString reason;
        return Value::boolean(findObject(arguments.at(0), &reason) != nullptr);
    });

    define("tarnhost_children", [](const QList<Value> &arguments, QString *error) {
        if (!expect(arguments, 1, 1, {0}, "a path", error))
            return Value();
        QStringList names;
        // An empty path lists the visible top-level windows, which needs a widget application.
        if (text(arguments.at(0)).isEmpty()) {
            if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
                *error = QStringLiteral("no GUI application");
                return Value();
            }
            for (const QWidget *window : WidgetPath::windows()) {
                if (window->isVisible())
                    names += WidgetPath::segmentName(window);
            }
            return strings(names);
        }
        QObject *object = findObject(arguments.at(0), error);
        if (!object)
            return Value();
        // Every child is listed, widgets and other objects alike, by its path segment name.
        for (const QObject *child : object->children())
            names += WidgetPath::segmentName(child);
        return strings(names);
    });

    define("tarnhost_property", [](const QList<Value> &arguments, QString *error) {
        QObject *object = objectTarget(arguments, 2, 2, {0, 1}, "a path and a property name", error);
        // The property's value as PropertyValue reads it, or an empty Value when the path fails.
        return object ? PropertyValue::read(object, text(arguments.at(1))) : Value();
    });

    define("tarnhost_setProperty", [this](const QList<Value> &arguments, QString *error) {
        QObject *object = objectTarget(arguments, 3, 3, {0, 1}, "a path, a property name and a value", error);
        if (!object)
            return Value();
        // Writing a property can run slots that open a dialog, so the write counts as an input
        // action.
        BoxAnswerer::ActionScope scope(boxAnswerer());
        return Value::boolean(PropertyValue::write(object, text(arguments.at(1)), arguments.at(2)));
    });

    define("tarnhost_click", [this](const QList<Value> &arguments, QString *error) {
        QObject *object = objectTarget(arguments, 1, 1, {0}, "a path", error);
        if (!object)
            return Value();
        if (auto *action = qobject_cast<QAction *>(object)) {
            // A disabled action gives false without an error, as a person's click would do
            // nothing.
            if (!action->isEnabled())
                return Value::boolean(false);
            BoxAnswerer::ActionScope scope(boxAnswerer());
            // Actions are triggered directly rather than clicked where they are shown.
            action->trigger();
            return Value::boolean(true);
        }
        auto *widget = qobject_cast<QWidget *>(object);
        if (!widget) {
            *error = QStringLiteral("\"%1\" cannot be clicked").arg(text(arguments.at(0)));
            return Value();
        }
        // Any other widget is clicked through UserInput, whose result is returned.
        BoxAnswerer::ActionScope scope(boxAnswerer());
        return Value::boolean(UserInput::click(widget));
    });

    define("tarnhost_typeText", [this](const QList<Value> &arguments, QString *error) {
        QWidget *widget = widgetTarget(arguments, 2, 2, {0, 1}, "a path and a text", error);
        if (!widget)
            return Value();
        if (!takesText(widget))
            return Value::boolean(false);
        // Focus may land on a child of the widget; that receiver gets the keys, while the cursor
        // is moved in the widget itself.
        QWidget *receiver = UserInput::focus(widget);
        // Typed text is appended to what the field already holds.
        cursorToEnd(widget);
        BoxAnswerer::ActionScope scope(boxAnswerer());
        UserInput::typeText(receiver, text(arguments.at(1)));
        return Value::boolean(true);
    });

    define("tarnhost_pressKey", [this](const QList<Value> &arguments, QString *error) {
        if (!expect(arguments, 2, 2, {0, 1}, "a path and a key name", error))
            return Value();
        Qt::Key key = Qt::Key_unknown;
        Qt::KeyboardModifiers modifiers;
        // The key name, which may also give modifiers, is checked before the widget is looked up.
        if (!UserInput::keyFromName(text(arguments.at(1)), &key, &modifiers)) {
            *error = QStringLiteral("unknown key \"%1\"").arg(text(arguments.at(1)));
            return Value();
        }
        QWidget *widget = findWidget(arguments.at(0), error);
        if (!widget)
            return Value();
        // A disabled widget gives false without an error.
        if (!widget->isEnabled())
            return Value::boolean(false);
        QWidget *receiver = UserInput::focus(widget);
        BoxAnswerer::ActionScope scope(boxAnswerer());
        UserInput::pressKey(receiver, key, modifiers);
        return Value::boolean(true);
    });

    define("tarnhost_clearText", [this](const QList<Value> &arguments, QString *error) {
        QWidget *widget = widgetTarget(arguments, 1, 1, {0}, "a path", error);
        if (!widget)
            return Value();
        if (!takesText(widget))
            return Value::boolean(false);
        QWidget *receiver = UserInput::focus(widget);
        BoxAnswerer::ActionScope scope(boxAnswerer());
        // Ctrl+A selects everything in the focused editor, and Delete removes the selection.
        UserInput::pressKey(receiver, Qt::Key_A, Qt::ControlModifier);
        UserInput::pressKey(receiver, Qt::Key_Delete);
        return Value::boolean(true);
    });

    define("tarnhost_chooseItem", [this](const QList<Value> &arguments, QString *error) {
        QWidget *widget = widgetTarget(arguments, 2, 2, {0, 1}, "a path and an entry text", error);
        if (!widget)
            return Value();
        BoxAnswerer::ActionScope scope(boxAnswerer());
        QString reason;
        // ItemViewDriver may give both a result and a reason; the reason becomes the script error
        // only when it is not empty.
        const bool chosen = ItemViewDriver::choose(widget, text(arguments.at(1)), &reason);
        if (!reason.isEmpty())
            *error = reason;
        return Value::boolean(chosen);
    });

    define("tarnhost_grab", [](const QList<Value> &arguments, QString *error) {
        QWidget *widget = widgetTarget(arguments, 2, 2, {0, 1}, "a path and a file name", error);
        if (!widget)
            return Value();
        // Layouts settle through posted requests; the picture shows them done.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The file name comes from the argument's bytes, decoded in the local file-name encoding.
        const QString file = QFile::decodeName(arguments.at(1).toBytes());
        QImageWriter writer(file, "png");
        // The image is always written as PNG; a failed write is reported and returns false rather
        // than failing the script.
        if (!writer.write(widget->grab().toImage())) {
            Runtime::instance().reportError(
                    QStringLiteral("tarnhost_grab: cannot write %1: %2").arg(file, writer.errorString()));
            return Value::boolean(false);
        }
        return Value::boolean(true);
    });

    define("tarnhost_activeWindow", [](const QList<Value> &arguments, QString *error) {
        if (!expect(arguments, 0, 0, {}, "no arguments", error))
            return Value();
        // A modal dialog comes first, then the active window; with no window the result is an
        // empty text.
        QWidget *window = QApplication::activeModalWidget();
        if (!window)
            window = QApplication::activeWindow();
        return PropertyValue::string(window ? WidgetPath::segmentName(window) : QString());
    });
}

void GuiBuiltins::defineItemViewFunctions()
{
    define("tarnhost_rows", [](const QList<Value> &arguments, QString *error) {
        QWidget *widget = widgetTarget(arguments, 1, 1, {0}, "a path", error);
        if (!widget)
            return Value();
        // A combo box's rows come from its model below its root model index.
        if (auto *view = qobject_cast<QAbstractItemView *>(widget))
            return Value::list(ItemViewDriver::rows(view->model(), view->rootIndex()));
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            return Value::list(ItemViewDriver::rows(combo->model(), combo->rootModelIndex()));
        *error = QStringLiteral("\"%1\" is not an item view or combo box").arg(text(arguments.at(0)));
        return Value();
    });

    define("tarnhost_selectRows", [this](const QList<Value> &arguments, QString *error) {
        QStringList rowTexts;
        int selectColumn = 0;
        // A wrong argument count, a non-text path, or a row argument that is neither a text nor a
        // list of texts all give the same message.
        if (!expect(arguments, 2, 3, {0}, "a path, a list of row texts and a column", error)
            || !texts(arguments.at(1), &rowTexts)) {
            *error = QStringLiteral("expects a path, a list of row texts and a column");
            return Value();
        }
        if (!column(arguments, 2, &selectColumn, error))
            return Value();
        QAbstractItemView *view = findView(arguments.at(0), error);
        if (!view)
            return Value();
        BoxAnswerer::ActionScope scope(boxAnswerer());
        // The result is the number of rows selected.
        return Value::integer(ItemViewDriver::selectRows(view, rowTexts, selectColumn));
    });

    define("tarnhost_setChecked", [this](const QList<Value> &arguments, QString *error) {
        int checkColumn = 0;
        if (!expect(arguments, 3, 4, {0, 1}, "a path, a row text, a check state and a column", error)
            || !column(arguments, 3, &checkColumn, error))
            return Value();
        const Value &stateValue = arguments.at(2);
        Qt::CheckState state = Qt::Unchecked;
        // Accepted states are a boolean, 0 to 2 as Qt::CheckState values, or the names Checked,
        // PartiallyChecked and Unchecked; e.g. 1 gives PartiallyChecked.
        if (stateValue.isBool())
            state = stateValue.toBool() ? Qt::Checked : Qt::Unchecked;
        else if (stateValue.isInteger() && stateValue.toInt() >= 0 && stateValue.toInt() <= 2)
            state = Qt::CheckState(stateValue.toInt());
        else if (text(stateValue) == QLatin1String("Checked"))
            state = Qt::Checked;
        else if (text(stateValue) == QLatin1String("PartiallyChecked"))
            state = Qt::PartiallyChecked;
        else if (text(stateValue) != QLatin1String("Unchecked")) {
            *error = QStringLiteral("expects TRUE, FALSE, 0, 1, 2 or a check state name");
            return Value();
        }
        QAbstractItemView *view = findView(arguments.at(0), error);
        if (!view)
            return Value();
        const QModelIndex row = findRow(view, text(arguments.at(1)), 0, error);
        if (!row.isValid())
            return Value();
        // The column is checked against the columns under the row's parent, since the levels of a
        // tree can differ.
        if (checkColumn >= view->model()->columnCount(row.parent())) {
            *error = QStringLiteral("no column %1 in \"%2\"").arg(checkColumn).arg(text(arguments.at(0)));
            return Value();
        }
        const QModelIndex item = row.siblingAtColumn(checkColumn);
        const Qt::ItemFlags flags = item.flags();
        // A cell that is not user-checkable or not enabled, or a disabled view, gives false
        // without an error.
        if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled) || !view->isEnabled())
            return Value::boolean(false);
        BoxAnswerer::ActionScope scope(boxAnswerer());
        // The value a click on the check box gives the model.
        return Value::boolean(view->model()->setData(item, int(state), Qt::CheckStateRole));
    });

    define("tarnhost_editCell", [this](const QList<Value> &arguments, QString *error) {
        if (!expect(arguments, 4, 4, {0, 1, 3}, "a path, a row text, a column and a text", error)
            || !arguments.at(2).isInteger()) {
            *error = QStringLiteral("expects a path, a row text, a column and a text");
            return Value();
        }
        QAbstractItemView *view = findView(arguments.at(0), error);
        if (!view)
            return Value();
        const QModelIndex row = findRow(view, text(arguments.at(1)), 0, error);
        if (!row.isValid())
            return Value();
        const qint64 editColumn = arguments.at(2).toInt();
        // Columns are counted under the row's parent; an out-of-range column is an error.
        if (editColumn < 0 || editColumn >= view->model()->columnCount(row.parent())) {
            *error = QStringLiteral("no column %1 in \"%2\"").arg(editColumn).arg(text(arguments.at(0)));
            return Value();
        }
        BoxAnswerer::ActionScope scope(boxAnswerer());
        // The row is picked by its column 0 text, and the text goes into the cell at editColumn of
        // that row.
        return Value::boolean(ItemViewDriver::editCell(view, row.siblingAtColumn(int(editColumn)), text(arguments.at(3))));
    });

    define("tarnhost_contextMenu", [this](const QList<Value> &arguments, QString *error) {
        QWidget *widget = widgetTarget(arguments, 3, 3, {0, 1, 2}, "a path, a row text and an entry", error);
        if (!widget)
            return Value();
        const QString rowText = text(arguments.at(1));
        auto *view = qobject_cast<QAbstractItemView *>(widget);
        // Item views are pointed at through their viewport, where mouse events arrive; other
        // widgets at their own centre.
        QWidget *target = view ? view->viewport() : widget;
        QPoint pos = target->rect().center();
        // With a row text the menu opens over that row's centre, which only an item view has;
        // without one it opens over the centre.
        if (!rowText.isEmpty()) {
            if (!view) {
                *error = QStringLiteral("\"%1\" is not an item view").arg(text(arguments.at(0)));
                return Value();
            }
            if (!pointAtRow(view, rowText, &pos, error))
                return Value();
        }
        const QString entry = text(arguments.at(2));
        BoxAnswerer::ActionScope scope(boxAnswerer());
        MenuPicker picker(entry);
        // The entries shown are returned whether or not the entry was picked.
        const QStringList entries = picker.open(target, pos);
        // The entries are the answer either way; a miss is worth a line.
        if (!entry.isEmpty() && !picker.menuAppeared())
            Runtime::instance().reportError(QStringLiteral("tarnhost_contextMenu: no menu appeared over \"%1\"")
                                                    .arg(text(arguments.at(0))));
        else if (!picker.problem().isEmpty())
            Runtime::instance().reportError(QStringLiteral("tarnhost_contextMenu: ") + picker.problem());
        return strings(entries);
    });

    define("tarnhost_dragRows", [this](const QList<Value> &arguments, QString *error) {
        QStringList rowTexts;
        if (!expect(arguments, 4, 4, {0, 2, 3}, "a source path, row texts, a target path and a row text", error)
            || !texts(arguments.at(1), &rowTexts)) {
            *error = QStringLiteral("expects a source path, row texts, a target path and a row text");
            return Value();
        }
        QAbstractItemView *source = findView(arguments.at(0), error);
        // The target is looked up only after the source view is found.
        QWidget *target = source ? findWidget(arguments.at(2), error) : nullptr;
        if (!target)
            return Value();
        const QString targetRow = text(arguments.at(3));
        auto *targetView = qobject_cast<QAbstractItemView *>(target);
        QWidget *over = targetView ? targetView->viewport() : target;
        QPoint pos = over->rect().center();
        // An item view with no row text takes the drop below its last row, and with a row text at
        // that row's centre; a plain widget takes it at its centre and must not be given a row.
        if (targetView && targetRow.isEmpty()) {
            if (!ItemViewDriver::belowLastRow(targetView, &pos)) {
                *error = QStringLiteral("no empty space below the last row of \"%1\"").arg(text(arguments.at(2)));
                return Value();
            }
        } else if (targetView) {
            if (!pointAtRow(targetView, targetRow, &pos, error))
                return Value();
        } else if (!targetRow.isEmpty()) {
            *error = QStringLiteral("\"%1\" is not an item view").arg(text(arguments.at(2)));
            return Value();
        }
        BoxAnswerer::ActionScope scope(boxAnswerer());
        // The dragged rows are selected first by their column 0 texts; selecting none is an error.
        if (ItemViewDriver::selectRows(source, rowTexts, 0) == 0) {
            *error = QStringLiteral("no row of %1 in \"%2\"").arg(rowTexts.join(QLatin1String(", ")), text(arguments.at(0)));
            return Value();
        }
        QString reason;
        // As in chooseItem, a reason is passed on only when it is not empty.
        const bool dropped = ItemViewDriver::drag(source, over, pos, &reason);
        if (!reason.isEmpty())
            *error = reason;
        return Value::boolean(dropped);
    });
}

void GuiBuiltins::defineBoxFunctions()
{
    // Gives the answerer, or null with *error set when there is no GUI application.
    const auto boxes = [this](QString *error) {
        if (!m_boxes)
            *error = QStringLiteral("no GUI application");
        return m_boxes.get();
    };
    // The watcher, for the built-ins that take no arguments.
    const auto watcher = [boxes](const QList<Value> &arguments, QString *error) {
        return expect(arguments, 0, 0, {}, "no arguments", error) ? boxes(error) : nullptr;
    };

    define("tarnhost_answerNextBox", [boxes](const QList<Value> &arguments, QString *error) {
        BoxAnswerer::Answer answer;
        const Value &button = arguments.value(0);
        // Takes one or two arguments, the second a text when given; the first is a button name or
        // list(button, text), e.g. list("Ok", "42") enters 42 and then presses Ok.
        bool ok = arguments.size() >= 1 && arguments.size() <= 2 && (arguments.size() < 2 || arguments.at(1).isString());
        if (ok && button.isString()) {
            answer.button = text(button);
        } else if (ok && button.isList() && button.toList().size() == 2 && button.toList().at(0).isString()
                   && button.toList().at(1).isString()) {
            answer.button = text(button.toList().at(0));
            answer.hasText = true;
            answer.text = text(button.toList().at(1));
        } else {
            ok = false;
        }
        if (!ok) {
            *error = QStringLiteral("expects a button name or list(button, text), and a script text");
            return Value();
        }
        // The script is the second argument's bytes; a missing one is read from the default Value
        // that arguments.value(1) gives.
        answer.script = arguments.value(1).toBytes();
        BoxAnswerer *answerer = boxes(error);
        if (!answerer)
            return Value();
        answerer->enqueue(answer);
        // The number of answers now waiting, the new one included.
        return Value::integer(answerer->pendingCount());
    });

    define("tarnhost_pendingAnswers", [watcher](const QList<Value> &arguments, QString *error) {
        BoxAnswerer *answerer = watcher(arguments, error);
        return answerer ? Value::integer(answerer->pendingCount()) : Value();
    });

    define("tarnhost_clearPendingAnswers", [watcher](const QList<Value> &arguments, QString *error) {
        if (BoxAnswerer *answerer = watcher(arguments, error))
            answerer->clearPending();
        return Value();
    });

    define("tarnhost_answeredBoxes", [watcher](const QList<Value> &arguments, QString *error) {
        BoxAnswerer *answerer = watcher(arguments, error);
        return answerer ? records(answerer->answered()) : Value();
    });

    define("tarnhost_unansweredBoxes", [watcher](const QList<Value> &arguments, QString *error) {
        BoxAnswerer *answerer = watcher(arguments, error);
        return answerer ? records(answerer->unanswered()) : Value();
    });

    define("tarnhost_clearAnsweredBoxes", [watcher](const QList<Value> &arguments, QString *error) {
        if (BoxAnswerer *answerer = watcher(arguments, error))
            answerer->clearRecords();
        return Value();
    });

    define("tarnhost_setBoxGraceTime", [boxes](const QList<Value> &arguments, QString *error) {
        // The argument is checked before the GUI check; the value is stored as given, and 0 or
        // less means no box or menu is ever closed for want of an answer.
        if (arguments.size() != 1 || !arguments.at(0).isInteger()) {
            *error = QStringLiteral("expects a number of milliseconds");
            return Value();
        }
        if (BoxAnswerer *answerer = boxes(error))
            answerer->setGraceTime(int(arguments.at(0).toInt()));
        return Value();
    });
}

} // namespace tarnhost
