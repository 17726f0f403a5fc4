#pragma once
// One TrueType face at one pixel size.  Glyphs are rasterised by FreeType the
// first time a text needs them and packed into one 1024 x 1024 atlas, white
// with the coverage as alpha, uploaded as the single frame of a texture that
// every text drawn in the font samples.  The font lays text out into lines
// (breaking after spaces and at newlines, wrapping at an optional maximum
// width, aligning inside a box), measures it, finds a caret position and
// fills a dynamic mesh with one quad per character.
//
// Characters are keyed by 16 bits: code points above 0xFFFF have no glyph.
// A reload copies a fresh font over a held one (operator=): both then share
// one FreeType face and its font data, and the held font keeps its atlas
// texture, whose frame is replaced in place, so every text that bound the
// atlas sees the new glyphs.
//
// Main thread only (FreeType, DevIL and the device are used unlocked).

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "intrusive_ptr/intrusive_ptr.h"
#include "math/math_types.h"

class Aabb;
class Mesh;
class Texture;
class TextureFramePlain;

enum TextAlignHor : int32_t { TAH_Left = 0, TAH_Center = 1, TAH_Right = 2 };
enum TextAlignVert : int32_t { TAV_Top = 0, TAV_Center = 1, TAV_Bottom = 2 };

// A font file that cannot be turned into a font (logged before it is thrown).
class FontException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace font_detail {
struct FaceHolder;
}

class Font : public virtual IntrusivePtrBase {
public:
    static constexpr int32_t kAtlasSize = 1024;

    struct GlyphDesc {
        uint16_t x = 0;       // left of the atlas cell
        uint16_t y = 0;       // top of the atlas cell, rows from the top
        uint16_t width = 0;   // bitmap size
        uint16_t height = 0;
        int32_t advance = 0;  // whole pixels
        int32_t left = 0;     // bitmap left bearing
        int32_t top = 0;      // baseline down to the first bitmap row
    };

    struct LineInfo {
        uint32_t start = 0;
        uint32_t count = 0;  // the newline not counted
        float width = 0.0f;
    };

    // Builds the font from a ".font" description (the resource name names
    // the atlas texture).  Throws FontException after logging; a missing
    // element or attribute throws the XML reader's exception.
    Font(const char* name, const uint8_t* data, uint32_t size);
    // Takes the other font's face, size, glyphs and atlas pixels; the atlas
    // texture stays this font's own and takes the other's frame.
    Font& operator=(const Font& other);
    Font(const Font&) = delete;
    ~Font() override;

    float getSize() const { return size_; }
    float getAscender() const;
    float getLineHeight() const;

    // The glyph, registered first when new; null when it cannot be.
    const GlyphDesc* getGlyphDesc(wchar_t character);
    float getCharAdvance(wchar_t character);
    bool hasGlyph(wchar_t character) const;

    // Size of the laid-out text: x the maximum width when given, widened by
    // lines that overflow it; y the line count times the rounded line step.
    Vector2 measureText(const std::wstring& text, bool trim, std::vector<LineInfo>* lines = nullptr,
                        std::optional<float> maxWidth = std::nullopt,
                        std::optional<float> lineHeight = std::nullopt);
    // Where a caret before character `index` stands: x from the line start,
    // y the top of its line in whole steps from the first line's top.
    Vector2 getCharPosition(const std::wstring& text, size_t index, wchar_t caret, bool trim,
                            std::optional<float> maxWidth = std::nullopt,
                            std::optional<float> lineHeight = std::nullopt);

    // Fills the mesh (when given) with one quad per drawn character and
    // returns the quads' bounds; uploads the atlas when glyphs were added.
    void fillMeshImpl(Aabb& bounds, const std::wstring& text, std::optional<float> maxWidth,
                      std::optional<float> maxHeight, Mesh* mesh, std::optional<uint32_t> color,
                      std::optional<TextAlignHor> horAlign, std::optional<TextAlignVert> vertAlign,
                      std::optional<float> lineHeight, float offsetX, float offsetY);
    void fillMesh(Aabb& bounds, const std::wstring& text, Mesh* mesh, uint32_t color,
                  std::optional<float> maxWidth, std::optional<float> maxHeight, TextAlignHor horAlign,
                  TextAlignVert vertAlign, std::optional<float> lineHeight, float offsetX, float offsetY)
    {
        fillMeshImpl(bounds, text, maxWidth, maxHeight, mesh, color, horAlign, vertAlign, lineHeight,
                     offsetX, offsetY);
    }

    Texture* getAtlasTexture() const { return atlasTexture_.get(); }
    // Changes with every reload: texts lay themselves out again.
    uint32_t getRevision() const { return revision_; }
    // The glyphs' coverage, one byte per atlas texel, rows from the top.
    const std::vector<uint8_t>& getAtlasCoverage() const { return atlas_; }

private:
    struct Word {
        uint32_t count = 0;
        float width = 0.0f;
        size_t next = 0;
        bool newline = false;
    };

    bool registerCharacter(uint16_t character);
    void updateTexture();
    float getGlyphAdvance(wchar_t character, float* gap);
    bool measureWord(const std::wstring& text, size_t start, Word& word);
    bool fitLine(const std::wstring& text, size_t start, std::optional<float> maxWidth, LineInfo& line,
                 size_t& next);
    void trimLine(const std::wstring& text, LineInfo& line);
    // Fills lines_ with the lines of a non-empty text.
    void fitLines(const std::wstring& text, bool trim, std::optional<float> maxWidth);

    std::shared_ptr<font_detail::FaceHolder> face_;
    float size_ = 0.0f;
    // The resource name and the face file it draws, for the log.
    std::string name_;
    std::string facePath_;
    // Coverage bytes, a quarter of the texture's: each upload expands them
    // into a temporary DevIL image (so no DevIL image outlives the library).
    std::vector<uint8_t> atlas_;
    IntrusivePtr<TextureFramePlain> atlasFrame_;
    IntrusivePtr<Texture> atlasTexture_;
    bool atlasDirty_ = false;
    std::map<uint16_t, GlyphDesc> glyphs_;
    // Characters the face cannot give (no glyph, a format not read, too large
    // for the atlas); a full atlas is not among them.
    std::set<uint16_t> refused_;
    int32_t penY_ = 0;
    int32_t penX_ = 0;
    int32_t rowHeight_ = 0;
    std::vector<LineInfo> lines_;
    uint32_t revision_ = 0;
};
