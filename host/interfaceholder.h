#pragma once

class TarnInterface;

namespace brisel {

// The process-wide cell that holds the host's TarnInterface. It is created by the first registration
// and filled by the interface look-up; every host evaluation goes through the pointer in it.
TarnInterface **interfaceHolder();        // null until created
TarnInterface **createInterfaceHolder();  // creates the cell on first use
TarnInterface *tarnInterface();           // the pointer in the cell, or null

} // namespace brisel
