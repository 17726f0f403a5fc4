#include <IL/il.h> // before wx, which defines _UNICODE

#include "MainFrame.h"

#include "Unbaler.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <future>
#include <memory>

wxDEFINE_EVENT(EVT_UNPACK_PROGRESS, wxCommandEvent);
wxDEFINE_EVENT(EVT_UNPACK_FINISHED, wxCommandEvent);
wxDEFINE_EVENT(EVT_UNPACK_MESSAGE, wxThreadEvent);

namespace {

// A message of the worker, shown by the GUI thread; the worker waits until it was seen.
struct PendingMessage {
    wxString text;
    wxString caption;
    std::promise<void> seen;
};

} // namespace

wxBEGIN_EVENT_TABLE(MainFrame, MainFrameBase)
    EVT_COMMAND(wxID_ANY, EVT_UNPACK_PROGRESS, MainFrame::OnProgress)
    EVT_COMMAND(wxID_ANY, EVT_UNPACK_FINISHED, MainFrame::OnFinish)
    wx__DECLARE_EVT1(EVT_UNPACK_MESSAGE, wxID_ANY, wxThreadEventHandler(MainFrame::OnMessage))
    EVT_CLOSE(MainFrame::OnClose)
    EVT_TIMER(wxID_ANY, MainFrame::OnAbandon)
wxEND_EVENT_TABLE()

MainFrame::MainFrame(Unbaler* app)
    : MainFrameBase(nullptr, wxID_ANY, _("Unpacking resources...")),
      wxThread(wxTHREAD_JOINABLE), m_app(app), m_abandon(this)
{
    ilInit();
}

MainFrame::~MainFrame()
{
    ilShutDown();
}

bool MainFrame::StartWorker()
{
    return wxThread::Create() == wxTHREAD_NO_ERROR && wxThread::Run() == wxTHREAD_NO_ERROR;
}

wxThread::ExitCode MainFrame::Entry()
{
    bool succeeded = false;
    try {
        succeeded = unbaler::Unpack(unbaler::DefaultPackPath(), unbaler::DefaultArchivePath(), *this);
    } catch (...) {
        // Unpack reports its own failures; only a failure to report one lands here. The
        // run has failed either way, and the window must still learn that it is over.
    }
    if (succeeded)
        m_app->SetSucceeded();
    m_finished = true;
    PostFrameEvent(EVT_UNPACK_FINISHED);
    return 0;
}

void MainFrame::ReportProgress(int percent)
{
    m_progress = percent;
    PostFrameEvent(EVT_UNPACK_PROGRESS);
}

bool MainFrame::IsCancelled()
{
    return m_cancelled;
}

void MainFrame::ShowMessage(const wxString& text, const wxString& caption)
{
    auto message = std::make_shared<PendingMessage>();
    message->text = text;
    message->caption = caption;
    std::future<void> seen = message->seen.get_future();
    auto* event = new wxThreadEvent(EVT_UNPACK_MESSAGE, wxID_ANY);
    event->SetPayload(message);
    wxQueueEvent(this, event);
    seen.wait();
}

void MainFrame::PostFrameEvent(wxEventType type)
{
    wxQueueEvent(this, new wxCommandEvent(type, wxID_ANY));
}

void MainFrame::OnProgress(wxCommandEvent&)
{
    m_gauge->SetValue(m_progress);
}

void MainFrame::OnFinish(wxCommandEvent&)
{
    wxThread::Wait();
    Destroy();
}

void MainFrame::OnMessage(wxThreadEvent& event)
{
    auto message = event.GetPayload<std::shared_ptr<PendingMessage>>();
    wxMessageBox(message->text, message->caption, wxOK | wxCENTRE);
    message->seen.set_value();
}

void MainFrame::RequestCancel()
{
    m_cancelled = true;
    if (!m_abandon.IsRunning())
        m_abandon.StartOnce(kAbandonMilliseconds);
}

void MainFrame::OnAbandon(wxTimerEvent&)
{
    if (m_finished)
        return;
    // The worker cannot be interrupted inside a library call: the run ends here, as a
    // failed run ends, its partial archive removed.
    std::_Exit(unbaler::AbandonRun(unbaler::DefaultArchivePath()));
}

void MainFrame::OnCancel(wxCommandEvent&)
{
    RequestCancel();
}

void MainFrame::OnClose(wxCloseEvent& event)
{
    RequestCancel();
    // The window stays until the worker has finished; OnFinish closes it.
    if (event.CanVeto())
        event.Veto();
}
