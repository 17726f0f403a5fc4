// The start-up's resource mount chain over a program folder of the test's
// own, with a stand-in unpacker script beside the "program".

#include <gtest/gtest.h>

#include <physfs.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "resource_mount.h"
#include "test_support/zip_writer.h"

namespace fs = std::filesystem;

namespace {

using Outcome = TResourceMount::Outcome;

// Each test gets a fresh root with the program's folder and the common folder side by side.
// staged.dat is a ready archive whose from.txt reads "archive", while the copy in a resources
// folder reads "folder", so the text read back tells which source was mounted.
class ResourceMountTest : public ::testing::Test {
protected:
    ResourceMountTest()
    {
        char pattern[] = "/tmp/resource_mount_XXXXXX";
        root_ = mkdtemp(pattern) ? pattern : "";
        program_ = root_ + "/program";
        common_ = root_ + "/cache";
        fs::create_directories(program_);
        fs::create_directories(common_);
        ZipWriter zip;
        zip.add("from.txt", "archive");
        zip.write(root_ + "/staged.dat");
        PHYSFS_init(nullptr);
    }
    ~ResourceMountTest() override
    {
        // PhysicsFS lets go of the mounted archives before their files are deleted; the error code
        // keeps remove_all from throwing inside a destructor.
        PHYSFS_deinit();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // The unpacker stand-in: notes that it ran and where, copies the staged
    // archive into place when asked to, and exits with the code given.
    void unpacker(bool writesArchive, int exitCode)
    {
        const std::string path = program_ + "/Unbaler";
        std::ofstream script(path);
        script << "#!/bin/sh\npwd > '" << root_ << "/ran'\n";
        if (writesArchive)
            script << "mkdir -p '" << common_ << "/Gloamwick' && cp '" << root_ << "/staged.dat' '"
                   << TResourceMount::ArchivePath(common_) << "'\n";
        script << "exit " << exitCode << "\n";
        // Closed before anything can run it: the buffered text has to reach the file, and Linux
        // refuses to execute a file still open for writing.
        script.close();
        fs::permissions(path, fs::perms::owner_all);
    }
    bool unpackerRan() const { return fs::exists(root_ + "/ran"); }
    std::string readResource(const char* name) const
    {
        PHYSFS_File* file = PHYSFS_openRead(name);
        if (!file)
            return "";
        char buffer[64] = {};
        // Reads at most 63 bytes, enough for the short texts here; an error gives a negative count
        // and, like a missing file, an empty string.
        const PHYSFS_sint64 n = PHYSFS_readBytes(file, buffer, sizeof buffer - 1);
        PHYSFS_close(file);
        return std::string(buffer, n > 0 ? size_t(n) : 0);
    }

    std::string root_, program_, common_;
};

TEST_F(ResourceMountTest, TheFolderBesideTheProgramComesFirst)
{
    fs::create_directories(program_ + "/resources");
    std::ofstream(program_ + "/resources/from.txt") << "folder";
    fs::copy_file(root_ + "/staged.dat", root_ + "/unused.dat");
    fs::create_directories(common_ + "/Gloamwick");
    fs::copy_file(root_ + "/staged.dat", TResourceMount::ArchivePath(common_));
    // All three sources are on offer here; had the unpacker been tried, it would have left "ran"
    // behind.
    unpacker(true, 0);
    EXPECT_EQ(TResourceMount::Mount(program_, common_), Outcome::kFolder);
    EXPECT_EQ(readResource("from.txt"), "folder");
    EXPECT_FALSE(unpackerRan());
}

TEST_F(ResourceMountTest, AnArchiveLeftByAnEarlierUnpackingIsMountedWithoutTheUnpacker)
{
    fs::create_directories(common_ + "/Gloamwick");
    fs::copy_file(root_ + "/staged.dat", TResourceMount::ArchivePath(common_));
    // This script would exit 3 without writing an archive, so kArchive can come only from the file
    // copied above.
    unpacker(false, 3);
    EXPECT_EQ(TResourceMount::Mount(program_, common_), Outcome::kArchive);
    EXPECT_EQ(readResource("from.txt"), "archive");
    EXPECT_FALSE(unpackerRan());
}

TEST_F(ResourceMountTest, TheUnpackersOutcome)
{
    struct Case {
        const char* what;
        bool present;
        bool writesArchive;
        int exitCode;
        Outcome outcome;
    };
    const Case cases[] = {
        {"writes the archive, exits 0", true, true, 0, Outcome::kArchive},
        {"exits 3", true, false, 3, Outcome::kUnpackerFailed},
        {"exits 0 without an archive", true, false, 0, Outcome::kUnpackedNotMounted},
        {"missing", false, false, 0, Outcome::kUnpackerNotStarted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one root, so each starts by undoing the last. Otherwise the archive
        // copied in the first case would still be there, and the second would mount it instead of
        // running its unpacker.
        fs::remove_all(common_ + "/Gloamwick");
        fs::remove(program_ + "/Unbaler");
        fs::remove(root_ + "/ran");
        // A fresh search path: the archive of the case before is gone.
        PHYSFS_deinit();
        PHYSFS_init(nullptr);
        if (c.present)
            unpacker(c.writesArchive, c.exitCode);
        EXPECT_EQ(TResourceMount::Mount(program_, common_), c.outcome);
        // This test makes no resources folder, so only the archive can supply from.txt; an empty
        // text shows that no archive was mounted.
        EXPECT_EQ(readResource("from.txt"), c.outcome == Outcome::kArchive ? "archive" : "");
        if (c.present) {
            // Run in the program's folder.
            std::ifstream ran(root_ + "/ran");
            std::string folder;
            std::getline(ran, folder);
            // Both sides are resolved, so a symbolic link on the way to the folder makes no
            // difference.
            EXPECT_EQ(fs::canonical(folder), fs::canonical(program_));
        }
    }
}

}  // namespace
