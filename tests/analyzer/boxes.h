#pragma once

#include <QStringList>

// The stand-in host's box answerer, as the tests of the analyzer's windows use it: answers are queued by
// button name ("Ok", "Yes", "Cancel", ...) and every box is recorded as "title|text|button".
namespace boxes {

// Call once the QApplication exists; an unanswered box is closed after graceMs of event processing.
void setUp(int graceMs = 300);
void answer(const QStringList &buttons);
// Every box since the last call, those that found no answer as "no answer: title|text|button"; then
// forgets them, and the answers still queued.
QStringList take();

} // namespace boxes
