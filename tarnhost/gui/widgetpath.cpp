/*
 * Resolves slash-separated paths such as "MainWindow/toolBar/Save[1]" to objects in the running
 * application. find() starts from the top-level windows in the order windows() gives. At each
 * segment it collects every descendant of the object reached so far and picks the index-th match.
 * Matches are by object name, failing that by class name, failing that by the text shown on a
 * button or action. A failure reports the path and how far it got. withoutMnemonic() strips the
 * "&" markers so shown texts compare as a person reads them.
 */
#include "widgetpath.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QRegularExpression>
#include <QWidget>

#include <functional>

namespace tarnhost {

namespace {

// One path part: the name to match and the zero-based position among its matches.
struct Segment
{
    QString name;
    int index = 0;
};

bool parseSegment(const QString &text, Segment *segment)
{
    // A name without brackets, optionally followed by a decimal index in brackets. "Save[2]" gives
    // Save and 2, "Save" gives index 0, and "Save[x]" and an empty part fail.
    static const QRegularExpression pattern(QStringLiteral("^([^\\[\\]]+)(?:\\[(\\d+)\\])?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    segment->name = match.captured(1);
    bool ok = true;
    // toInt() fails on an index too large for int, and that fails the segment.
    segment->index = match.hasCaptured(2) ? match.captured(2).toInt(&ok) : 0;
    return ok;
}

QString shownText(const QObject *object)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(object))
        return WidgetPath::withoutMnemonic(button->text());
    if (const auto *action = qobject_cast<const QAction *>(object))
        return WidgetPath::withoutMnemonic(action->text());
    return QString();
}

// Candidates in search order matched by object name; failing that by class name; failing that by the
// text a person reads on the button or action.
QList<QObject *> matching(const QList<QObject *> &candidates, const QString &name)
{
    // The tests run in order and the first one with any hit decides, so an object-name match hides
    // class-name and text matches among the same candidates.
    const std::function<bool(const QObject *)> tests[] = {
        [&](const QObject *o) { return o->objectName() == name; },
        [&](const QObject *o) { return QLatin1String(o->metaObject()->className()) == name; },
        [&](const QObject *o) { return shownText(o) == name; },
    };
    for (const auto &test : tests) {
        QList<QObject *> found;
        for (QObject *candidate : candidates) {
            if (test(candidate))
                found += candidate;
        }
        if (!found.isEmpty())
            return found;
    }
    return {};
}

void collectDescendants(const QObject *parent, QList<QObject *> *out)
{
    // Depth first, each parent before its children; this order decides which match an index picks.
    for (QObject *child : parent->children()) {
        out->append(child);
        collectDescendants(child, out);
    }
}

} // namespace

// The modal widget comes first, then the active window, then other visible top-levels, then hidden
// ones; each group keeps the order topLevelWidgets() gives.
QList<QWidget *> WidgetPath::windows()
{
    QList<QWidget *> visible;
    QList<QWidget *> hidden;
    QWidget *modal = QApplication::activeModalWidget();
    QWidget *active = QApplication::activeWindow();
    const QWidgetList all = QApplication::topLevelWidgets();
    for (QWidget *widget : all) {
        if (widget == modal || widget == active)
            continue;
        (widget->isVisible() ? visible : hidden).append(widget);
    }
    QList<QWidget *> ordered;
    if (modal)
        ordered += modal;
    // A window that is both modal and active is listed once.
    if (active && active != modal)
        ordered += active;
    return ordered + visible + hidden;
}

QString WidgetPath::segmentName(const QObject *object)
{
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                          : object->objectName();
}

QString WidgetPath::withoutMnemonic(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A single "&" is dropped and the next character kept, "&&" keeps one "&", and a trailing
        // "&" stays. "Save &As" gives "Save As" and "R&&D" gives "R&D".
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i; // "&&" stands for one "&"
        plain += text.at(i);
    }
    return plain;
}

QObject *WidgetPath::find(const QString &path, QString *error)
{
    const auto fail = [&](const QString &reason) -> QObject * {
        if (error)
            *error = reason;
        return nullptr;
    };
    // Widgets exist only under a QApplication, not under a plain QCoreApplication.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return fail(QStringLiteral("no GUI application"));
    // Splits on every "/", so a name that itself contains "/" cannot be addressed.
    const QStringList parts = path.split(u'/');
    QObject *current = nullptr;
    QString reached;
    for (const QString &part : parts) {
        Segment segment;
        if (!parseSegment(part, &segment))
            return fail(QStringLiteral("bad path \"%1\": bad segment \"%2\"").arg(path, part));
        QList<QObject *> candidates;
        // After the first segment the candidates are all descendants, not only direct children, so
        // "Main/Save" finds a button nested at any depth.
        if (current) {
            collectDescendants(current, &candidates);
        } else {
            for (QWidget *window : windows())
                candidates += window;
        }
        const QList<QObject *> found = matching(candidates, segment.name);
        // An index at or beyond the number of matches fails. For example, "Main/Save[3]" with two
        // matches reports: 2 "Save" under "Main", no [3].
        if (segment.index >= found.size()) {
            const QString where = current ? QStringLiteral("under \"%1\"").arg(reached)
                                          : QStringLiteral("among the top-level windows");
            const QString what = found.isEmpty()
                    ? QStringLiteral("no \"%1\" %2").arg(segment.name, where)
                    : QStringLiteral("%1 \"%2\" %3, no [%4]").arg(found.size()).arg(segment.name, where).arg(segment.index);
            return fail(QStringLiteral("no widget \"%1\": %2").arg(path, what));
        }
        current = found.at(segment.index);
        // Records the parts matched so far for the "under" wording of a later failure.
        reached += (reached.isEmpty() ? QString() : QStringLiteral("/")) + part;
    }
    return current;
}

} // namespace tarnhost
