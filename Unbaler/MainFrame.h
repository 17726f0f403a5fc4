#pragma once

#include "MainFrameBase.h"
#include "unpack/Unpacker.h"

#include <wx/thread.h>
#include <wx/timer.h>

#include <atomic>

class Unbaler;

wxDECLARE_EVENT(EVT_UNPACK_PROGRESS, wxCommandEvent);
wxDECLARE_EVENT(EVT_UNPACK_FINISHED, wxCommandEvent);
wxDECLARE_EVENT(EVT_UNPACK_MESSAGE, wxThreadEvent);

// The unpacker's window and its worker thread. The worker reaches the window only by
// posted events; the window shows the worker's messages and joins it before it closes.
class MainFrame : public MainFrameBase, public wxThread, private unbaler::UnpackObserver {
public:
    using Exception = unbaler::Exception;

    explicit MainFrame(Unbaler* app);
    ~MainFrame() override;

    // Creates and starts the worker; false when the thread could not be started.
    bool StartWorker();

protected:
    ExitCode Entry() override;
    void OnCancel(wxCommandEvent& event) override;

private:
    void OnProgress(wxCommandEvent& event);
    void OnFinish(wxCommandEvent& event);
    void OnMessage(wxThreadEvent& event);
    void OnClose(wxCloseEvent& event);
    // A cancel or close asks the worker to stop; one that has not stopped in
    // kAbandonMilliseconds (stuck inside a decoder) ends the program as a failed run.
    void RequestCancel();
    void OnAbandon(wxTimerEvent& event);

    // UnpackObserver, called on the worker thread.
    void ReportProgress(int percent) override;
    bool IsCancelled() override;
    void ShowMessage(const wxString& text, const wxString& caption) override;

    void PostFrameEvent(wxEventType type);

    Unbaler* m_app;
    std::atomic<int> m_progress{0};
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_finished{false};
    wxTimer m_abandon;
    static constexpr int kAbandonMilliseconds = 3000;

    wxDECLARE_EVENT_TABLE();
};
