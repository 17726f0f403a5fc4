// DevIL first: wx defines _UNICODE, which would give DevIL's declarations wide paths
// that the library does not take.
#include <IL/il.h>

#include "pack_fixture.h"

#include <wx/init.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include <unistd.h>

namespace fixture {

void WxDevIlEnvironment::SetUp()
{
    wxInitialize();
    ilInit();
}

void WxDevIlEnvironment::TearDown()
{
    // Stopped in the reverse order of SetUp.
    ilShutDown();
    wxUninitialize();
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

void WritePack(const std::string& path, const std::vector<Entry>& entries, bool stored)
{
    wxFFileOutputStream file(path);
    wxZipOutputStream zip(file, stored ? 0 : 6, wxConvUTF8);
    for (const Entry& entry : entries) {
        zip.PutNextEntry(wxString::FromUTF8(entry.name.c_str()));
        zip.Write(entry.data.data(), entry.data.size());
    }
    // Closing the ZIP stream writes the central directory into the file stream, so it has to come
    // before the file is closed.
    zip.Close();
    file.Close();
}

bool ReadArchive(const std::string& path, std::vector<ArchiveEntry>& entries)
{
    // Cleared first, so a file that cannot be opened leaves no entries from an earlier call.
    entries.clear();
    wxLogNull quiet; // wx reports its search for the directory of a tiny archive
    wxFFileInputStream file(path);
    if (!file.IsOk())
        return false;
    wxZipInputStream zip(file, wxConvUTF8);
    // GetNextEntry hands over ownership and returns null both at the end and on an error; the last
    // line of the function tells the two apart.
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
        ArchiveEntry out;
        out.name = entry->GetName(wxPATH_UNIX).utf8_string();
        out.method = entry->GetMethod();
        out.date = entry->GetDateTime();
        unsigned char chunk[4096];
        for (;;) {
            zip.Read(chunk, sizeof chunk);
            // Appended before the state is checked, because the last bytes can arrive together
            // with the end-of-file state. An entry of 5000 bytes comes as 4096 and then 904.
            out.data.insert(out.data.end(), chunk, chunk + zip.LastRead());
            if (zip.GetLastError() == wxSTREAM_EOF)
                break;
            if (zip.GetLastError() != wxSTREAM_NO_ERROR)
                return false;
        }
        entries.push_back(std::move(out));
    }
    return zip.GetLastError() == wxSTREAM_EOF;
}

Bytes MakeJpeg(int width, int height, bool grey, unsigned (*pixel)(int, int, int, int))
{
    const int channels = grey ? 1 : 3;
    Bytes raw(static_cast<std::size_t>(width) * height * channels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The callback packs its colour as 0xRRGGBB; a grey image uses only the lowest byte.
            const unsigned rgb = pixel(x, y, width, height);
            unsigned char* p = &raw[(static_cast<std::size_t>(y) * width + x) * channels];
            if (grey) {
                p[0] = rgb & 0xFF;
            } else {
                p[0] = (rgb >> 16) & 0xFF;
                p[1] = (rgb >> 8) & 0xFF;
                p[2] = rgb & 0xFF;
            }
        }
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    ilTexImage(width, height, 1, static_cast<ILubyte>(channels),
        grey ? IL_LUMINANCE : IL_RGB, IL_UNSIGNED_BYTE, raw.data());
    // The raw rows start at the top.
    ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
    ilSetInteger(IL_JPG_QUALITY, 100);
    // A writable array, since mkstemp replaces the X characters in place.
    char name[] = "/tmp/unbaler_jpeg_XXXXXX";
    const int fd = ::mkstemp(name);
    ::close(fd);
    // mkstemp has already created the file, and DevIL refuses to save over an existing one unless
    // this is enabled.
    ilEnable(IL_FILE_OVERWRITE);
    ilSave(IL_JPG, name);
    ilDeleteImages(1, &image);
    Bytes data = ReadFile(name);
    ::unlink(name);
    return data;
}

bool Decode(const Bytes& data, unsigned type, int channels, Image& image)
{
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    bool ok = ilLoadL(type, data.data(), static_cast<ILuint>(data.size())) == IL_TRUE;
    // The origin setting is global to DevIL, so it is switched off again for later loads.
    ilDisable(IL_ORIGIN_SET);
    if (ok) {
        image.width = ilGetInteger(IL_IMAGE_WIDTH);
        image.height = ilGetInteger(IL_IMAGE_HEIGHT);
        image.channels = channels;
        // Any count other than 4 converts to one byte per pixel, so `channels` must be 4 or 1 for
        // the copy below to match the buffer.
        ok = ilConvertImage(channels == 4 ? IL_RGBA : IL_LUMINANCE, IL_UNSIGNED_BYTE) == IL_TRUE;
        if (ok) {
            const ILubyte* p = ilGetData();
            // Copied because the buffer belongs to DevIL and goes away with the image.
            image.pixels.assign(p, p + static_cast<std::size_t>(image.width) * image.height * channels);
        }
    }
    ilDeleteImages(1, &name);
    // Empties DevIL's error queue, so a failed decode leaves nothing for a later caller to find.
    while (ilGetError() != IL_NO_ERROR) {
    }
    return ok;
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields empty bytes, just like an empty file.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& data)
{
    // The temporary stream replaces existing content and is closed at the end of this statement.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
        static_cast<std::streamsize>(data.size()));
}

} // namespace fixture
