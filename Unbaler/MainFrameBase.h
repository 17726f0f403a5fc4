#pragma once

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>

// The window layout: a progress gauge and a Cancel button in one row.
class MainFrameBase : public wxFrame {
public:
    MainFrameBase(wxWindow* parent = nullptr, wxWindowID id = wxID_ANY,
        const wxString& title = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
        const wxSize& size = wxDefaultSize, long style = wxCAPTION | wxTAB_TRAVERSAL,
        const wxString& name = "frame");
    ~MainFrameBase() override;

protected:
    wxGauge* m_gauge = nullptr;
    wxButton* m_cancelButton = nullptr;

    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }
};
