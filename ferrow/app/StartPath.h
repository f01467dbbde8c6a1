// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class CFwCommandLineInfo;

enum class StartPath { Console, Gui };

// The window program needs a display; -console, --help and --version stay in the terminal.
StartPath ChooseStartPath(const CFwCommandLineInfo &commandLine, bool hasDisplay);

// Runs the window program, which lives in a module of its own beside the program (or in the
// program's private library folder once installed): a run from the terminal then loads Qt Core
// only, not Widgets, Gui and what they bring. Returns the exit status; the module cannot be
// loaded: says why on standard error and returns 1.
int RunGuiModule(int argc, char **argv);
