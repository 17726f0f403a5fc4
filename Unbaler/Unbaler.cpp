#include "Unbaler.h"

#include "MainFrame.h"
#include "unpack/Unpacker.h"

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>

#include <cstdio>

wxIMPLEMENT_APP_NO_MAIN(Unbaler);

int main(int argc, char** argv)
{
    wxDISABLE_DEBUG_SUPPORT();
    // OnRun gives 0 or 3. Anything else means the toolkit could not start (no display):
    // OnRun never ran, so its clean-up and exit code are given here.
    const int code = wxEntry(argc, argv);
    if (code == 0 || code == 3)
        return code;
    std::fputs("Unbaler: cannot open its window (is a display available?); nothing was unpacked\n",
        stderr);
    return unbaler::FinishWithoutRun(unbaler::DefaultPackPath(), unbaler::DefaultArchivePath());
}

Unbaler::Unbaler() = default;

bool Unbaler::OnInit()
{
    // No command line is read: the base class's parsing is skipped on purpose.
    m_locale = std::make_unique<wxLocale>();
    {
        // The system may lack an English C locale; the catalog lookup works without it.
        wxLogNull quiet;
        m_locale->Init(wxLANGUAGE_ENGLISH, wxLOCALE_LOAD_DEFAULT);
        if (!wxTranslations::Get()) {
            wxTranslations::Set(new wxTranslations);
            wxTranslations::Get()->SetLanguage(wxLANGUAGE_ENGLISH);
        }
        wxLocale::AddCatalogLookupPathPrefix(".");
        wxTranslations::Get()->AddCatalog("unbaler");
    }

    m_frame = new MainFrame(this);
    m_frame->Centre(wxBOTH);
    m_frame->Show(true);
    m_started = m_frame->StartWorker();
    if (!m_started) {
        wxMessageBox(_("Can't start the unpacking thread"), _("Error while unpacking"),
            wxOK | wxCENTRE);
        m_frame->Destroy();
        m_frame = nullptr;
    }
    return true;
}

int Unbaler::OnRun()
{
    if (m_started)
        wxApp::OnRun();
    return unbaler::FinishRun(m_succeeded, unbaler::DefaultArchivePath());
}
