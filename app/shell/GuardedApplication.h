#pragma once
#include <QApplication>

#include <functional>

// The program's application object. Its event loop is the last guard: an
// exception that some handler let through is shown to the user (a database
// error with the database's own text, as a failed query is) and the program
// goes on, instead of ending without a word.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // One delivery under the guard: its result, or false (not handled) after
    // showing the exception it threw.
    static bool Deliver(const std::function<bool()>& delivery);
};
