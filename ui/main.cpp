// brelvane: the desktop window. The command line is not read.
#include "run_application.h"

int main(int argc, char **argv) {
    return brelvane::ui::RunApplication(argc > 0 ? argv[0] : nullptr);
}
