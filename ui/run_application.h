// Start-up and shutdown of the desktop program.
#pragma once

#include <memory>

namespace brelvane::ui {

class TForm1;

// Creates the main window with the application icon and shows it.
std::unique_ptr<TForm1> ShowMainWindow();

// Creates the application and the main window, runs the event loop until the
// window is closed and returns 0, also when start-up failed. The toolkit is
// given the program's path and no other argument.
int RunApplication(const char *programPath) noexcept;

}  // namespace brelvane::ui
