/*
 * Opens a font face with FreeType, packs rendered glyphs into a square atlas and lays text out as
 * lines and textured quads. Glyphs are rendered on first request: getGlyphDesc calls
 * registerCharacter, which writes coverage into atlas_, and the atlas is marked dirty.
 * fillMeshImpl uploads a dirty atlas at its end through updateTexture; measuring alone leaves the
 * upload pending. Line breaking goes through fitLine, and fitLines keeps its result in the shared
 * lines_, which the next measureText or fillMeshImpl overwrites.
 */
#include "engine/font.h"

#include <IL/il.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "boost_ext/boost_ext.h"
#include "engine/font_man.h"
#include "engine/mesh.h"
#include "engine/render_system.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace font_detail {

// A face with the bytes it was opened from and the library it belongs to:
// fonts copied by a reload share one holder, and the last one frees the face
// (before the library, which the holder keeps alive).
struct FaceHolder {
    FaceHolder() = default;
    FaceHolder(const FaceHolder&) = delete;
    FaceHolder& operator=(const FaceHolder&) = delete;
    // The body runs before the members are destroyed, so the face is closed while its bytes and
    // its library still exist.
    ~FaceHolder()
    {
        if (face)
            FT_Done_Face(face);
    }

    std::shared_ptr<FreeTypeLibrary> library;
    // FreeType reads from this buffer for as long as the face is open and makes no copy, so it
    // must not be resized or freed before then.
    std::vector<uint8_t> data;
    FT_Face face = nullptr;
};

}  // namespace font_detail

namespace {

constexpr float kAtlasSizeF = static_cast<float>(Font::kAtlasSize);

[[noreturn]] void fail(const char* message)
{
    throw FontException(message);
}

}  // namespace

// Reads the description, opens the face, then creates the atlas and its texture. A missing or
// unusable font file throws FontException, and the members built so far clean up after themselves.
Font::Font(const char* name, const uint8_t* data, uint32_t size)
{
    lines_.reserve(100);
    const std::string resourceName = name ? name : "";

    // A text nested too deeply is not parsed: the document stays empty.
    TiXmlDocument document;
    TiXmlExt::parseText(document, reinterpret_cast<const char*>(data), data ? size : 0, resourceName.c_str());
    const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "font");
    const TiXmlElement* ttf = TiXmlExt::getFirstChildChecked(root, "ttf");
    size_ = TiXmlExt::readAttrChecked<float>(ttf, "size");
    const std::string src = TiXmlExt::readAttrChecked<std::string>(ttf, "src");

    // The suffix makes the resource name a file path in the font file's folder.
    const std::string ttfPath = BoostExt::resolvePath(resourceName + ".some_extension", src.c_str());
    uint32_t length = 0;
    std::unique_ptr<uint8_t[]> bytes(PhysFsExt::bufferFromFile(ttfPath.c_str(), length));
    if (!bytes) {
        LOG_MESSAGE(3, "Can't find ttf file '%s'", ttfPath.c_str());
        fail("Can't find ttf file");
    }

    name_ = resourceName;
    facePath_ = ttfPath;
    face_ = std::make_shared<font_detail::FaceHolder>();
    // The bytes move into the holder before the face is opened, since the face will point into
    // them.
    face_->data.assign(bytes.get(), bytes.get() + length);
    bytes.reset();
    FontMan* fonts = FontMan::existing();
    // Without a font manager there is no library, and the error code chosen below leads to the
    // general failure branch.
    face_->library = fonts ? fonts->getLibrary() : nullptr;
    FT_Library library = face_->library ? face_->library->library : nullptr;
    const FT_Error opened =
        library ? FT_New_Memory_Face(library, face_->data.data(), static_cast<FT_Long>(face_->data.size()), 0,
                                     &face_->face)
                : FT_Err_Invalid_Library_Handle;
    if (opened != 0) {
        // Nulled so that the holder's destructor does not close a face that never opened.
        face_->face = nullptr;
        if (opened == FT_Err_Unknown_File_Format) {
            LOG_MESSAGE(3, "FontMan: unknown font file format");
            fail("unknown font file format");
        }
        LOG_MESSAGE(3, "FontMan: some error occured while loading font");
        fail("error while loading font");
    }
    // The height is in 26.6 fixed point, and at 72 dpi a point is a pixel. The fraction is cut
    // first: 18.7 becomes 18 * 64 = 1152, or 18 pixels. A width of 0 means the same as the height.
    if (FT_Set_Char_Size(face_->face, 0, static_cast<FT_F26Dot6>(static_cast<int32_t>(size_)) * 64, 72, 72) != 0) {
        LOG_MESSAGE(3, "FontMan: error occured while setting pixel size for font");
        fail("error while setting pixel size");
    }

    atlas_.assign(size_t(kAtlasSize) * kAtlasSize, 0);

    // Without a render system there is no frame, and the atlas lives only in memory.
    if (RenderSystem* renderSystem = RenderSystem::instance())
        atlasFrame_ = IntrusivePtr<TextureFramePlain>(renderSystem->createTextureFramePlain(resourceName));
    // A reload builds the fresh font beside the held one: its texture stays
    // out of the manager, whose entry is the held font's atlas.
    TextureMan* textures = TextureMan::existing();
    if (textures && !textures->findResource(TextureMan::normalizeResourceName(resourceName.c_str())))
        atlasTexture_ = IntrusivePtr<Texture>(textures->createTexture(resourceName.c_str()));
    else
        atlasTexture_ = IntrusivePtr<Texture>(new Texture(resourceName.c_str()));
    if (atlasFrame_)
        atlasTexture_->addFrame(boost::intrusive_ptr<TextureFrame>(atlasFrame_.get()), 0.0);
    // Gives the frame a clear image before the first glyph is asked for.
    updateTexture();
}

// Takes over the other font's face, glyphs and atlas while this object and its texture stay in
// place for those who hold them.
Font& Font::operator=(const Font& other)
{
    if (this == &other)
        return *this;
    face_ = other.face_;
    size_ = other.size_;
    facePath_ = other.facePath_;
    atlas_ = other.atlas_;
    // Must come from the same font as the texture's frames, so that later uploads reach the frame
    // that is shown.
    atlasFrame_ = other.atlasFrame_;
    // The texture keeps its identity (texts bound it); it takes the frames.
    if (atlasTexture_ && other.atlasTexture_)
        *atlasTexture_ = *other.atlasTexture_;
    else if (!atlasTexture_)
        atlasTexture_ = other.atlasTexture_;
    // Carried over so that glyphs the other font had not uploaded yet are still sent.
    atlasDirty_ = other.atlasDirty_;
    glyphs_ = other.glyphs_;
    refused_ = other.refused_;
    penY_ = other.penY_;
    penX_ = other.penX_;
    rowHeight_ = other.rowHeight_;
    lines_ = other.lines_;
    // Counted up from this font's own value, not copied, so the number differs after the
    // assignment.
    ++revision_;
    return *this;
}

Font::~Font() = default;

// Scales font units to pixels: an ascender of 800 in an em of 1000 at size 20 gives 16. Faces
// without outlines have an em of 0, and the check keeps that out of the division.
float Font::getAscender() const
{
    const FT_Face face = face_ ? face_->face : nullptr;
    if (!face || face->units_per_EM == 0)
        return 0.0f;
    return float(face->ascender) / float(face->units_per_EM) * size_;
}

// The distance from one baseline to the next, scaled in the same way as the ascender.
float Font::getLineHeight() const
{
    const FT_Face face = face_ ? face_->face : nullptr;
    if (!face || face->units_per_EM == 0)
        return 0.0f;
    return float(face->height) / float(face->units_per_EM) * size_;
}

// Glyphs

const Font::GlyphDesc* Font::getGlyphDesc(wchar_t character)
{
    // The glyph table is keyed by 16 bits, so larger codes are turned away before the cast could
    // fold them onto another character.
    if (character < 0 || static_cast<uint32_t>(character) > 0xFFFFu)
        return nullptr;
    const auto code = static_cast<uint16_t>(character);
    auto it = glyphs_.find(code);
    if (it != glyphs_.end())
        return &it->second;
    // A glyph this face cannot give is asked for again with every text drawn:
    // it is refused, and logged, once.
    if (refused_.count(code) != 0)
        return nullptr;
    if (!registerCharacter(code))
        return nullptr;
    // Only marks the atlas; uploading here would send the whole texture once for each new
    // character.
    atlasDirty_ = true;
    it = glyphs_.find(code);
    DEBUG_CHECK(it != glyphs_.end());
    return it != glyphs_.end() ? &it->second : nullptr;
}

// May render the glyph as a side effect. A character without a glyph takes no room.
float Font::getCharAdvance(wchar_t character)
{
    const GlyphDesc* glyph = getGlyphDesc(character);
    return glyph ? static_cast<float>(static_cast<uint32_t>(glyph->advance)) : 0.0f;
}

// Tells whether the glyph is already in the atlas, without rendering it: false for a character not
// asked for yet, even if the face has it.
bool Font::hasGlyph(wchar_t character) const
{
    return character >= 0 && static_cast<uint32_t>(character) <= 0xFFFFu &&
           glyphs_.count(static_cast<uint16_t>(character)) != 0;
}

// Renders one character and packs it into the atlas, in rows filled left to right, each as high as
// its tallest glyph. Failures that belong to the glyph go into refused_; a missing face or a full
// atlas does not.
bool Font::registerCharacter(uint16_t character)
{
    DEBUG_CHECK(glyphs_.find(character) == glyphs_.end());
    const FT_Face face = face_ ? face_->face : nullptr;
    if (!face)
        return false;
    // Index 0 means the face lacks the character; it is loaded like the others and gives the
    // face's missing-glyph image.
    const FT_UInt index = FT_Get_Char_Index(face, character);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) {
        LOG_MESSAGE(3, "Font: can't load glyph %d", static_cast<int>(index));
        refused_.insert(character);
        return false;
    }
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        LOG_MESSAGE(3, "Font: can't render character with index %d", static_cast<int>(character));
        refused_.insert(character);
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const unsigned char mode = bitmap.pixel_mode;
    // A blank glyph such as the space has no pixels, so its format does not matter and it passes.
    if (bitmap.buffer && bitmap.width > 0 && bitmap.rows > 0 && mode != FT_PIXEL_MODE_MONO &&
        mode != FT_PIXEL_MODE_GRAY && mode != FT_PIXEL_MODE_BGRA) {
        LOG_MESSAGE(3, "Font: character %d has an unsupported bitmap format %d", static_cast<int>(character),
                    static_cast<int>(mode));
        refused_.insert(character);
        return false;
    }
    // A glyph needs its cell (a pixel of margin) inside one row of the atlas.
    if (bitmap.width >= unsigned(kAtlasSize) || bitmap.rows >= unsigned(kAtlasSize)) {
        LOG_MESSAGE(3, "Font: character %d (%ux%u pixels) of font \"%s\" (face \"%s\" at size %g) is larger than "
                       "the font texture",
                    static_cast<int>(character), bitmap.width, bitmap.rows, name_.c_str(), facePath_.c_str(),
                    static_cast<double>(size_));
        refused_.insert(character);
        return false;
    }
    const int32_t w = static_cast<int32_t>(bitmap.width);
    const int32_t h = static_cast<int32_t>(bitmap.rows);

    // Passing this test keeps the last ink column, penX_ + w, inside the row. In an atlas 256
    // wide, a pen at 250 and a glyph 10 wide give 260, so a new row starts below the tallest glyph
    // and its two margin pixels.
    if (penX_ + w >= kAtlasSize) {
        penY_ += rowHeight_ + 2;
        penX_ = 0;
        rowHeight_ = 0;
    }
    // The character is not refused here, as a lower glyph may still fit into this row.
    if (penY_ + h + 2 >= kAtlasSize) {
        LOG_MESSAGE(4, "Font texture is full");
        return false;
    }

    GlyphDesc glyph;
    glyph.x = static_cast<uint16_t>(penX_);
    glyph.y = static_cast<uint16_t>(penY_);
    glyph.width = static_cast<uint16_t>(w);
    glyph.height = static_cast<uint16_t>(h);
    // FreeType gives the advance in 1/64 pixel: 832 becomes 13 whole pixels.
    glyph.advance = static_cast<int32_t>(slot->advance.x >> 6);
    glyph.left = slot->bitmap_left;
    // FreeType counts the top upward from the baseline while layout runs downward, so 12 above the
    // baseline is stored as -12.
    glyph.top = -slot->bitmap_top;
    rowHeight_ = std::max(rowHeight_, h);

    // The bitmap's coverage sits one pixel inside its cell.  Rendered glyphs
    // are 8-bit coverage; bitmap faces keep their own format (1 bit a pixel,
    // or colour with alpha).
    const unsigned char* source = bitmap.buffer;
    // Entered before the pixels are copied, so a blank glyph also gets an entry and keeps its
    // advance.
    glyphs_[character] = glyph;
    for (int32_t row = 0; row < h && source; ++row) {
        // The pitch is the byte step between rows, which padding can make larger than the width.
        const unsigned char* line = source + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        uint8_t* target = &atlas_[size_t(penY_ + 1 + row) * kAtlasSize + size_t(penX_ + 1)];
        // In a 1-bit row the leftmost pixel is the top bit: x = 10 reads byte 1 with mask 0x20. Of
        // a colour pixel only the fourth byte, its alpha, is kept.
        for (int32_t x = 0; x < w; ++x) {
            if (mode == FT_PIXEL_MODE_MONO)
                target[x] = (line[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else if (mode == FT_PIXEL_MODE_BGRA)
                target[x] = line[x * 4 + 3];
            else
                target[x] = line[x];
        }
    }
    // The cell is the glyph plus a margin pixel on either side: after one 10 wide at 0, the next
    // starts at 12.
    penX_ += w + 2;
    return true;
}

void Font::updateTexture()
{
    // A fresh image with the atlas rows, last row first for DevIL's
    // lower-left origin, which the device layer honours: glyph cells white
    // with the coverage as alpha, everything else clear black.
    const ILuint image = ilGenImage();
    // The DevIL calls below work on the bound image, not on a handle.
    ilBindImage(image);
    ilTexImage(kAtlasSize, kAtlasSize, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, nullptr);
    if (ILubyte* pixels = ilGetData()) {
        std::fill(pixels, pixels + size_t(kAtlasSize) * kAtlasSize * 4, ILubyte(0));
        // Only glyph rectangles are written, so the margins between them stay transparent.
        for (const auto& [character, glyph] : glyphs_)
            for (uint32_t row = 0; row < glyph.height; ++row) {
                const size_t y = size_t(glyph.y) + 1 + row;
                const uint8_t* coverage = &atlas_[y * kAtlasSize + glyph.x + 1];
                // Turns the rows over: atlas row 0 lands in the image's last row.
                ILubyte* target = pixels + ((size_t(kAtlasSize) - 1 - y) * kAtlasSize + glyph.x + 1) * 4;
                for (uint32_t x = 0; x < glyph.width; ++x) {
                    target[x * 4 + 0] = 255;
                    target[x * 4 + 1] = 255;
                    target[x * 4 + 2] = 255;
                    target[x * 4 + 3] = coverage[x];
                }
            }
    }
    if (atlasFrame_)
        atlasFrame_->update(image);
    // The image goes right after the update, so the frame can't rely on it later.
    ilDeleteImage(image);
    atlasDirty_ = false;
}

// Layout

float Font::getGlyphAdvance(wchar_t character, float* gap)
{
    const GlyphDesc* glyph = getGlyphDesc(character);
    if (!glyph) {
        if (gap)
            *gap = 0.0f;
        return 0.0f;
    }
    const auto advance = static_cast<uint32_t>(glyph->advance);
    // The gap is the part of the advance beyond the glyph's width: advance 10 and width 7 give 3.
    // The comparison keeps the unsigned difference from wrapping.
    if (gap)
        *gap = advance > glyph->width ? static_cast<float>(advance - glyph->width) : 0.0f;
    return static_cast<float>(advance);
}

// Takes characters up to and including the next space or newline and tells whether text remains.
// From 0 in "ab cd" it gives count 3 and next 3. A newline is consumed through `next` but not
// counted.
bool Font::measureWord(const std::wstring& text, size_t start, Word& word)
{
    word = Word();
    float gap = 0.0f;
    size_t i = start;
    bool endedAtSpace = false;
    while (i < text.size()) {
        const wchar_t c = text[i++];
        if (c == L'\n') {
            word.newline = true;
            break;
        }
        ++word.count;
        float charGap = 0.0f;
        word.width += getGlyphAdvance(c, &charGap);
        // The space belongs to the word before it, and its advance is part of the width that
        // fitLine compares.
        if (c == L' ') {
            gap = 0.0f;
            endedAtSpace = true;
            break;
        }
        gap = charGap;
    }
    // The ink of the last character ends the word unless a space follows.
    if (!endedAtSpace)
        word.width -= gap;
    word.next = i;
    return i < text.size();
}

// Fills one line greedily with whole words and returns whether text remains. `next` moves only
// when a word is taken, so a word that does not fit opens the next line. Text ending in a newline
// gets no extra empty line.
bool Font::fitLine(const std::wstring& text, size_t start, std::optional<float> maxWidth, LineInfo& line,
                   size_t& next)
{
    line = LineInfo();
    line.start = static_cast<uint32_t>(start);
    next = start;
    if (start >= text.size())
        return false;
    bool newline = false;
    for (;;) {
        if (newline)
            break;
        Word word;
        const bool remains = measureWord(text, next, word);
        if (line.width > 0.0f && maxWidth && line.width >= *maxWidth)
            break;
        bool last = false;
        // With a limit of 100, a line at 60 and a word of 50 make 110, so the line ends before the
        // word. On a line with no width yet the word is taken whole and overhangs; otherwise
        // fitLines would never get past it.
        if (maxWidth && line.width + word.width > *maxWidth) {
            if (line.width != 0.0f)
                break;
            last = true;
        }
        line.count += word.count;
        line.width += word.width;
        next = word.next;
        newline = word.newline;
        if (last || !remains)
            break;
    }
    return next < text.size();
}

// Removes spaces at both ends and their advances from the width. It runs after the line break is
// settled, so trimming does not change where lines end.
void Font::trimLine(const std::wstring& text, LineInfo& line)
{
    const float space = getCharAdvance(L' ');
    while (line.count > 0 && text[line.start] == L' ') {
        ++line.start;
        --line.count;
        line.width -= space;
    }
    while (line.count > 0 && text[line.start + line.count - 1] == L' ') {
        --line.count;
        line.width -= space;
    }
}

// Gives at least one line, even for empty text. Each further turn consumes at least one character,
// so the loop ends.
void Font::fitLines(const std::wstring& text, bool trim, std::optional<float> maxWidth)
{
    lines_.clear();
    size_t start = 0;
    bool remains = true;
    while (remains) {
        LineInfo line;
        size_t next = 0;
        remains = fitLine(text, start, maxWidth, line, next);
        start = next;
        if (trim)
            trimLine(text, line);
        lines_.push_back(line);
    }
}

// A given maxWidth is also the least width returned: with 200, a line of 150 gives 200 and one of
// 230.4 gives 230. Empty text has height 0.
Vector2 Font::measureText(const std::wstring& text, bool trim, std::vector<LineInfo>* lines,
                          std::optional<float> maxWidth, std::optional<float> lineHeight)
{
    Vector2 result(maxWidth ? *maxWidth : 0.0f, 0.0f);
    lines_.clear();
    if (!text.empty()) {
        // Rounded to whole pixels before adding up: 18.6 becomes 19, so three lines are 57 high.
        const float step = std::floor(lineHeight.value_or(getLineHeight()) + 0.5f);
        fitLines(text, trim, maxWidth);
        for (const LineInfo& line : lines_) {
            result.y += step;
            if (line.width > result.x)
                result.x = std::floor(line.width + 0.5f);
        }
    }
    if (lines)
        *lines = lines_;
    return result;
}

// Finds where the caret glyph goes in front of character `index` by breaking the text as fitLines
// does without trimming. The unnamed flag has no effect.
Vector2 Font::getCharPosition(const std::wstring& text, size_t index, wchar_t caret, bool,
                              std::optional<float> maxWidth, std::optional<float> lineHeight)
{
    const GlyphDesc* caretGlyph = getGlyphDesc(caret);
    // Cancels the caret's own left bearing, so that its ink, not its origin, lands on the
    // position.
    const float x0 = caretGlyph ? -static_cast<float>(caretGlyph->left) : 0.0f;
    Vector2 result(x0, 0.0f);
    if (text.empty() || index == 0)
        return result;
    index = std::min(index, text.size());
    const wchar_t before = text[index - 1];
    const float step = std::floor(lineHeight.value_or(getLineHeight()) + 0.5f);

    size_t start = 0;
    bool remains = true;
    while (remains) {
        LineInfo line;
        size_t next = 0;
        remains = fitLine(text, start, maxWidth, line, next);
        // A line that starts exactly at the index is still visited. If "ab cd" wraps after the
        // space, index 3 therefore gives the start of the second line, not the end of the first.
        if (line.start > index)
            break;
        const size_t end = std::min<size_t>(index, size_t(line.start) + line.count);
        float x = x0;
        for (size_t i = line.start; i < end; ++i)
            x += getCharAdvance(text[i]);
        result.x = x;
        result.y += step;
        start = next;
    }
    // After a final newline there is no further line to visit, so the y reached already is that of
    // the line below: "a\n" at index 2 gives one step. Elsewhere the step counted for the caret's
    // own line is taken off.
    if (before == L'\n') {
        result.x = x0;
        if (index == text.size())
            return result;
    }
    result.y -= step;
    return result;
}

// Mesh

void Font::fillMeshImpl(Aabb& bounds, const std::wstring& text, std::optional<float> maxWidth,
                        std::optional<float> maxHeight, Mesh* mesh, std::optional<uint32_t> color,
                        std::optional<TextAlignHor> horAlign, std::optional<TextAlignVert> vertAlign,
                        std::optional<float> lineHeight, float offsetX, float offsetY)
{
    // Without a mesh the code below only computes the bounds, going through the same layout.
    const float height = lineHeight.value_or(getLineHeight());
    RenderSystem* renderSystem = RenderSystem::instance();
    const Vector2 texel = renderSystem ? renderSystem->getTexelOffset() : Vector2(0.0f, 0.0f);
    bounds.reset();
    const Vector3 origin(-offsetX - texel.x, -offsetY - texel.y, 0.0f);

    MeshVertexData* vd = nullptr;
    MeshIndexData* id = nullptr;
    if (mesh) {
        vd = mesh->lockVertices(MLM_Write);
        DEBUG_CHECK(vd);
        id = mesh->lockIndices(MLM_Write);
        DEBUG_CHECK(id);
        if (vd) {
            vd->setFormat(MVF_Colors, 1);
            vd->setTexChannelDimensions(0, 2);
            // Emptied first, since the glyph loop appends to whatever the mesh holds.
            vd->setNumVertices(0);
        }
        if (id)
            id->setNumIndices(0);
    }

    if (text.empty()) {
        bounds.extend(Vector3(0.0f, 0.0f, 0.0f));
    } else {
        // Trimmed only when centred, where spaces at the ends would push the visible text off the
        // middle.
        fitLines(text, horAlign && *horAlign == TAH_Center, maxWidth);
        const float blockHeight = height * static_cast<float>(lines_.size());

        float y0 = 0.0f;
        if (maxHeight) {
            DEBUG_CHECK(vertAlign);
            if (vertAlign) {
                // Two lines of 20 in a height of 100 start at (100 - 40) / 2 = 30.
                if (*vertAlign == TAV_Center)
                    y0 = (*maxHeight - blockHeight) * 0.5f;
                else if (*vertAlign == TAV_Bottom)
                    y0 = *maxHeight - blockHeight;
                else
                    DEBUG_CHECK(*vertAlign == TAV_Top);
            }
        }
        DEBUG_CHECK(!maxWidth || horAlign);
        if (mesh && vd && !color)
            DEBUG_CHECK(color);

        for (size_t lineIndex = 0; lineIndex < lines_.size(); ++lineIndex) {
            const LineInfo line = lines_[lineIndex];
            const float lineY = y0 + static_cast<float>(lineIndex) * height;
            float penX = 0.0f;
            if (maxWidth && horAlign) {
                if (*horAlign == TAH_Center)
                    penX = (*maxWidth - line.width) * 0.5f;
                else if (*horAlign == TAH_Right)
                    penX = *maxWidth - line.width;
                else
                    DEBUG_CHECK(*horAlign == TAH_Left);
            }
            for (uint32_t i = line.start; i < line.start + line.count; ++i) {
                const GlyphDesc* glyph = getGlyphDesc(text[i]);
                if (!glyph)
                    continue;
                // Snapped to whole pixels so that atlas pixels and screen pixels line up.
                const float gx = std::floor(static_cast<float>(glyph->left) + penX);
                const float gy = std::floor(static_cast<float>(glyph->top) + lineY);
                const float w = glyph->width;
                const float h = glyph->height;
                // The quad includes the cell's margin: a glyph 8 wide at atlas x 12 gives a quad
                // 10 wide over columns 12 to 22. Quad and texture coordinates must grow together,
                // or the glyph is stretched.
                const Vector3 corners[4] = {
                    Vector3(gx - 1.0f, gy - 1.0f, 0.0f) + origin,
                    Vector3(gx - 1.0f, gy + h + 1.0f, 0.0f) + origin,
                    Vector3(gx + w + 1.0f, gy - 1.0f, 0.0f) + origin,
                    Vector3(gx + w + 1.0f, gy + h + 1.0f, 0.0f) + origin,
                };
                for (const Vector3& corner : corners)
                    bounds.extend(corner);
                if (vd && id) {
                    const uint32_t n = vd->getNumVertices();
                    vd->setNumVertices(n + 4);
                    Vector3* positions = vd->getPositions();
                    uint32_t* colors = vd->getColors();
                    float* uv = vd->getTexChannelCoords(0);
                    const float u0 = glyph->x / kAtlasSizeF;
                    const float v0 = glyph->y / kAtlasSizeF;
                    const float u1 = (glyph->x + w + 2.0f) / kAtlasSizeF;
                    const float v1 = (glyph->y + h + 2.0f) / kAtlasSizeF;
                    // In the order of `corners`: top left, bottom left, top right, bottom right.
                    const float coords[8] = {u0, v0, u0, v1, u1, v0, u1, v1};
                    for (uint32_t k = 0; k < 4; ++k) {
                        positions[n + k] = corners[k];
                        colors[n + k] = color.value_or(0xFFFFFFFFu);
                        uv[(n + k) * 2] = coords[k * 2];
                        uv[(n + k) * 2 + 1] = coords[k * 2 + 1];
                    }
                    // Two triangles sharing the edge from bottom left to top right, both wound the
                    // same way.
                    const uint32_t indices[6] = {n, n + 2, n + 1, n + 1, n + 2, n + 3};
                    const uint32_t first = id->getNumIndices();
                    id->setNumIndices(first + 6);
                    std::memcpy(id->getIndices() + first, indices, sizeof(indices));
                }
                penX += static_cast<float>(static_cast<uint32_t>(glyph->advance));
            }
        }
    }

    if (mesh) {
        if (vd)
            mesh->unlockVertices();
        if (id)
            mesh->unlockIndices();
    }
    // Comes after the loop, so all glyphs first met in this text go up in one upload.
    if (atlasDirty_)
        updateTexture();
}
