#pragma once

#include <QSet>
#include <QString>

namespace tarnhost {

// What a layout shows besides the board itself: the items the plug-in highlighted, the selection
// (made by commands or by the user's clicks), and the copper layer brought to the front. Components
// are footprint instance names, pins layout pin names ("U1.3").
struct LayoutMarks
{
    QSet<QString> highlightedNets;
    QSet<QString> highlightedComponents;
    QSet<QString> highlightedPins;
    QSet<QString> selectedNets;
    QSet<QString> selectedComponents;
    QSet<QString> selectedPins;
    QString frontLayer;

    bool hasHighlight() const
    {
        return !highlightedNets.isEmpty() || !highlightedComponents.isEmpty() || !highlightedPins.isEmpty();
    }
    void clearHighlight()
    {
        highlightedNets.clear();
        highlightedComponents.clear();
        highlightedPins.clear();
    }
    void clearSelection()
    {
        selectedNets.clear();
        selectedComponents.clear();
        selectedPins.clear();
    }
    bool operator==(const LayoutMarks &other) const
    {
        return highlightedNets == other.highlightedNets && highlightedComponents == other.highlightedComponents
            && highlightedPins == other.highlightedPins && selectedNets == other.selectedNets
            && selectedComponents == other.selectedComponents && selectedPins == other.selectedPins
            && frontLayer == other.frontLayer;
    }
};

} // namespace tarnhost
