// The unpacker's core on packs: the input is the pack file, turned into an
// archive in a temporary folder.  The archive may grow to 64 times the pack
// plus 64 MiB here (the program allows 1 GiB more), so that a deflate bomb is
// stopped within the time one input may take; the check is the same.
#include <IL/il.h>  // before wx, which defines _UNICODE

#include <wx/init.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "unpack/Unpacker.h"

namespace {

class QuietObserver : public unbaler::UnpackObserver {
public:
    void ReportProgress(int) override {}
    bool IsCancelled() override { return false; }
    void ShowMessage(const wxString&, const wxString&) override {}
};

struct Setup {
    Setup()
    {
        wxInitialize();
        ilInit();
        char pattern[] = "/tmp/unpack_fuzz_XXXXXX";
        if (const char* made = mkdtemp(pattern))
            folder = made;
    }
    ~Setup()
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    const std::string pack = setup.folder + "/resources.pak";
    const std::string archive = setup.folder + "/resources.dat";
    {
        std::ofstream out(pack, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    QuietObserver observer;
    unbaler::UnpackLimits limits;
    limits.extraBytes = std::uint64_t{64} << 20;
    unbaler::Unpack(wxString::FromUTF8(pack.c_str()), wxString::FromUTF8(archive.c_str()), observer, limits);
    std::remove(archive.c_str());
    return 0;
}
