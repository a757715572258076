#pragma once

#include <QString>

namespace tarnhost {

// A design's name "library:cell:view", taken apart.
struct DesignName
{
    QString library;
    QString cell;
    QString view;

    // False unless text is three non-empty names joined by ':'.
    static bool parse(const QString &text, DesignName *name);
    QString text() const { return library + u':' + cell + u':' + view; }
    QString cellText() const { return library + u':' + cell; }
};

} // namespace tarnhost
