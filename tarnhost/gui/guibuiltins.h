#pragma once

#include <memory>

namespace tarnhost {

class BoxAnswerer;

// The tarnhost_ built-ins that let a script drive windows as a person does: find widgets and actions
// by object-name paths, read and set their properties, click, type, pick entries, work item views
// (rows, selection, check boxes, cell editors, context menus, drag and drop), answer modal boxes and
// save pictures of windows.
class GuiBuiltins
{
public:
    // Defines the built-ins in the runtime on first use. Call it once the QApplication exists: from
    // then on modal boxes are watched, and unanswered ones no longer hang a script.
    static GuiBuiltins &instance();

    BoxAnswerer *boxAnswerer() const; // null without a QApplication

    GuiBuiltins(const GuiBuiltins &) = delete;
    GuiBuiltins &operator=(const GuiBuiltins &) = delete;

private:
    GuiBuiltins();
    ~GuiBuiltins();
    void defineWidgetFunctions();
    void defineItemViewFunctions();
    void defineBoxFunctions();

    std::unique_ptr<BoxAnswerer> m_boxes;
};

} // namespace tarnhost
