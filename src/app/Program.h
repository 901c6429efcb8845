#pragma once

// The program from its start to its end, as main() runs it: the application
// object, the wiring, the start-up and the main window's message loop.
// Returns the exit code; a start that halts ends the process itself
// (modNew::EndProgram).
namespace Program {

int run(int argc, char *argv[]);

} // namespace Program
