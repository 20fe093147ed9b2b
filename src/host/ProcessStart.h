#pragma once

#include <string>

namespace qf::host {

// The folder of the programs Quillfen comes with that are no commands of their own (its
// durirudo), found from the running program's folder, so that a build run where it was built
// finds them as an installed one does. Empty when the program's folder cannot be told.
std::string ownProgramDirectory();

// The program a bare name stands for: "./name" when the current directory holds an executable
// file of that name, else the first one along PATH, else the one in ownPrograms, so that a
// user's own program of that name always comes first. Empty when there is none.
std::string findProgram(const std::string& name, const std::string& ownPrograms);

// Starts program with exactly one argument, the bytes unchanged and never through a shell, in
// the current directory. The program runs on by itself: nothing waits for it, and it never
// becomes a zombie of this process. False when it could not be started.
[[nodiscard]] bool startDetached(const std::string& program, const std::string& argument);

// findProgram with Quillfen's own programs last, then startDetached; false when the name stands
// for no program.
[[nodiscard]] bool startProgram(const std::string& name, const std::string& argument);

} // namespace qf::host
