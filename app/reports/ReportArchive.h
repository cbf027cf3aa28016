#pragma once
#include <string>

// The saved report pages in "Reports" (relative to the current folder, the
// data folder), which the ZIP export archives.

// A report name or number made fit for a file name inside "Reports": the path
// separators "/" and "\" (a zip entry with a backslash is a path to some
// unzippers) and NUL become "_".
std::string ArchiveSafeName(std::string name);

// Brings "Reports" up to date for measurement `measId`: for every ReportList
// row the old "Reports/<number>-<name>.htm" is removed and, when the
// examinee's show column selects the report, its page in "Temp" is copied
// there; then the overall summary page is copied as number "00". Missing
// source pages are skipped and other files in "Reports" are left as they are.
// False when the header or ReportList could not be read (the database class
// has shown its failure); the archive is then not to be written.
bool CollectReportPages(int measId);
