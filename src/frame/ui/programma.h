#pragma once

namespace tavrin {

// Runs the program: settings, message texts, main window, event loop. Returns the exit code.
int eseguiProgramma(int argc, char **argv);

} // namespace tavrin
