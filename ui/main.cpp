// brelvane: the desktop window.
#include "run_application.h"

int main(int argc, char **argv) { return brelvane::ui::RunApplication(argc, argv); }
