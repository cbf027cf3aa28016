#pragma once
// Shared pieces of the report-page tests: a data folder with one generated
// measurement, answers to the modal dialogs the pages open, and a stand-in
// for the frame's page switching.
#include "tests/reports/DataFolder.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QAbstractButton;
class QWidget;

// How often the pages asked the frame for the list page.
// True when pressing `back` shows the frame's list page.
bool BackGoesToTheListPage(QAbstractButton* back);

// A data folder made the current folder, the clock fixed and messages
// recorded; Measure() adds an examinee with one measurement and runs the
// report generation for it.
class PagesFolder : public DataFolder {
public:
    PagesFolder();
    ~PagesFolder();
    int Measure(const Examinee& examinee = {}, double date = NoonOf(2025, 6, 15));
    // The texts of the messages shown since the last call.
    static std::vector<std::string> Messages();
};

// Answers the modal dialogs opened while `action` runs, in order: each
// answer gets the dialog and returns; the dialog is rejected when the
// answer has not closed it. Dialogs beyond the answers are rejected.
// Returns the class names of the dialogs seen.
using DialogAnswer = std::function<void(QWidget* dialog)>;
QStringList AnswerDialogs(const std::function<void()>& action, const std::vector<DialogAnswer>& answers = {});

// An answer for a file dialog: picks `path` and accepts; `title` and
// `proposed` (the file name it suggested) receive what the dialog showed.
DialogAnswer ChooseFile(const QString& path, QString* title = nullptr, QString* proposed = nullptr);

// Waits until `done` holds or the time is up; true when it held.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 30000);

// A local path's address as the pages build it.
QString PageAddress(const std::string& relative);
