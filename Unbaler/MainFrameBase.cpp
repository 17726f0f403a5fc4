/*
 * Puts the gauge and the button in a row, fits the window around them and routes the button's
 * click to OnCancel.
 */
#include "MainFrameBase.h"

#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>

MainFrameBase::MainFrameBase(wxWindow* parent, wxWindowID id, const wxString& title,
    const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxFrame(parent, id, title, pos, size, style, name)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    // With a range of 100, a percentage serves directly as the gauge's value.
    m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(350, -1),
        wxGA_HORIZONTAL, wxDefaultValidator, "gauge");
    sizer->Add(m_gauge, 0, wxALL, 5);
    m_cancelButton = new wxButton(this, wxID_ANY, _("Cancel"), wxDefaultPosition,
        wxDefaultSize, 0, wxDefaultValidator, "button");
    sizer->Add(m_cancelButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    SetSizer(sizer);
    sizer->Fit(this);
    Layout();

    // OnCancel is virtual, so a click reaches a derived class's override.
    m_cancelButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
        wxCommandEventHandler(MainFrameBase::OnCancel), nullptr, this);
}

MainFrameBase::~MainFrameBase()
{
    // The arguments must match those of Connect to find the handler. The button still exists here,
    // as the base destructors delete child windows later.
    m_cancelButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
        wxCommandEventHandler(MainFrameBase::OnCancel), nullptr, this);
}
