// Start-up and shutdown of the desktop program.
#pragma once

#include <memory>

class QCoreApplication;

namespace brelvane::ui {

class TForm1;

// Sets up the toolkit's application object as the program uses it: its name
// and version, Qt's own French texts and, with a display, the application
// icon. The entry point, the tests and the benchmarks all start this way.
void SetUpApplication(QCoreApplication &toolkit);

// Creates the main window with the application icon and shows it.
std::unique_ptr<TForm1> ShowMainWindow();

// Creates the application and the main window, runs the event loop until the
// window is closed and returns 0, also when start-up failed. The toolkit
// takes its own options (-platform, -style, ...) from the command line;
// --help and --version print their text and end without a window, with 2
// when the text cannot be written.
int RunApplication(int argc, char **argv) noexcept;

}  // namespace brelvane::ui
