// The windowed run: the Qt application, the Qt platform, the start-up sequence with its help
// box, the main window and the event loop.
#pragma once

namespace tv {

// Runs the program with its window; returns the process exit code.
int RunGui(int argc, char** argv);

}  // namespace tv
