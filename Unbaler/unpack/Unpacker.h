#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

namespace unbaler {

// File names and the title word of the data folder.
extern const wxString kArchiveFileName; // "resources.dat"
extern const wxString kPackFileName;    // "resources.pak"
extern const wxString kTitleWord;       // "Gloamwick"

// The one failure of an unpacking run. An empty message means a failure that shows
// nothing.
class Exception {
public:
    explicit Exception(const wxString& message = wxString()) : message_(message) {}
    const wxString& GetMessage() const { return message_; }

private:
    wxString message_;
};

// What a run needs from its surroundings. Called on the thread that runs the unpacking.
class UnpackObserver {
public:
    virtual ~UnpackObserver() = default;
    // The percentage done (0 to 99), every 100 entries.
    virtual void ReportProgress(int percent) = 0;
    // Read before each entry; true ends the run as a failure without a message.
    virtual bool IsCancelled() = 0;
    // Shows a message and returns once it was seen.
    virtual void ShowMessage(const wxString& text, const wxString& caption) = 0;
};

// The folder "Gloamwick" under the common application-data folder ($XDG_CACHE_HOME,
// else ~/.cache), created when missing (failures ignored), with a trailing '/'.
wxString GetSharedDataPath();

// The pack in the current folder and the archive in the shared data folder.
wxString DefaultPackPath();
wxString DefaultArchivePath();

// How far an archive may grow beyond its pack: `bytesPerPackByte` times the pack's size
// plus `extraBytes`. Packed content is far below it; a deflate bomb passes it.
struct UnpackLimits {
    std::uint64_t bytesPerPackByte = 64;
    std::uint64_t extraBytes = std::uint64_t{1} << 30;
};

// Turns the ZIP pack `source` into the ZIP archive `destination`: entries in ascending
// name order, all stored, dated now; "x.jpg" with a mask "x.a" becomes the 32-bit TGA
// "x.tga", masks are dropped, everything else is copied. A missing pack with an
// existing archive is a success that touches nothing. A pair that does not convert is
// reported and the run goes on to report the rest, then fails. The archive is written beside
// `destination` under a temporary name and takes its name only when complete, so a run
// that fails or is killed never leaves a partial archive. A pack whose entries overlap,
// whose names are empty, repeat one another or leave their folder ("..", absolute
// paths), or that would grow past `limits`, is a format error. Failures of every kind
// show their message (when there is one) through the observer and return false; nothing
// is thrown. DevIL must be initialised.
bool Unpack(const wxString& source, const wxString& destination, UnpackObserver& observer,
    const UnpackLimits& limits = UnpackLimits());

// The process exit code of a run: 0 on success; else the archive is deleted and 3.
int FinishRun(bool succeeded, const wxString& destination);

// The exit code of a run abandoned while it works: its partial archive beside
// `destination` is removed, then as FinishRun's failure.
int AbandonRun(const wxString& destination);

// The exit code when no run could start (no window): 0, touching nothing, when there is
// no pack but an archive of an earlier run, as a run would end; else FinishRun's failure.
int FinishWithoutRun(const wxString& source, const wxString& destination);

// Largest entry read wholly into memory for an image conversion. Larger image entries
// are conversion failures.
constexpr std::size_t kMaxImageEntryBytes = 256u << 20;

} // namespace unbaler
