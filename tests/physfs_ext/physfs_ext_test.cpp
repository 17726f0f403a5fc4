#include "physfs_ext/physfs_ext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"
#include "test_support/zip_writer.h"

namespace {

const std::string kMenu = "<gui>\n  <button id=\"1\"/>\n</gui>\n";

std::string readString(const char* path, uint32_t* length = nullptr)
{
    std::unique_ptr<char[]> text(PhysFsExt::stringFromFile(path, length));
    return text ? std::string(text.get()) : std::string("<null>");
}

TEST(PhysFsExt, MixedCasePathReadsLowerCaseFileFromFolderAndArchive)
{
    PhysFsSandbox fs;
    ASSERT_TRUE(fs.ok());
    fs.write("gui/menu.xml", kMenu);

    uint32_t length = 0;
    EXPECT_EQ(readString("GUI/Menu.xml", &length), kMenu);
    EXPECT_EQ(length, kMenu.size());

    // A ZIP archive mounted after the folder: both are searched, the folder
    // first; with the folder gone the archive's copy answers.
    const std::string other = fs.root() + "-menu.zip";
    ZipWriter zip;
    zip.add("gui/menu.xml", kMenu + "<!-- zip -->");
    zip.add("gui/options.xml", "<options/>");
    ASSERT_TRUE(zip.write(other));
    ASSERT_NE(PHYSFS_mount(other.c_str(), nullptr, 1), 0);
    EXPECT_EQ(readString("GUI/Options.XML"), "<options/>");
    EXPECT_EQ(readString("GUI/Menu.xml"), kMenu);
    ASSERT_NE(PHYSFS_unmount(fs.root().c_str()), 0);
    EXPECT_EQ(readString("GUI/Menu.xml", &length), kMenu + "<!-- zip -->");

    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> bytes(PhysFsExt::bufferFromFile("/Gui/MENU.XML", size));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.get()), size), kMenu + "<!-- zip -->");
    PHYSFS_unmount(other.c_str());
    std::filesystem::remove(other);
}

TEST(PhysFsExt, LowerCasePathsFindNamesWithCapitalsInFoldersAndArchives)
{
    PhysFsSandbox fs;
    ASSERT_TRUE(fs.ok());
    fs.write("Level/Props/Lamp.PNG", "lamp");

    for (const char* path : {"level/props/lamp.png", "/LEVEL//props/LAMP.png", "Level/Props/Lamp.PNG"})
        EXPECT_EQ(readString(path), "lamp") << path;
    std::string found;
    ASSERT_TRUE(PhysFsExt::findPath("level/props/lamp.png", found));
    EXPECT_EQ(found, "Level/Props/Lamp.PNG");
    PHYSFS_Stat stat;
    ASSERT_TRUE(PhysFsExt::stat("level/props/lamp.png", stat));
    EXPECT_EQ(stat.filetype, PHYSFS_FILETYPE_REGULAR);
    EXPECT_EQ(stat.filesize, 4);
    ASSERT_TRUE(PhysFsExt::stat("level/props", stat));
    EXPECT_EQ(stat.filetype, PHYSFS_FILETYPE_DIRECTORY);
    char** names = PhysFsExt::enumerateFiles("level/props");
    ASSERT_TRUE(names);
    ASSERT_TRUE(names[0]);
    EXPECT_STREQ(names[0], "Lamp.PNG");
    EXPECT_EQ(names[1], nullptr);
    PHYSFS_freeList(names);

    for (const char* path : {"level/props/none.png", "level/props/lamp.png/x", "level/../level/props/lamp.png",
                             "./level/props/lamp.png"})
        EXPECT_FALSE(PhysFsExt::exists(path)) << path;

    // An archive mounted later is searched the same way, and forgotten once
    // it is unmounted.
    const std::string archive = fs.root() + "-sky.zip";
    ZipWriter zip;
    zip.add("Sky/Clouds.TGA", "clouds");
    ASSERT_TRUE(zip.write(archive));
    ASSERT_NE(PHYSFS_mount(archive.c_str(), nullptr, 1), 0);
    EXPECT_EQ(readString("sky/clouds.tga"), "clouds");
    ASSERT_NE(PHYSFS_unmount(archive.c_str()), 0);
    EXPECT_FALSE(PhysFsExt::exists("sky/clouds.tga"));
    std::filesystem::remove(archive);
}

TEST(PhysFsExt, TheNameSpelledAsAskedWinsOverItsCaseTwins)
{
    PhysFsSandbox fs;
    ASSERT_TRUE(fs.ok());
    fs.write("twins/Twin.txt", "upper");
    fs.write("twins/twin.txt", "lower");
    fs.write("Dir/a.txt", "upper folder");
    fs.write("dir/a.txt", "lower folder");
    fs.write("Dir/Only.txt", "only in the upper folder");
    struct Case {
        const char* path;
        const char* text;
    };
    // Without an exact spelling the first twin in byte order answers; a
    // folder that lacks the rest of the path gives way to its twin.
    for (const Case& c : {Case{"twins/twin.txt", "lower"}, Case{"twins/Twin.txt", "upper"},
                          Case{"TWINS/tWIN.txt", "upper"}, Case{"dir/A.TXT", "lower folder"},
                          Case{"DIR/a.txt", "upper folder"}, Case{"dir/only.txt", "only in the upper folder"}})
        EXPECT_EQ(readString(c.path), c.text) << c.path;
}

TEST(PhysFsExt, NamesAddedAfterTheirFolderWasListedAreFound)
{
    PhysFsSandbox fs;
    ASSERT_TRUE(fs.ok());
    // A folder changed long ago is listed once and trusted until it changes.
    fs.write("Old/A.txt", "a");
    fs.setModTime("Old", 1000000000);
    EXPECT_EQ(readString("old/a.txt"), "a");
    EXPECT_FALSE(PhysFsExt::exists("old/b.txt"));
    fs.write("Old/B.txt", "b");
    fs.setModTime("Old", 1000000010);
    EXPECT_EQ(readString("old/b.txt"), "b");

    // A folder listed within its time stamp's tick may change again without
    // a new stamp: a missing name sends it to be listed again.
    fs.write("New/C.txt", "c");
    const auto stamp = std::filesystem::last_write_time(fs.real("New"));
    EXPECT_EQ(readString("new/c.txt"), "c");
    fs.write("New/D.txt", "d");
    std::filesystem::last_write_time(fs.real("New"), stamp);
    EXPECT_EQ(readString("new/d.txt"), "d");
}

TEST(PhysFsExt, MissingFileLogsCallersPathAtLevel4AndGivesNothing)
{
    PhysFsSandbox fs;
    ASSERT_TRUE(fs.ok());
    LogCapture log;
    uint32_t size = 77;
    EXPECT_EQ(PhysFsExt::bufferFromFile("GUI/Menu.xml", size), nullptr);
    EXPECT_EQ(size, 77u);
    EXPECT_EQ(PhysFsExt::stringFromFile("GUI/Menu.xml"), nullptr);
    EXPECT_TRUE(log.contains("PhysFsExt::bufferFromFile: File 'GUI/Menu.xml' doesn't exist", 4));
    EXPECT_TRUE(log.contains("PhysFsExt::stringFromFile: File 'GUI/Menu.xml' doesn't exist", 4));
}

TEST(PhysFsExt, EmptyFileAndBinaryContent)
{
    PhysFsSandbox fs;
    ASSERT_TRUE(fs.ok());
    fs.write("empty.txt", "");
    fs.write("bin.dat", std::string("a\0b\0c", 5));

    uint32_t length = 99;
    std::unique_ptr<char[]> text(PhysFsExt::stringFromFile("empty.txt", &length));
    ASSERT_TRUE(text);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(text[0], '\0');

    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> bytes(PhysFsExt::bufferFromFile("bin.dat", size));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.get()), size), std::string("a\0b\0c", 5));

    // Four zero bytes follow every whole-file read: a text parser stepping
    // over a multi-byte character at the end stays inside the array.
    std::unique_ptr<char[]> binText(PhysFsExt::stringFromFile("bin.dat", &length));
    ASSERT_TRUE(binText);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(binText[5 + i], '\0') << i;
        EXPECT_EQ(bytes[5 + i], 0) << i;
    }
}

TEST(PhysFsExt, SymbolicLinkOutOfTheMountedFolderIsNotFollowed)
{
    PhysFsSandbox fs;
    ASSERT_TRUE(fs.ok());
    // A file outside the mounted folder, reached only through the link.
    const std::filesystem::path secret =
        std::filesystem::temp_directory_path() / ("corvel-secret-" + std::to_string(::getpid()));
    { std::ofstream(secret) << "secret"; }
    std::filesystem::create_symlink(secret, fs.real("link.txt"));
    LogCapture log;
    EXPECT_EQ(PhysFsExt::stringFromFile("link.txt"), nullptr);
    EXPECT_TRUE(log.contains("File 'link.txt' doesn't exist", 4));
    std::filesystem::remove(secret);
}

TEST(PhysFsExt, Utf8AndUcs2Conversions)
{
    EXPECT_EQ(PhysFsExt::utf8ToUcs2(""), std::wstring());
    EXPECT_EQ(PhysFsExt::utf8ToUcs2("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"), std::wstring(L"Gr\u00FC\u00DFe \u20AC"));
    EXPECT_EQ(PhysFsExt::ucs2ToUtf8(L"Gr\u00FC\u00DFe \u20AC"), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC");
    EXPECT_EQ(PhysFsExt::ucs2ToUtf8(L""), "");
    // A result stays valid after the next call; a longer text after a
    // shorter one converts whole.
    const std::wstring first = PhysFsExt::utf8ToUcs2("ab");
    const std::wstring second = PhysFsExt::utf8ToUcs2("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(first, L"ab");
    EXPECT_EQ(second, L"abcdefghijklmnopqrstuvwxyz");
    // Outside the 16-bit range there is no UCS-2 form.
    const wchar_t beyond[] = {L'a', static_cast<wchar_t>(0x1F600), L'b', 0};
    EXPECT_EQ(PhysFsExt::ucs2ToUtf8(beyond), "a?b");
}

}  // namespace
