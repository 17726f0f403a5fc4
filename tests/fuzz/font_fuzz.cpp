// Fonts through the font manager.  An input that opens with '<' is a font
// description, /fuzz/d.font, beside the sample face cut down to the sample
// text's letters (the seed dejavusans_subset.ttf: the whole face costs a
// second per input); any other input is a face file, /fuzz/face.ttf,
// described at size 16.  Each font that loads lays out a text of ASCII,
// Latin-1, Cyrillic and Greek letters and places a caret in it, so the
// glyphs are rendered into the atlas.  There is no render system: uploading
// the 4 MiB atlas would cost more than everything else and reaches no code
// of the font's.
#include <cstddef>
#include <cstdint>

#include "engine/font_man.h"
#include "fuzz_support.h"

namespace {

const std::wstring& sampleText()
{
    static const std::wstring text = [] {
        std::wstring t;
        for (wchar_t c = 0x20; c < 0x7F; ++c)
            t += c;
        t += L"\n\u00C4\u00E9\u00DF\u00FF \u0416\u044F \u03A9\u03B2 \uFFFD\t";
        return t;
    }();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport& support = FuzzSupport::instance(false);
    static FontMan* man = [&support] {
        FontMan::initialize();
        support.write("fuzz/dejavusans.ttf", FuzzSupport::readSource("tests/fuzz/corpus/font/dejavusans_subset.ttf"));
        support.write("fuzz/face.font", "<font><ttf size=\"16\" src=\"face.ttf\"/></font>");
        return FontMan::instance();
    }();
    const bool description = size > 0 && data[0] == '<';
    support.write(description ? "fuzz/d.font" : "fuzz/face.ttf", data, size);
    IntrusivePtr<Font> font(man->loadResourceUncoditional(description ? "/fuzz/d" : "/fuzz/face", false));
    if (font) {
        std::vector<Font::LineInfo> lines;
        font->measureText(sampleText(), true, &lines, 200.0f);
        font->getCharPosition(sampleText(), sampleText().size() / 2, L'|', true, 120.0f);
    }
    return 0;
}
