#pragma once
#include <memory>

class CMainFrame;
class InstanceGuard;

// Start-up and shut-down of the program, around the application's event loop.
class CQuillaneApp {
public:
    CQuillaneApp();
    ~CQuillaneApp();

    // Builds the main frame, shows the splash picture, then the frame. Needs a
    // QApplication. False when the program is to end at once (exit code 0):
    // another run works in the data folder and was asked to come forward.
    bool InitInstance();
    // Runs until the frame is closed; returns the loop's exit code.
    int Run();
    // Releases what InitInstance set up; returns `code`.
    int ExitInstance(int code);

    std::unique_ptr<InstanceGuard> m_pInstance; // outlives the frame
    std::unique_ptr<CMainFrame> m_pMainWnd;
};
