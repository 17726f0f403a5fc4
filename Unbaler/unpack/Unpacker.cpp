#include "unpack/Unpacker.h"

#include "unpack/ImagePair.h"

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/intl.h>
#include <wx/translation.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace unbaler {

const wxString kArchiveFileName = "resources.dat";
const wxString kPackFileName = "resources.pak";
const wxString kTitleWord = "Gloamwick";

namespace {

// A catalog text with its "%s" replaced by `argument`. The argument is inserted as
// plain text, so neither a path nor a translated text is ever read as a format.
wxString Message(const char* text, const wxString& argument)
{
    wxString message = wxGetTranslation(text);
    message.Replace("%s", argument, false);
    return message;
}

bool EndsWith(const wxString& name, const char* suffix)
{
    return name.EndsWith(suffix);
}

wxString ReplaceAll(wxString name, const char* from, const char* to)
{
    name.Replace(from, to, true);
    return name;
}

bool FileExists(const wxString& path)
{
    struct stat st {};
    return ::stat(path.fn_str(), &st) == 0;
}

// True for any name, a dangling link included: an old archive is removed, never written
// through.
bool NameExists(const wxString& path)
{
    struct stat st {};
    return ::lstat(path.fn_str(), &st) == 0;
}

// Creates every missing folder of `path`: the cache folder itself may not exist yet on
// a fresh account. Failures are left to the creation of the archive to report.
void CreateFolders(const wxString& path)
{
    for (std::size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const wxString partial = slash == wxString::npos ? path : path.Left(slash);
        if (!partial.empty())
            ::mkdir(partial.fn_str(), 0700);
        if (slash == wxString::npos)
            break;
    }
}

// Hands the open entry of `zip` to `sink` in chunks until its end. Throws when the
// pack's data is damaged (a CRC mismatch, a truncated entry); `sink` returns false to
// stop early.
template <typename Sink>
bool PumpEntry(wxZipInputStream& zip, const wxString& sourcePath, Sink&& sink)
{
    unsigned char chunk[64 * 1024];
    for (;;) {
        zip.Read(chunk, sizeof chunk);
        const std::size_t got = zip.LastRead();
        if (got > 0 && !sink(chunk, got))
            return false;
        const wxStreamError state = zip.GetLastError();
        if (state == wxSTREAM_EOF)
            return true;
        if (state != wxSTREAM_NO_ERROR || got == 0)
            throw Exception(Message("File '%s' format error", sourcePath));
    }
}

// Reads the open entry of `zip` wholly, up to `limit` bytes; false when it is larger.
// Memory grows with the data actually read, never with the size the pack claims.
bool ReadWholeEntry(wxZipInputStream& zip, std::size_t limit, Bytes& data,
    const wxString& sourcePath)
{
    data.clear();
    return PumpEntry(zip, sourcePath, [&](const unsigned char* bytes, std::size_t count) {
        if (data.size() + count > limit)
            return false;
        data.insert(data.end(), bytes, bytes + count);
        return true;
    });
}

class Run {
public:
    Run(const wxString& source, const wxString& destination, UnpackObserver& observer)
        : source_(source), destination_(destination), observer_(observer) {}

    void Execute();

private:
    using EntryMap = std::map<wxString, std::unique_ptr<wxZipEntry>>;

    void CopyEntry(wxZipEntry& entry);
    void ConvertPair(wxZipEntry& colour, wxZipEntry& mask);
    void OpenEntry(wxZipEntry& entry);
    void CheckWritten();

    wxString source_;
    wxString destination_;
    UnpackObserver& observer_;
    std::unique_ptr<wxZipInputStream> in_;
    std::unique_ptr<wxZipOutputStream> out_;
};

void Run::Execute()
{
    if (!FileExists(source_)) {
        if (FileExists(destination_))
            return; // an archive of an earlier run stays as it is
        throw Exception();
    }
    if (NameExists(destination_) && ::unlink(destination_.fn_str()) != 0)
        throw Exception(Message("Can't delete resource file '%s'", destination_));

    wxLogNull quiet; // failures are reported by this run's own messages
    wxFFileInputStream sourceFile(source_);
    if (!sourceFile.IsOk())
        throw Exception(Message("Can't open file '%s'", source_));
    wxFFileOutputStream destinationFile(destination_);
    if (!destinationFile.IsOk())
        throw Exception(Message("Can't create file '%s'", destination_));

    in_ = std::make_unique<wxZipInputStream>(sourceFile, wxConvUTF8);
    out_ = std::make_unique<wxZipOutputStream>(destinationFile, 0, wxConvUTF8);
    struct Closer {
        Run& run;
        ~Closer() { run.out_.reset(); run.in_.reset(); }
    } closer{*this};
    if (!in_->IsOk())
        throw Exception(Message("File '%s' format error", source_));
    if (!out_->IsOk())
        throw Exception(Message("Error while open file '%s'", destination_));

    EntryMap entries;
    while (wxZipEntry* entry = in_->GetNextEntry())
        entries[entry->GetName(wxPATH_UNIX)] = std::unique_ptr<wxZipEntry>(entry);
    // The listing must end at the end of the directory, not at damaged data.
    if (in_->GetLastError() != wxSTREAM_EOF)
        throw Exception(Message("File '%s' format error", source_));

    const std::size_t total = entries.size();
    std::size_t i = 0;
    for (auto& [name, entry] : entries) {
        if (observer_.IsCancelled())
            throw Exception();
        if (i % 100 == 0)
            observer_.ReportProgress(static_cast<int>(i * 100 / total));
        ++i;

        if (EndsWith(name, ".a"))
            continue; // masks reach the output only inside their colour image
        if (EndsWith(name, ".jpg")) {
            const auto mask = entries.find(ReplaceAll(name, ".jpg", ".a"));
            if (mask != entries.end()) {
                ConvertPair(*entry, *mask->second);
                continue;
            }
        }
        CopyEntry(*entry);
    }

    if (!out_->Close())
        throw Exception(Message("Error while writing file '%s'", destination_));
    out_.reset();
    if (!destinationFile.Close())
        throw Exception(Message("Error while writing file '%s'", destination_));
}

void Run::OpenEntry(wxZipEntry& entry)
{
    if (!in_->OpenEntry(entry))
        throw Exception(Message("File '%s' format error", source_));
}

void Run::CheckWritten()
{
    if (!out_->IsOk())
        throw Exception(Message("Error while writing file '%s'", destination_));
}

void Run::CopyEntry(wxZipEntry& entry)
{
    const wxString name = entry.GetName(wxPATH_UNIX);
    if (entry.IsDir()) {
        out_->PutNextDirEntry(name, wxDateTime::Now());
        CheckWritten();
        return;
    }
    OpenEntry(entry);
    out_->PutNextEntry(name, wxDateTime::Now());
    CheckWritten();
    PumpEntry(*in_, source_, [&](const unsigned char* bytes, std::size_t count) {
        out_->Write(bytes, count);
        CheckWritten();
        return true;
    });
    out_->CloseEntry();
    CheckWritten();
}

void Run::ConvertPair(wxZipEntry& colour, wxZipEntry& mask)
{
    const wxString colourName = colour.GetName(wxPATH_UNIX);
    const wxString maskName = mask.GetName(wxPATH_UNIX);
    Bytes tga;
    {
        Bytes colourData;
        Bytes maskData;
        try {
            OpenEntry(colour);
            if (!ReadWholeEntry(*in_, kMaxImageEntryBytes, colourData, source_))
                throw ConversionError(ConversionError::Source::Colour, "colour image too large");
            OpenEntry(mask);
            if (!ReadWholeEntry(*in_, kMaxImageEntryBytes, maskData, source_))
                throw ConversionError(ConversionError::Source::Mask, "mask too large");
            tga = JoinColourAndMask(colourData, maskData);
        } catch (const ConversionError& error) {
            const wxString& failed =
                error.source() == ConversionError::Source::Colour ? colourName : maskName;
            observer_.ShowMessage(Message("Error while converting file '%s'", failed),
                wxGetTranslation("Conversion error"));
            return;
        }
    }
    if (tga.empty())
        return;
    out_->PutNextEntry(ReplaceAll(colourName, ".jpg", ".tga"), wxDateTime::Now());
    CheckWritten();
    out_->Write(tga.data(), tga.size());
    out_->CloseEntry();
    CheckWritten();
}

wxString HomeFolder(const char* variable, const char* fallbackUnderHome)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return wxString::FromUTF8(value);
    const char* home = std::getenv("HOME");
    return wxString::FromUTF8(home ? home : "") + "/" + fallbackUnderHome;
}

} // namespace

wxString GetSharedDataPath()
{
    const wxString path = HomeFolder("XDG_CACHE_HOME", ".cache") + "/" + kTitleWord + "/";
    CreateFolders(path);
    return path;
}

wxString DefaultPackPath()
{
    return wxGetCwd() + wxFileName::GetPathSeparator() + kPackFileName;
}

wxString DefaultArchivePath()
{
    return GetSharedDataPath() + kArchiveFileName;
}

bool Unpack(const wxString& source, const wxString& destination, UnpackObserver& observer)
{
    try {
        Run(source, destination, observer).Execute();
        return true;
    } catch (const Exception& failure) {
        if (!failure.GetMessage().empty())
            observer.ShowMessage(failure.GetMessage(), wxGetTranslation("Error while unpacking"));
        return false;
    }
}

int FinishRun(bool succeeded, const wxString& destination)
{
    if (succeeded)
        return 0;
    ::unlink(destination.fn_str());
    return 3;
}

} // namespace unbaler
