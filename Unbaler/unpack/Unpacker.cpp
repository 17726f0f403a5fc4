#include "unpack/Unpacker.h"

#include "unpack/ImagePair.h"
#include "unpack/PackReader.h"

#include "platform/folders/known_folders.h"

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/intl.h>
#include <wx/translation.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include <dirent.h>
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
// The archive is written under a temporary name beside it, "<archive>.XXXXXX", and renamed
// over the archive only once it is complete.
constexpr const char* kPartSuffix = ".XXXXXX";

// Removes what runs that were killed before their rename left behind.
void RemoveStaleParts(const wxString& destination)
{
    const std::string path(destination.fn_str());
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
    const std::size_t length = prefix.size() + std::strlen(kPartSuffix) - 1;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return;
    while (const dirent* item = ::readdir(dir.get())) {
        const std::string name = item->d_name;
        if (name.size() == length && name.compare(0, prefix.size(), prefix) == 0)
            ::unlink((folder + "/" + name).c_str());
    }
}

// A new file beside the archive, deleted on every way out unless it was renamed over it.
class PartFile {
public:
    explicit PartFile(const wxString& destination)
        : path_(std::string(destination.fn_str()) + kPartSuffix)
    {
        const int fd = ::mkstemp(path_.data());
        if (fd < 0) {
            path_.clear();
            return;
        }
        ::fchmod(fd, 0644);
        file_ = ::fdopen(fd, "wb");
        if (!file_)
            ::close(fd);
    }
    ~PartFile()
    {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // The open file; its stream takes it over.
    std::FILE* File() const { return file_; }
    bool IsOk() const { return file_ != nullptr; }
    // Makes the closed part the archive.
    bool RenameTo(const wxString& destination)
    {
        if (::rename(path_.c_str(), destination.fn_str()) != 0)
            return false;
        path_.clear();
        return true;
    }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

// True for a name that would reach outside the folder it is unpacked into: an absolute
// path (also in the pack's native form, with a drive) or a ".." segment.
bool EscapesItsFolder(const wxString& name)
{
    const bool drive = name.length() >= 2 && name[1] == ':' && name[0] < 0x80
        && std::isalpha(static_cast<int>(name[0].GetValue()));
    if (name.StartsWith("/") || name.StartsWith("\\") || drive)
        return true;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.length(); ++i) {
        if (i < name.length() && name[i] != '/' && name[i] != '\\')
            continue;
        if (name.compare(start, i - start, "..") == 0 && i - start == 2)
            return true;
        start = i + 1;
    }
    return false;
}

// Hands every chunk to `data` up to `limit` bytes; false when the entry is larger.
// Memory grows with the data actually read, never with the size the pack claims.
bool ReadWholeEntry(PackReader& reader, const PackReader::Entry& entry, std::size_t limit,
    Bytes& data)
{
    data.clear();
    return reader.Read(entry, [&](const unsigned char* bytes, std::size_t count) {
        if (data.size() + count > limit)
            return false;
        data.insert(data.end(), bytes, bytes + count);
        return true;
    });
}

class Run {
public:
    Run(const wxString& source, const wxString& destination, UnpackObserver& observer,
        const UnpackLimits& limits)
        : source_(source), destination_(destination), observer_(observer), limits_(limits) {}

    void Execute();

private:
    struct Item {
        const PackReader::Entry* entry = nullptr;
        bool isDir = false;
    };
    // Ordered by the names written to the archive.
    using EntryMap = std::map<wxString, Item>;

    EntryMap ListEntries() const;
    void Walk(const EntryMap& entries);
    void CopyEntry(const wxString& name, const PackReader::Entry& entry);
    void ConvertPair(const wxString& colourName, const PackReader::Entry& colour,
        const wxString& maskName, const PackReader::Entry& mask);
    void Write(const void* data, std::size_t size);
    void CheckWritten();
    [[noreturn]] void FormatError() const;

    wxString source_;
    wxString destination_;
    UnpackObserver& observer_;
    UnpackLimits limits_;
    std::unique_ptr<PackReader> in_;
    std::unique_ptr<wxZipOutputStream> out_;
    std::uint64_t written_ = 0;
    std::uint64_t writeLimit_ = 0;
    bool conversionFailed_ = false;
};

void Run::FormatError() const
{
    throw Exception(Message("File '%s' format error", source_));
}

void Run::Execute()
{
    if (!FileExists(source_)) {
        if (FileExists(destination_))
            return; // an archive of an earlier run stays as it is
        throw Exception();
    }
    if (NameExists(destination_) && ::unlink(destination_.fn_str()) != 0)
        throw Exception(Message("Can't delete resource file '%s'", destination_));
    RemoveStaleParts(destination_);

    wxLogNull quiet; // failures are reported by this run's own messages
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> sourceFile(
        std::fopen(source_.fn_str(), "rb"), std::fclose);
    if (!sourceFile)
        throw Exception(Message("Can't open file '%s'", source_));
    PartFile part(destination_);
    if (!part.IsOk())
        throw Exception(Message("Can't create file '%s'", destination_));
    wxFFileOutputStream destinationFile(part.File());

    try {
        in_ = std::make_unique<PackReader>(sourceFile.get());
    } catch (const PackReader::FormatError&) {
        FormatError();
    }
    out_ = std::make_unique<wxZipOutputStream>(destinationFile, 0, wxConvUTF8);
    struct Closer {
        Run& run;
        ~Closer() { run.out_.reset(); run.in_.reset(); }
    } closer{*this};
    if (!out_->IsOk())
        throw Exception(Message("Error while open file '%s'", destination_));

    // A pack expands at most this much: more is a deflate bomb.
    const std::uint64_t packSize = in_->FileSize();
    const std::uint64_t perByte = limits_.bytesPerPackByte;
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t scaled = perByte != 0 && packSize > max / perByte ? max : packSize * perByte;
    writeLimit_ = scaled > max - limits_.extraBytes ? max : scaled + limits_.extraBytes;

    try {
        Walk(ListEntries());
    } catch (const PackReader::FormatError&) {
        FormatError();
    }
    // Each picture that did not convert was reported; an archive without it would
    // leave the game without the picture, so the run fails.
    if (conversionFailed_)
        throw Exception();

    // The archive counts only once its directory is written and on the disk.
    if (!out_->Close())
        throw Exception(Message("Error while writing file '%s'", destination_));
    out_.reset();
    if (std::fflush(part.File()) != 0 || ::fsync(::fileno(part.File())) != 0 || !destinationFile.Close()
        || !part.RenameTo(destination_))
        throw Exception(Message("Error while writing file '%s'", destination_));
}

Run::EntryMap Run::ListEntries() const
{
    // Every name must stay a name inside the archive and stand for one entry: a name
    // that is empty, leaves its folder or repeats another once written is damage, never
    // a silent merge.
    EntryMap entries;
    for (const PackReader::Entry& entry : in_->Entries()) {
        // A NUL would cut the name short once written.
        if (entry.name.empty() || entry.name.find(wxUniChar(0)) != wxString::npos
            || EscapesItsFolder(entry.name))
            FormatError();
        Item item{&entry, false};
        const wxString name = wxZipEntry::GetInternalName(entry.name, wxPATH_UNIX, &item.isDir);
        if (name.empty() || !entries.emplace(name, item).second)
            FormatError();
    }
    return entries;
}

void Run::Walk(const EntryMap& entries)
{
    const std::size_t total = entries.size();
    std::size_t i = 0;
    for (const auto& [name, item] : entries) {
        if (observer_.IsCancelled())
            throw Exception();
        if (i % 100 == 0)
            observer_.ReportProgress(static_cast<int>(i * 100 / total));
        ++i;

        if (item.isDir) {
            out_->PutNextDirEntry(name, wxDateTime::Now());
            CheckWritten();
            continue;
        }
        if (EndsWith(name, ".a"))
            continue; // masks reach the output only inside their colour image
        if (EndsWith(name, ".jpg")) {
            const wxString maskName = ReplaceAll(name, ".jpg", ".a");
            const auto mask = entries.find(maskName);
            if (mask != entries.end() && !mask->second.isDir) {
                ConvertPair(name, *item.entry, maskName, *mask->second.entry);
                continue;
            }
        }
        CopyEntry(name, *item.entry);
    }
}

void Run::CheckWritten()
{
    if (!out_->IsOk())
        throw Exception(Message("Error while writing file '%s'", destination_));
}

void Run::Write(const void* data, std::size_t size)
{
    if (size > writeLimit_ - written_)
        FormatError();
    written_ += size;
    out_->Write(data, size);
    CheckWritten();
}

void Run::CopyEntry(const wxString& name, const PackReader::Entry& entry)
{
    out_->PutNextEntry(name, wxDateTime::Now());
    CheckWritten();
    in_->Read(entry, [&](const unsigned char* bytes, std::size_t count) {
        Write(bytes, count);
        return true;
    });
    out_->CloseEntry();
    CheckWritten();
}

void Run::ConvertPair(const wxString& colourName, const PackReader::Entry& colour,
    const wxString& maskName, const PackReader::Entry& mask)
{
    Bytes tga;
    {
        Bytes colourData;
        Bytes maskData;
        try {
            if (!ReadWholeEntry(*in_, colour, kMaxImageEntryBytes, colourData))
                throw ConversionError(ConversionError::Source::Colour, "colour image too large");
            if (!ReadWholeEntry(*in_, mask, kMaxImageEntryBytes, maskData))
                throw ConversionError(ConversionError::Source::Mask, "mask too large");
            tga = JoinColourAndMask(colourData, maskData);
        } catch (const ConversionError& error) {
            const wxString& failed =
                error.source() == ConversionError::Source::Colour ? colourName : maskName;
            observer_.ShowMessage(Message("Error while converting file '%s'", failed),
                wxGetTranslation("Conversion error"));
            conversionFailed_ = true;
            return;
        }
    }
    if (tga.empty())
        return;
    out_->PutNextEntry(ReplaceAll(colourName, ".jpg", ".tga"), wxDateTime::Now());
    CheckWritten();
    Write(tga.data(), tga.size());
    out_->CloseEntry();
    CheckWritten();
}

} // namespace

wxString GetSharedDataPath()
{
    const wxString path = wxString::FromUTF8(platformCommonDataFolder()) + "/" + kTitleWord + "/";
    platformCreateFolders(std::string(path.utf8_str()));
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

bool Unpack(const wxString& source, const wxString& destination, UnpackObserver& observer,
    const UnpackLimits& limits)
{
    wxString message;
    try {
        Run(source, destination, observer, limits).Execute();
        return true;
    } catch (const Exception& failure) {
        message = failure.GetMessage();
    } catch (...) {
        // Anything else (no memory for an entry, a failure inside a library) ends the run
        // the same way: the caller must always learn that it is over.
        message = Message("Unexpected error while unpacking file '%s'", source);
    }
    if (!message.empty())
        observer.ShowMessage(message, wxGetTranslation("Error while unpacking"));
    return false;
}

int AbandonRun(const wxString& destination)
{
    RemoveStaleParts(destination);
    return FinishRun(false, destination);
}

int FinishWithoutRun(const wxString& source, const wxString& destination)
{
    // What a run would do: with no pack an earlier archive is the result, untouched.
    if (!FileExists(source) && FileExists(destination))
        return 0;
    return FinishRun(false, destination);
}

int FinishRun(bool succeeded, const wxString& destination)
{
    if (succeeded)
        return 0;
    ::unlink(destination.fn_str());
    return 3;
}

} // namespace unbaler
