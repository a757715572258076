#pragma once

#include <memory>

namespace tarnhost {

class DesignSession;

// Answers the design, wizard and analyzer-side host commands from the session's workspace, as the
// host's own answers (a test's handler or a scripted answer still wins), and defines the built-ins
// that import boards and drive the layout window:
//   tarnhost_importBoard(file, library [, cell])   the design name "library:cell:layout"
//   tarnhost_designInfo(design)                    counts of a layout's nets, footprints, pads, ...
//   tarnhost_layoutWindow()                        the layout window, as a window instance
//   tarnhost_selectNets(list(net, ...) [, add])    clicks each net's copper in the layout window
//   tarnhost_saveLayoutImage(file)                 the layout window as a PNG file
// A command given arguments of the wrong types, names that the workspace does not hold or files that
// don't exist gives its failure answer (FALSE, "", an empty list, -1) and one error line, and writes
// nothing. Removing the object takes the answers back.
class DesignCommands
{
public:
    explicit DesignCommands(DesignSession &session);
    ~DesignCommands();

    DesignCommands(const DesignCommands &) = delete;
    DesignCommands &operator=(const DesignCommands &) = delete;

    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace tarnhost
