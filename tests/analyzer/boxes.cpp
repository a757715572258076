/*
 * Drives the host's box answerer from the tests. setUp sets the grace time, answer queues one
 * answer per button name, and take formats the answered and unanswered records as
 * "title|text|button". take then clears both the records and the pending answers, so each call
 * sees only the boxes since the previous one.
 */
#include "boxes.h"

#include "tarnhost/gui/boxanswerer.h"
#include "tarnhost/gui/guibuiltins.h"

namespace boxes {

namespace {

tarnhost::BoxAnswerer *answerer()
{
    return tarnhost::GuiBuiltins::instance().boxAnswerer();
}

QStringList texts(const QList<tarnhost::BoxAnswerer::Record> &records, const QString &prefix = QString())
{
    QStringList lines;
    for (const tarnhost::BoxAnswerer::Record &record : records)
        lines.append(prefix + record.title + u'|' + record.text + u'|' + record.button);
    return lines;
}

} // namespace

void setUp(int graceMs)
{
    answerer()->setGraceTime(graceMs);
}

void answer(const QStringList &buttons)
{
    for (const QString &button : buttons) {
        tarnhost::BoxAnswerer::Answer answer;
        answer.button = button;
        answerer()->enqueue(answer);
    }
}

QStringList take()
{
    // Answered boxes come first and unanswered ones after, each group in the answerer's own order.
    const QStringList lines =
        texts(answerer()->answered()) + texts(answerer()->unanswered(), QStringLiteral("no answer: "));
    answerer()->clearRecords();
    answerer()->clearPending();
    return lines;
}

} // namespace boxes
