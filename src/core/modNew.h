#pragma once

#include <QString>
#include <functional>

// Start-up of the program: the program folder, the configuration, the two
// database connections, and the hand-over to the login window.
namespace modNew {

// The folder of config.INI and the databases: $ZEVKUL_HOME when set,
// otherwise the folder of the executable.
QString ProgramFolder();
QString ConfigFile();

// Reads the configuration (running the bank set-up when a key is missing),
// opens the connections and shows the login window. Returns false when the
// program is to end (the end handler has been called then).
bool Main();

// Opens, or closes and re-opens, both connections. On failure shows "Can not
// open database. Halting application." and ends the program.
bool OpenConnections();
void CloseConnections();

// Reads the five installation keys into gBankID ... gRRB.
bool ReadConfiguration();

// Ends the program with `code`. Tests replace the handler.
void EndProgram(int code);
void setEndProgramHandler(std::function<void(int)> handler);

// Seams filled in by the application's wiring: the bank set-up window
// (modal) and the login window.
void setBankSetupRunner(std::function<void()> runner);
void setLoginLauncher(std::function<void()> launcher);

} // namespace modNew
