#pragma once

#include <QString>

// The program's own folder for the temporary files of its reports, under
// the system's temporary folder: made on first use, removed when the
// program ends. A folder that a program left behind when it was killed is
// removed at the next start, by whichever copy of the program starts next;
// the folders of copies that still run are left alone.
namespace ReportScratch {

// The folder; empty when none can be made, the system's temporary folder
// missing among the reasons (the reports then keep their pages in memory).
QString folder();
// Removes the folders of programs that no longer run.
void removeLeftovers();
// What the folders are named, in the system's temporary folder.
inline constexpr char kPrefix[] = "zevkul-reports-";

} // namespace ReportScratch
