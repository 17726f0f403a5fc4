#pragma once

#include <wx/app.h>
#include <wx/intl.h>

#include <atomic>
#include <memory>

class MainFrame;

// The unpacker program: one window with a progress gauge over a worker thread. The
// process exit code is 0 when the archive was written (or an earlier one stays), else 3.
class Unbaler : public wxApp {
public:
    Unbaler();

    bool OnInit() override;
    int OnRun() override;

    // Set by the worker when the whole run succeeded.
    void SetSucceeded() { m_succeeded = true; }

private:
    MainFrame* m_frame = nullptr;
    std::atomic<bool> m_succeeded{false};
    bool m_started = false;
    std::unique_ptr<wxLocale> m_locale;
};

wxDECLARE_APP(Unbaler);
