// The windowed run: the Qt application, the Qt platform, the start-up sequence with its help
// box, the main window and the event loop.
#pragma once

#include <functional>

namespace tv {

class MainWindow;

// Runs the program with its window; returns the process exit code. `made`, when given, is
// called with the window once the start-up is done, right before it is shown (the window
// benchmark watches its first paint from there).
int RunGui(int argc, char** argv, const std::function<void(MainWindow&)>& made = {});

}  // namespace tv
