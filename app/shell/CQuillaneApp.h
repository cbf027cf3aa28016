#pragma once
#include <memory>

class CMainFrame;

// Start-up and shut-down of the program, around the application's event loop.
class CQuillaneApp {
public:
    CQuillaneApp();
    ~CQuillaneApp();

    // Builds the main frame, shows the splash picture, then the frame. Needs a QApplication.
    bool InitInstance();
    // Runs until the frame is closed; returns the loop's exit code.
    int Run();
    // Releases what InitInstance set up; returns `code`.
    int ExitInstance(int code);

    std::unique_ptr<CMainFrame> m_pMainWnd;
};
