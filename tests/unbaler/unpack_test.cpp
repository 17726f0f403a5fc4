/*
 * Runs unbaler::Unpack from end to end on small packs in a temporary folder and checks the
 * archive, messages and progress that result. A test writes a pack through the fixture helpers,
 * may patch its raw ZIP bytes to get headers the fixture does not write, and then starts the run.
 * The observer handed to Unpack records the reports and can also cancel, throw or kill the process
 * at a chosen check. Results are read back from disk, as a later reader of the archive would see
 * them.
 */
#include <IL/il.h> // before wx, which defines _UNICODE

#include "pack_fixture.h"
#include "unpack/ImagePair.h"
#include "unpack/Unpacker.h"

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using fixture::Bytes;
using fixture::Entry;

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new fixture::WxDevIlEnvironment);

// Top half red, bottom half blue, with a green left quarter: any flip or mirror shows.
unsigned Colour(int x, int y, int w, int h)
{
    // Tested first, so the green stripe runs over both halves. In a 64 by 32 image columns 0 to 15
    // are green; to their right rows 0 to 15 are red and 16 to 31 blue.
    if (x < w / 4)
        return 0x00C000;
    return y < h / 2 ? 0xE00000 : 0x0000E0;
}
// Left half opaque, right half transparent, a mid-grey band at the bottom.
unsigned Mask(int x, int y, int w, int h)
{
    // Tested before the halves, so the band spans the full width: rows 24 to 31 at a height of 32.
    if (y >= h - 8)
        return 0x80;
    return x < w / 2 ? 0xFF : 0x00;
}

struct Message {
    std::string text;
    std::string caption;
};

// Records what Unpack reports and steers the run from inside it: IsCancelled is the one call that
// returns an answer, so cancelling and injected failures both go through it.
class RecordingObserver : public unbaler::UnpackObserver {
public:
    void ReportProgress(int percent) override { progress.push_back(percent); }
    bool IsCancelled() override
    {
        // Zero-based number of this call, while checks holds the count. With cancelAfter at 10,
        // calls 0 to 9 return false and the eleventh returns true, leaving checks at 11.
        const int check = checks++;
        if (onCheck)
            onCheck(check);
        return cancelAfter >= 0 && check >= cancelAfter;
    }
    void ShowMessage(const wxString& text, const wxString& caption) override
    {
        messages.push_back({text.utf8_string(), caption.utf8_string()});
    }

    std::vector<int> progress;
    std::vector<Message> messages;
    int cancelAfter = -1;
    int checks = 0;
    std::function<void(int check)> onCheck; // called before each entry: a seam for failures
};

// Gives each test its own temporary folder, with the pack at the top and the archive in a
// subfolder. Google Test builds a new fixture object for each test, so observer_ starts empty.
class UnpackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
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

    bool Run(const unbaler::UnpackLimits& limits = unbaler::UnpackLimits())
    {
        return unbaler::Unpack(wxString::FromUTF8(pack_), wxString::FromUTF8(archive_), observer_, limits);
    }

    // The names in the archive's folder: a run that did not finish leaves nothing there.
    std::vector<std::string> OutFolder() const
    {
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(root_ / "out"))
            names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    void ExpectFormatError()
    {
        // Stops this helper before messages[0] is read when none was recorded. It returns only
        // from the helper, so the calling test goes on after it.
        ASSERT_EQ(observer_.messages.size(), 1u);
        EXPECT_EQ(observer_.messages[0].text, "File '" + pack_ + "' format error");
        EXPECT_EQ(observer_.messages[0].caption, "Error while unpacking");
        EXPECT_TRUE(OutFolder().empty());
    }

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

// The pixel at (x, y), row 0 at the top, of a 32-bit uncompressed TGA read from its own
// bytes: the header's descriptor says where its first row and column lie.
struct RawTga {
    explicit RawTga(const Bytes& data) : data(data)
    {
        if (data.size() < 18)
            return;
        width = data[12] | data[13] << 8;
        height = data[14] | data[15] << 8;
    }
    const unsigned char* Bgra(int x, int y) const
    {
        // Bit 0x20 set means the first stored row is the top one. Otherwise rows run upwards, and
        // y = 2 in a 32-row image is stored row 29.
        const int row = (data[17] & 0x20) ? y : height - 1 - y;
        const int column = (data[17] & 0x10) ? width - 1 - x : x;
        // Four bytes a pixel after the 18-byte header: (40, 2) at width 64 with a top left origin
        // lies at 18 + (2 * 64 + 40) * 4 = 690. Nothing is range-checked, so callers verify the
        // size of the data first.
        return &data[18 + (static_cast<std::size_t>(row) * width + column) * 4];
    }
    // A reference, so the bytes must outlive this object and must not come from a temporary.
    const Bytes& data;
    int width = 0;
    int height = 0;
};

// Reads the pixels straight from the TGA bytes. A decoder applies the orientation bits itself, and
// comparing two decoded images could miss a mistake common to both.
TEST_F(UnpackTest, FixtureImagesKeepTheirOrientation)
{
    const Bytes colour = fixture::MakeJpeg(64, 32, false, Colour);
    const Bytes mask = fixture::MakeJpeg(64, 32, true, Mask);
    fixture::Image image;
    ASSERT_TRUE(fixture::Decode(colour, IL_JPG, 4, image));
    ASSERT_GT(image.At(40, 2)[0], 200); // the fixture itself: red at the top right

    fixture::WritePack(pack_, {{"p.jpg", colour}, {"p.a", mask}});
    ASSERT_TRUE(Run());
    const auto entries = Output();
    ASSERT_EQ(Names(entries), (std::vector<std::string>{"p.tga"}));
    const Bytes& tga = entries[0].data;
    // 18-byte header, 32-bit BGRA with 8 alpha bits, nothing after the rows, no origin
    // offsets: the same images always give the same bytes.
    ASSERT_EQ(tga.size(), 18u + 64 * 32 * 4);
    // Byte 2 is the type, uncompressed true colour, bytes 12 to 15 the size and byte 16 the depth.
    // Byte 17 stays out because its orientation bits may take either form; RawTga follows them
    // instead.
    EXPECT_EQ(Bytes(tga.begin(), tga.begin() + 17),
        (Bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 32, 0, 32}));
    EXPECT_EQ(tga[17] & 0x0F, 8);
    EXPECT_EQ(unbaler::JoinColourAndMask(colour, mask), tga);

    const RawTga raw(tga);
    EXPECT_GT(raw.Bgra(40, 2)[2], 200);  // top right red
    EXPECT_GT(raw.Bgra(40, 29)[0], 200); // bottom right blue
    EXPECT_GT(raw.Bgra(2, 16)[1], 150);  // left green
    EXPECT_GT(raw.Bgra(5, 2)[3], 240);   // opaque left
    EXPECT_LT(raw.Bgra(60, 2)[3], 15);   // transparent right
    EXPECT_NEAR(raw.Bgra(60, 30)[3], 0x80, 8); // grey band at the bottom
}

TEST_F(UnpackTest, PackBecomesSortedStoredArchiveWithJoinedImages)
{
    const Bytes colour = fixture::MakeJpeg(64, 32, false, Colour);
    const Bytes mask = fixture::MakeJpeg(64, 32, true, Mask);
    const Bytes lone = fixture::MakeJpeg(16, 16, false, Colour);
    // Written out of order, with a mask ahead of its colour image, as pairing must not depend on
    // position. b.jpg has no mask and is copied unchanged; c.a has no colour image and is dropped.
    // x.jpg.jpg pairs with x.a.a and becomes x.tga.tga, so a repeated suffix is replaced each
    // time.
    fixture::WritePack(pack_, {
        {"zz/file.txt", fixture::Text("zz")},
        {"zz/", {}},
        {"b.jpg", lone},
        {"a.a", mask},
        {"c.a", mask},
        {"D.JPG", lone},
        {"D.A", mask},
        {"dots..txt", fixture::Text("dots")},
        {"x.jpg.jpg", colour},
        {"x.a.a", mask},
        {"a.jpg", colour},
        {"..name/x.txt", fixture::Text("a name, not a parent folder")},
    });

    const wxDateTime before = wxDateTime::Now();
    ASSERT_TRUE(Run());
    const wxDateTime after = wxDateTime::Now();
    EXPECT_TRUE(observer_.messages.empty());

    const auto entries = Output();
    // Map order of the pack's names; masks gone, pairs under ".tga" in the colour's place.
    // Suffixes are case-sensitive: "D.JPG" and "D.A" are plain entries.
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"..name/x.txt", "D.A", "D.JPG", "a.tga",
        "b.jpg", "dots..txt", "x.tga.tga", "zz/", "zz/file.txt"}));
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
        // Static, so the reference returned after a miss stays valid. A missing name is a
        // non-fatal failure, and the caller goes on with empty data.
        static Bytes none;
        return none;
    };
    EXPECT_EQ(find("b.jpg"), lone);
    EXPECT_EQ(find("D.JPG"), lone);
    EXPECT_EQ(find("dots..txt"), fixture::Text("dots"));
    EXPECT_EQ(find("zz/file.txt"), fixture::Text("zz"));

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
                // The TGA is uncompressed, so its values must equal the decoded JPEGs exactly,
                // without a tolerance. ASSERT stops at the first wrong pixel; a flipped image
                // would otherwise report thousands.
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
    // Equal contents alone would not show that the file was left unwritten; an unchanged time
    // does.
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
    // Reported at entries 0, 100 and 200: 100 * 100 / 250 = 40 and 200 * 100 / 250 = 80. There is
    // no closing 100.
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
    // Checked before FinishRun, so this shows that Unpack itself cleans up after a cancel.
    EXPECT_TRUE(OutFolder().empty());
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
                // A folder that is not empty stands at the archive's path, so a plain delete of
                // that path fails.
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
        // Swaps the two characters of the placeholder for the path. Each message must hold one:
        // find would otherwise return npos and replace would throw.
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
    // Local header and name take 30 + 8 bytes, so offset 100 lies past them and far before the end
    // of the 20000 data bytes.
    Bytes pack = fixture::ReadFile(pack_);
    pack[100] ^= 0xFF; // inside the stored data: the CRC no longer matches
    fixture::WriteFile(pack_, pack);

    EXPECT_FALSE(Run());
    ExpectFormatError();
}

TEST_F(UnpackTest, ConversionFailuresAreEachReportedAndFailTheRun)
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
    EXPECT_FALSE(Run());
    EXPECT_FALSE(std::filesystem::exists(archive_));
    // Three messages mean the run carries on after a bad pair to report the later ones. Each names
    // the file at fault; where the sizes differ, that is the mask.
    ASSERT_EQ(observer_.messages.size(), 3u);
    EXPECT_EQ(observer_.messages[0].text, "Error while converting file 'bad.jpg'");
    EXPECT_EQ(observer_.messages[1].text, "Error while converting file 'badmask.a'");
    EXPECT_EQ(observer_.messages[2].text, "Error while converting file 'size.a'");
    for (const auto& message : observer_.messages)
        EXPECT_EQ(message.caption, "Conversion error");
}

// Stores value little-endian, as ZIP fields are, whatever the byte order of the host: 0xFFFFFFF0
// becomes F0 FF FF FF. The caller makes sure that at + 3 lies inside zip.
void Put32(Bytes& zip, std::size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        zip[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t Get32(const Bytes& zip, std::size_t at)
{
    // Bytes are promoted to int, where a top byte of 0x80 or more shifted by 24 would not fit;
    // hence the cast for that one.
    return zip[at] | zip[at + 1] << 8 | zip[at + 2] << 16 | static_cast<uint32_t>(zip[at + 3]) << 24;
}

// Calls `patch(at, central)` for the local (central false) and the central header of
// every entry called `name` in `zip`.
void ForEachHeader(Bytes& zip, const std::string& name, const std::function<void(std::size_t, bool)>& patch)
{
    // Scans byte by byte for signatures and does not follow the directory. The bound is written as
    // a sum because size() - 46 would wrap for a tiny file. Names match by their first bytes, so
    // no other name in the pack may begin with the one searched for.
    for (std::size_t i = 0; i + 46 < zip.size(); ++i) {
        if (zip[i] != 'P' || zip[i + 1] != 'K')
            continue;
        const bool local = zip[i + 2] == 3 && zip[i + 3] == 4;
        const bool central = zip[i + 2] == 1 && zip[i + 3] == 2;
        const std::size_t nameAt = i + (central ? 46 : 30);
        if ((local || central) && nameAt + name.size() <= zip.size()
            && std::string(zip.begin() + nameAt, zip.begin() + nameAt + name.size()) == name)
            patch(i, central);
    }
}

// Sets the uncompressed size of every header of `name` to `size`.
void ClaimSize(Bytes& zip, const std::string& name, uint32_t size)
{
    // The size sits at 24 in a central header and at 22 in a local one, as the central header has
    // one more two-byte field before it. Both are patched, so the two agree on the false size.
    ForEachHeader(zip, name, [&](std::size_t at, bool central) { Put32(zip, at + (central ? 24 : 22), size); });
}

// Gives the entry `from` the raw name bytes `to` (of the same length), flags untouched.
void RenameRaw(Bytes& zip, const std::string& from, const std::string& to)
{
    // The bytes are overwritten in place and the length fields stay as they were, so a longer name
    // would run into what follows it.
    ForEachHeader(zip, from, [&](std::size_t at, bool central) {
        std::copy(to.begin(), to.end(), zip.begin() + at + (central ? 46 : 30));
    });
}

// Reads, patches and writes back the pack at `path`.
void PatchPack(const std::string& path, const std::function<void(Bytes&)>& patch)
{
    Bytes pack = fixture::ReadFile(path);
    patch(pack);
    fixture::WriteFile(path, pack);
}

TEST_F(UnpackTest, ClaimedSizesOfACraftedPackAreNotTrusted)
{
    const Bytes colour = fixture::MakeJpeg(32, 32, false, Colour);
    const Bytes mask = fixture::MakeJpeg(32, 32, true, Mask);
    // One claim is far above the real size and one far below it, to cover both the buffer and the
    // short read.
    for (uint32_t claim : {0xFFFFFFF0u, 3u}) {
        SCOPED_TRACE(claim);
        fixture::WritePack(pack_, {{"big.a", mask}, {"big.jpg", colour}});
        PatchPack(pack_, [&](Bytes& pack) { ClaimSize(pack, "big.jpg", claim); });
        RecordingObserver observer;
        // A lie about the size is damaged data: no huge buffer, no short read taken as
        // the image.
        EXPECT_FALSE(unbaler::Unpack(wxString::FromUTF8(pack_), wxString::FromUTF8(archive_), observer));
        ASSERT_EQ(observer.messages.size(), 1u);
        EXPECT_EQ(observer.messages[0].text, "File '" + pack_ + "' format error");
    }
}

TEST_F(UnpackTest, ImagesClaimingHugeSizesAreRefusedBeforeDecoding)
{
    // The frame header's height and width, set on a small valid JPEG.
    auto claim = [](Bytes jpeg, unsigned width, unsigned height) {
        // Starts past the two-byte start marker and looks for FF C0, the baseline frame header.
        // Length and precision take the three bytes after it, so height is at i + 5 and width at i
        // + 7, both big-endian. jpeg is a copy, so the caller's image stays valid.
        for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
            if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
                jpeg[i + 5] = static_cast<unsigned char>(height >> 8);
                jpeg[i + 6] = static_cast<unsigned char>(height);
                jpeg[i + 7] = static_cast<unsigned char>(width >> 8);
                jpeg[i + 8] = static_cast<unsigned char>(width);
                return jpeg;
            }
        ADD_FAILURE() << "no frame header";
        return jpeg;
    };
    const Bytes colour = fixture::MakeJpeg(32, 32, false, Colour);
    const Bytes mask = fixture::MakeJpeg(32, 32, true, Mask);
    // At four bytes a pixel 16384 * 4097 is 268500992 bytes, one row over 256 MiB (268435456).
    // 8192 * 8192 comes to exactly 256 MiB and stays within that cap, but it needs 1024 * 1024
    // blocks of 8 by 8. f_cut keeps its header and loses its last 12 bytes, end marker included.
    fixture::WritePack(pack_, {
        {"a_side.jpg", claim(colour, 20000, 20000)}, {"a_side.a", mask},        // past the side cap
        {"b_bytes.jpg", claim(colour, 16384, 4097)}, {"b_bytes.a", mask},       // past 256 MiB
        {"c_mask.jpg", colour}, {"c_mask.a", claim(mask, 20000, 20000)},
        {"d_empty.jpg", claim(colour, 32, 0)}, {"d_empty.a", mask},
        // Within the caps, but far more blocks than its few coded bytes can hold.
        {"e_flat.jpg", colour}, {"e_flat.a", claim(mask, 8192, 8192)},
        {"f_cut.jpg", Bytes(colour.begin(), colour.end() - 12)}, {"f_cut.a", mask},
        {"good.jpg", colour}, {"good.a", mask},
    });
    EXPECT_FALSE(Run());
    std::vector<std::string> texts;
    for (const auto& message : observer_.messages)
        texts.push_back(message.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Error while converting file 'a_side.jpg'",
        "Error while converting file 'b_bytes.jpg'", "Error while converting file 'c_mask.a'",
        "Error while converting file 'd_empty.jpg'", "Error while converting file 'e_flat.a'",
        "Error while converting file 'f_cut.jpg'"}));
}

TEST_F(UnpackTest, AnyExceptionInTheRunEndsItAsAFailure)
{
    struct Case {
        const char* what;
        void (*raise)();
    };
    // The first two derive from std::exception; the thrown int does not and needs a catch-all
    // handler.
    const Case cases[] = {
        {"no memory", [] { throw std::bad_alloc(); }},
        {"a library's exception", [] { throw std::runtime_error("inside a library"); }},
        {"not even a std::exception", [] { throw 42; }},
    };
    std::vector<Entry> entries;
    for (int i = 0; i < 5; ++i)
        entries.push_back({"f" + std::to_string(i), fixture::Text("data")});
    fixture::WritePack(pack_, entries);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        observer_ = RecordingObserver();
        observer_.onCheck = [&](int check) {
            if (check == 3)
                c.raise();
        };
        // Starts as true so that a run that throws, and so assigns nothing, also fails the next
        // check.
        bool succeeded = true;
        EXPECT_NO_THROW(succeeded = Run());
        EXPECT_FALSE(succeeded);
        ASSERT_EQ(observer_.messages.size(), 1u);
        EXPECT_EQ(observer_.messages[0].text, "Unexpected error while unpacking file '" + pack_ + "'");
        EXPECT_EQ(observer_.messages[0].caption, "Error while unpacking");
        EXPECT_TRUE(OutFolder().empty());
    }
}

TEST_F(UnpackTest, KilledRunLeavesNoArchiveAndTheNextRunCleansUp)
{
    std::vector<Entry> entries;
    for (int i = 0; i < 20; ++i)
        entries.push_back({"f" + std::to_string(100 + i), fixture::Text(std::string(5000, 'k'))});
    fixture::WritePack(pack_, entries);
    fixture::WriteFile(archive_, fixture::Text("earlier run"));

    // The child gets a copy of the fixture but shares the files on disk, so the parent can inspect
    // what the killed run left.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        observer_.onCheck = [](int check) {
            // SIGKILL cannot be caught, so no destructor or handler in the child gets to clean up.
            if (check == 10)
                ::raise(SIGKILL); // between two entries, half the archive written
        };
        // Should the run survive, _exit ends the child without TearDown, which would delete the
        // folder the parent still needs, and the WIFSIGNALED check then fails.
        Run();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(fs::exists(archive_));

    ASSERT_TRUE(Run());
    // Anything the killed run left under another name must be gone as well.
    EXPECT_EQ(OutFolder(), (std::vector<std::string>{"resources.dat"}));
    EXPECT_EQ(Output().size(), 20u);
}

TEST_F(UnpackTest, NamesWithoutTheUtf8FlagAreCodePage437)
{
    // Written under ASCII stand-ins (no UTF-8 flag), then given their code page 437 bytes.
    fixture::WritePack(pack_, {
        {"rXsumX.txt", fixture::Text("one")},
        {"XX.txt", fixture::Text("two")},
        {"\xc3\xbc.txt", fixture::Text("three")}, // flagged UTF-8 stays UTF-8
    });
    PatchPack(pack_, [](Bytes& pack) {
        // 0x82 is e acute in code page 437, and 0x8E and 0x99 are A and O with diaeresis. One byte
        // replaces one letter, so the lengths hold as RenameRaw requires.
        RenameRaw(pack, "rXsumX.txt", "r\x82sum\x82.txt");
        RenameRaw(pack, "XX.txt", "\x8E\x99.txt");
    });
    ASSERT_TRUE(Run());
    const auto entries = Output();
    ASSERT_EQ(Names(entries), (std::vector<std::string>{"r\xc3\xa9sum\xc3\xa9.txt", "\xc3\x84\xc3\x96.txt",
        "\xc3\xbc.txt"}));
    EXPECT_EQ(entries[0].data, fixture::Text("one"));
    EXPECT_EQ(entries[1].data, fixture::Text("two"));
}

TEST_F(UnpackTest, NamesThatAreEmptyRepeatedOrEscapingAreFormatErrors)
{
    struct Case {
        const char* what;
        std::vector<std::string> names;
        void (*patch)(Bytes& pack);
    };
    // Entries with a null patch are written under their names directly; the others get a
    // placeholder that is changed in the raw bytes. "./a.txt" normalises to "a.txt" and meets the
    // first entry. The name with a NUL reads as "a" when cut there, the second entry's name; its
    // length 7 is given because a literal would otherwise end at the NUL.
    const Case cases[] = {
        {"a repeated name", {"a.txt", "b.txt", "a.txt"}, nullptr},
        {"repeated once written", {"a.txt", "./a.txt"}, nullptr},
        {"a folder and a file", {"d/", "d"}, nullptr},
        {"parent folder", {"../up.txt"}, nullptr},
        {"parent folder inside", {"a/../../b.txt"}, nullptr},
        {"parent folder at the end", {"a/.."}, nullptr},
        {"parent folder, native separators", {"a\\..\\b.txt"}, nullptr},
        {"drive", {"C:/b.txt"}, nullptr},
        {"absolute", {"Xabs.txt"}, [](Bytes& pack) { RenameRaw(pack, "Xabs.txt", "/abs.txt"); }},
        {"nothing left once written", {"Y"}, [](Bytes& pack) { RenameRaw(pack, "Y", "."); }},
        {"cut short once written", {"aQb.txt", "a"},
            [](Bytes& pack) { RenameRaw(pack, "aQb.txt", std::string("a\0b.txt", 7)); }},
        {"empty", {"Z"},
            [](Bytes& pack) {
                // The name's byte becomes an extra field: a name of length 0.
                ForEachHeader(pack, "Z", [&](std::size_t at, bool central) {
                    // Name length is at 28 in a central header and 26 in a local one, with the
                    // extra field's length two bytes on. Taking 1 from the first and adding 1 to
                    // the second keeps their sum, so the data still starts where it did.
                    const std::size_t lengths = at + (central ? 28 : 26);
                    pack[lengths] = 0;
                    pack[lengths + 2] = static_cast<unsigned char>(pack[lengths + 2] + 1);
                });
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Entry> entries;
        for (const std::string& name : c.names)
            entries.push_back({name, fixture::Text("data of " + name)});
        fixture::WritePack(pack_, entries);
        if (c.patch)
            PatchPack(pack_, c.patch);
        observer_ = RecordingObserver();
        EXPECT_FALSE(Run());
        ExpectFormatError();
    }
}

TEST_F(UnpackTest, EntriesSharingDataAreFormatErrors)
{
    // Two directory records over one entry's data: the way a small pack becomes a huge
    // archive.
    fixture::WritePack(pack_, {{"one.txt", fixture::Text("shared")}, {"two.txt", fixture::Text("other!")}});
    PatchPack(pack_, [](Bytes& pack) {
        // Two passes: the offset of the first entry's local header, kept at 42 in its central
        // record, has to be known before it can be put in the second entry's record.
        uint32_t first = 0;
        ForEachHeader(pack, "one.txt", [&](std::size_t at, bool central) {
            if (central)
                first = Get32(pack, at + 42);
        });
        ForEachHeader(pack, "two.txt", [&](std::size_t at, bool central) {
            if (central)
                Put32(pack, at + 42, first);
        });
    });
    EXPECT_FALSE(Run());
    ExpectFormatError();
}

TEST_F(UnpackTest, ArchiveGrowthPastTheCapIsAFormatError)
{
    // Three entries of 100000 zero bytes, each deflated to a few hundred bytes.
    fixture::WritePack(pack_, {{"a.bin", Bytes(100000)}, {"b.bin", Bytes(100000)}, {"c.bin", Bytes(100000)}});
    const auto packSize = fs::file_size(pack_);
    // Keeps the second case meaningful: 64 times the pack must stay below the 300000 bytes of
    // output, so the pack must be under 4688 bytes.
    ASSERT_LT(packSize * 64, 300000u);
    struct Case {
        const char* what;
        unbaler::UnpackLimits limits;
        bool succeeds;
    };
    // {64, 0} allows 64 times the size of the pack, {0, 300000} a fixed number of bytes. 300000
    // just fits three entries of 100000, so reaching the cap is allowed. With 250000 each entry
    // fits alone, but the third brings the total to 300000.
    const Case cases[] = {
        {"default cap", {}, true},
        {"64 times the pack", {64, 0}, false},
        {"room for all three", {0, 300000}, true},
        {"the total counts, not each entry", {0, 250000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        observer_ = RecordingObserver();
        EXPECT_EQ(Run(c.limits), c.succeeds);
        if (c.succeeds)
            EXPECT_EQ(Output().size(), 3u);
        else
            ExpectFormatError();
    }
}

TEST_F(UnpackTest, SharedDataFolderIsCreatedUnderTheCacheFolder)
{
    // Neither level exists yet, so the call has to create the parents too.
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
    // An empty mask must throw and not yield an image without alpha.
    EXPECT_THROW(unbaler::JoinColourAndMask(colour, Bytes()), unbaler::ConversionError);
}

} // namespace
