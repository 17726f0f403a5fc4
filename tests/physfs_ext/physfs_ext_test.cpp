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
