#pragma once

namespace qf::app {

// The process the user started (from a shell, a launcher, a script) hands the program to a
// child of its own and waits for it, so that it can end the moment the program is over: a thread
// that a hung drive holds inside the kernel keeps its process from ending, and no signal
// changes that, but it does not hold the process the user waits for. Signals that end a program
// are passed on to it, and the parent ends as the child did, with its status or its signal.
// Returns in the child; the parent never returns. Call it before any thread is started.
void keepUntilProgramEnds();

// In the child: the program is over with status, whatever still holds its threads; the parent
// ends at once with that status. Then the child ends as far as it can.
[[noreturn]] void endProgram(int status);

} // namespace qf::app
