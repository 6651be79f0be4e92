// The window's font: Tahoma, 11 pixels high, or the nearest sans-serif.
#pragma once

#include <QFont>

namespace brelvane::ui {

// Registers a Tahoma file found on the system when no installed family has
// that name, then returns the window's font.
QFont InterfaceFont();

}  // namespace brelvane::ui
