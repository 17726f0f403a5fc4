#include <IL/il.h> // before wx, which defines _UNICODE

#include "pack_fixture.h"
#include "unpack/ImagePair.h"
#include "unpack/Unpacker.h"

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/zipstrm.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using fixture::Bytes;
using fixture::Entry;

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new fixture::WxDevIlEnvironment);

// Top half red, bottom half blue, with a green left quarter: any flip or mirror shows.
unsigned Colour(int x, int y, int w, int h)
{
    if (x < w / 4)
        return 0x00C000;
    return y < h / 2 ? 0xE00000 : 0x0000E0;
}
// Left half opaque, right half transparent, a mid-grey band at the bottom.
unsigned Mask(int x, int y, int w, int h)
{
    if (y >= h - 8)
        return 0x80;
    return x < w / 2 ? 0xFF : 0x00;
}

struct Message {
    std::string text;
    std::string caption;
};

class RecordingObserver : public unbaler::UnpackObserver {
public:
    void ReportProgress(int percent) override { progress.push_back(percent); }
    bool IsCancelled() override { return cancelAfter >= 0 && checks++ >= cancelAfter; }
    void ShowMessage(const wxString& text, const wxString& caption) override
    {
        messages.push_back({text.utf8_string(), caption.utf8_string()});
    }

    std::vector<int> progress;
    std::vector<Message> messages;
    int cancelAfter = -1;
    int checks = 0;
};

class UnpackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/unbaler_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        pack_ = (root_ / "resources.pak").string();
        archive_ = (root_ / "out" / "resources.dat").string();
        fs::create_directories(root_ / "out");
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    bool Run() { return unbaler::Unpack(wxString::FromUTF8(pack_), wxString::FromUTF8(archive_), observer_); }

    std::vector<fixture::ArchiveEntry> Output()
    {
        std::vector<fixture::ArchiveEntry> entries;
        EXPECT_TRUE(fixture::ReadArchive(archive_, entries));
        return entries;
    }

    static std::vector<std::string> Names(const std::vector<fixture::ArchiveEntry>& entries)
    {
        std::vector<std::string> names;
        for (const auto& entry : entries)
            names.push_back(entry.name);
        return names;
    }

    fs::path root_;
    std::string pack_;
    std::string archive_;
    RecordingObserver observer_;
};

TEST_F(UnpackTest, FixtureImagesKeepTheirOrientation)
{
    fixture::Image image;
    ASSERT_TRUE(fixture::Decode(fixture::MakeJpeg(64, 32, false, Colour), IL_JPG, 4, image));
    EXPECT_GT(image.At(40, 2)[0], 200);  // top right red
    EXPECT_GT(image.At(40, 30)[2], 200); // bottom right blue
    EXPECT_GT(image.At(2, 16)[1], 150);  // left green
}

TEST_F(UnpackTest, PackBecomesSortedStoredArchiveWithJoinedImages)
{
    const Bytes colour = fixture::MakeJpeg(64, 32, false, Colour);
    const Bytes mask = fixture::MakeJpeg(64, 32, true, Mask);
    const Bytes lone = fixture::MakeJpeg(16, 16, false, Colour);
    fixture::WritePack(pack_, {
        {"zz/file.txt", fixture::Text("zz")},
        {"zz/", {}},
        {"b.jpg", lone},
        {"a.a", mask},
        {"c.a", mask},
        {"D.JPG", lone},
        {"D.A", mask},
        {"dup.txt", fixture::Text("first")},
        {"x.jpg.jpg", colour},
        {"x.a.a", mask},
        {"a.jpg", colour},
        {"../outside.txt", fixture::Text("never a path")},
        {"dup.txt", fixture::Text("second")},
    });

    const wxDateTime before = wxDateTime::Now();
    ASSERT_TRUE(Run());
    const wxDateTime after = wxDateTime::Now();
    EXPECT_TRUE(observer_.messages.empty());

    const auto entries = Output();
    // Map order of the pack's names; masks gone, pairs under ".tga" in the colour's place.
    // Suffixes are case-sensitive: "D.JPG" and "D.A" are plain entries. Names are only
    // names: "../outside.txt" stays one inside the archive.
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"../outside.txt", "D.A", "D.JPG", "a.tga",
        "b.jpg", "dup.txt", "x.tga.tga", "zz/", "zz/file.txt"}));
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.method, wxZIP_METHOD_STORE);
        // ZIP times have a resolution of two seconds.
        EXPECT_TRUE(entry.date.IsBetween(before - wxTimeSpan::Seconds(2), after + wxTimeSpan::Seconds(2)));
    }
    auto find = [&](const std::string& name) -> const Bytes& {
        for (const auto& entry : entries)
            if (entry.name == name)
                return entry.data;
        ADD_FAILURE() << name;
        static Bytes none;
        return none;
    };
    EXPECT_EQ(find("b.jpg"), lone);
    EXPECT_EQ(find("D.JPG"), lone);
    EXPECT_EQ(find("dup.txt"), fixture::Text("second"));
    EXPECT_EQ(find("zz/file.txt"), fixture::Text("zz"));
    EXPECT_FALSE(fs::exists(root_.parent_path() / "outside.txt"));

    fixture::Image tga, jpeg, alpha;
    for (const char* name : {"a.tga", "x.tga.tga"}) {
        SCOPED_TRACE(name);
        const Bytes& data = find(name);
        ASSERT_GT(data.size(), 18u);
        EXPECT_EQ(data[16], 32); // bits per pixel in the TGA header
        ASSERT_TRUE(fixture::Decode(data, IL_TGA, 4, tga));
        ASSERT_TRUE(fixture::Decode(colour, IL_JPG, 4, jpeg));
        ASSERT_TRUE(fixture::Decode(mask, IL_JPG, 1, alpha));
        ASSERT_EQ(tga.width, 64);
        ASSERT_EQ(tga.height, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                ASSERT_EQ(tga.At(x, y)[3], alpha.At(x, y)[0]) << x << "," << y;
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(tga.At(x, y)[c], jpeg.At(x, y)[c]) << x << "," << y;
            }
        EXPECT_GT(tga.At(5, 2)[3], 240);   // opaque left
        EXPECT_LT(tga.At(60, 2)[3], 15);   // transparent right
        EXPECT_NEAR(tga.At(60, 30)[3], 0x80, 8);
        EXPECT_GT(tga.At(40, 2)[0], 200);  // red stays at the top
    }
}

TEST_F(UnpackTest, EmptyPackGivesEmptyArchive)
{
    fixture::WritePack(pack_, {});
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Output().empty());
    EXPECT_TRUE(observer_.progress.empty());
    EXPECT_EQ(unbaler::FinishRun(true, wxString::FromUTF8(archive_)), 0);
    EXPECT_TRUE(fs::exists(archive_));
}

TEST_F(UnpackTest, MissingPackKeepsAnEarlierArchive)
{
    fixture::WriteFile(archive_, fixture::Text("earlier run"));
    const auto stamp = fs::last_write_time(archive_);
    EXPECT_TRUE(Run());
    EXPECT_EQ(fixture::ReadFile(archive_), fixture::Text("earlier run"));
    EXPECT_EQ(fs::last_write_time(archive_), stamp);
    EXPECT_TRUE(observer_.messages.empty());
}

TEST_F(UnpackTest, MissingPackAndArchiveFailsSilently)
{
    EXPECT_FALSE(Run());
    EXPECT_TRUE(observer_.messages.empty());
    EXPECT_EQ(unbaler::FinishRun(false, wxString::FromUTF8(archive_)), 3);
    EXPECT_FALSE(fs::exists(archive_));
}

TEST_F(UnpackTest, ProgressEveryHundredEntries)
{
    std::vector<Entry> entries;
    for (int i = 0; i < 250; ++i)
        entries.push_back({"f" + std::to_string(1000 + i) + ".txt", fixture::Text(std::to_string(i))});
    fixture::WritePack(pack_, entries);
    ASSERT_TRUE(Run());
    EXPECT_EQ(observer_.progress, (std::vector<int>{0, 40, 80}));
    EXPECT_EQ(Output().size(), 250u);
}

TEST_F(UnpackTest, CancelFailsWithoutMessageAndTheArchiveIsDeleted)
{
    std::vector<Entry> entries;
    for (int i = 0; i < 50; ++i)
        entries.push_back({"f" + std::to_string(i), fixture::Text("data")});
    fixture::WritePack(pack_, entries);
    observer_.cancelAfter = 10;
    EXPECT_FALSE(Run());
    EXPECT_TRUE(observer_.messages.empty());
    EXPECT_EQ(observer_.checks, 11);
    EXPECT_EQ(unbaler::FinishRun(false, wxString::FromUTF8(archive_)), 3);
    EXPECT_FALSE(fs::exists(archive_));
}

TEST_F(UnpackTest, FatalFailuresShowTheirMessage)
{
    struct Case {
        const char* what;
        void (*prepare)(const std::string& pack, std::string& archive);
        const char* message; // "%s" stands for the path named
        bool namesPack;
    };
    const Case cases[] = {
        {"pack is not a ZIP",
            [](const std::string& pack, std::string&) {
                fixture::WriteFile(pack, fixture::Text(std::string(3000, 'x')));
            },
            "File '%s' format error", true},
        {"archive folder missing",
            [](const std::string& pack, std::string& archive) {
                fixture::WritePack(pack, {{"a.txt", fixture::Text("a")}});
                archive = fs::path(archive).parent_path().string() + "/missing/resources.dat";
            },
            "Can't create file '%s'", false},
        {"earlier archive cannot be deleted",
            [](const std::string& pack, std::string& archive) {
                fixture::WritePack(pack, {{"a.txt", fixture::Text("a")}});
                fs::create_directories(fs::path(archive) / "busy");
            },
            "Can't delete resource file '%s'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove_all(root_ / "out", ec);
        fs::remove(pack_, ec);
        fs::create_directories(root_ / "out");
        std::string archive = archive_;
        c.prepare(pack_, archive);
        RecordingObserver observer;
        EXPECT_FALSE(unbaler::Unpack(wxString::FromUTF8(pack_), wxString::FromUTF8(archive), observer));
        ASSERT_EQ(observer.messages.size(), 1u);
        std::string expected = c.message;
        expected.replace(expected.find("%s"), 2, c.namesPack ? pack_ : archive);
        EXPECT_EQ(observer.messages[0].text, expected);
        EXPECT_EQ(observer.messages[0].caption, "Error while unpacking");
    }
}

TEST_F(UnpackTest, DamagedPackDataIsAFormatError)
{
    Bytes payload(20000);
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<unsigned char>(i * 7);
    fixture::WritePack(pack_, {{"data.bin", payload}}, true);
    Bytes pack = fixture::ReadFile(pack_);
    pack[100] ^= 0xFF; // inside the stored data: the CRC no longer matches
    fixture::WriteFile(pack_, pack);

    EXPECT_FALSE(Run());
    ASSERT_EQ(observer_.messages.size(), 1u);
    EXPECT_EQ(observer_.messages[0].text, "File '" + pack_ + "' format error");
}

TEST_F(UnpackTest, ConversionFailuresAreReportedAndTheRunGoesOn)
{
    const Bytes colour = fixture::MakeJpeg(32, 32, false, Colour);
    const Bytes mask = fixture::MakeJpeg(32, 32, true, Mask);
    const Bytes smallMask = fixture::MakeJpeg(16, 32, true, Mask);
    fixture::WritePack(pack_, {
        {"bad.jpg", fixture::Text("not a jpeg")}, {"bad.a", mask},
        {"badmask.jpg", colour}, {"badmask.a", fixture::Text("not a jpeg either")},
        {"size.jpg", colour}, {"size.a", smallMask},
        {"good.jpg", colour}, {"good.a", mask},
    });
    ASSERT_TRUE(Run());
    EXPECT_EQ(Names(Output()), (std::vector<std::string>{"good.tga"}));
    ASSERT_EQ(observer_.messages.size(), 3u);
    EXPECT_EQ(observer_.messages[0].text, "Error while converting file 'bad.jpg'");
    EXPECT_EQ(observer_.messages[1].text, "Error while converting file 'badmask.a'");
    EXPECT_EQ(observer_.messages[2].text, "Error while converting file 'size.a'");
    for (const auto& message : observer_.messages)
        EXPECT_EQ(message.caption, "Conversion error");
}

// Sets the uncompressed size of every header of `name` to `size`.
void ClaimSize(Bytes& zip, const std::string& name, uint32_t size)
{
    auto put = [&](std::size_t at) {
        for (int i = 0; i < 4; ++i)
            zip[at + i] = static_cast<unsigned char>(size >> (8 * i));
    };
    for (std::size_t i = 0; i + 46 < zip.size(); ++i) {
        if (zip[i] != 'P' || zip[i + 1] != 'K')
            continue;
        if (zip[i + 2] == 3 && zip[i + 3] == 4
            && std::string(zip.begin() + i + 30, zip.begin() + i + 30 + name.size()) == name)
            put(i + 22);
        if (zip[i + 2] == 1 && zip[i + 3] == 2
            && std::string(zip.begin() + i + 46, zip.begin() + i + 46 + name.size()) == name)
            put(i + 24);
    }
}

TEST_F(UnpackTest, ClaimedSizesOfACraftedPackAreNotTrusted)
{
    const Bytes colour = fixture::MakeJpeg(32, 32, false, Colour);
    const Bytes mask = fixture::MakeJpeg(32, 32, true, Mask);
    for (uint32_t claim : {0xFFFFFFF0u, 3u}) {
        SCOPED_TRACE(claim);
        fixture::WritePack(pack_, {{"big.a", mask}, {"big.jpg", colour}});
        Bytes pack = fixture::ReadFile(pack_);
        ClaimSize(pack, "big.jpg", claim);
        fixture::WriteFile(pack_, pack);
        RecordingObserver observer;
        // A lie about the size is damaged data: no huge buffer, no short read taken as
        // the image.
        EXPECT_FALSE(unbaler::Unpack(wxString::FromUTF8(pack_), wxString::FromUTF8(archive_), observer));
        ASSERT_EQ(observer.messages.size(), 1u);
        EXPECT_EQ(observer.messages[0].text, "File '" + pack_ + "' format error");
    }
}

TEST_F(UnpackTest, SharedDataFolderIsCreatedUnderTheCacheFolder)
{
    const fs::path cache = root_ / "fresh" / "cache";
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    EXPECT_EQ(unbaler::GetSharedDataPath().utf8_string(), (cache / "Gloamwick").string() + "/");
    EXPECT_TRUE(fs::is_directory(cache / "Gloamwick"));
    EXPECT_EQ(unbaler::DefaultArchivePath().utf8_string(), (cache / "Gloamwick" / "resources.dat").string());

    // A relative setting is not a base folder: the default under the home folder holds.
    ::setenv("HOME", (root_ / "home").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", "relative", 1);
    EXPECT_EQ(unbaler::GetSharedDataPath().utf8_string(), (root_ / "home" / ".cache" / "Gloamwick").string() + "/");
    ::unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(unbaler::GetSharedDataPath().utf8_string(), (root_ / "home" / ".cache" / "Gloamwick").string() + "/");
    EXPECT_TRUE(fs::is_directory(root_ / "home" / ".cache" / "Gloamwick"));
}

TEST(JoinColourAndMask, MergesMaskLuminanceIntoAlpha)
{
    const Bytes colour = fixture::MakeJpeg(24, 16, false, Colour);
    const Bytes mask = fixture::MakeJpeg(24, 16, true, Mask);
    const Bytes tga = unbaler::JoinColourAndMask(colour, mask);
    fixture::Image image, alpha;
    ASSERT_TRUE(fixture::Decode(tga, IL_TGA, 4, image));
    ASSERT_TRUE(fixture::Decode(mask, IL_JPG, 1, alpha));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(image.At(x, y)[3], alpha.At(x, y)[0]);
    EXPECT_THROW(unbaler::JoinColourAndMask(colour, Bytes()), unbaler::ConversionError);
}

} // namespace
