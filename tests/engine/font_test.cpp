// Fonts from description files over the sample TrueType face, without a
// device: layout, carets, quads, the atlas (kept by the fake frames), reloads
// and lifetimes; text nodes and their per-character fades.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/font_man.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/mesh_component.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text.h"
#include "engine/scene_text_ex.h"
#include "engine/scene_test_fixture.h"
#include "test_support/fake_texture_frames.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// Reads the face from the directory named by CORVEL_SOURCE_DIR, or from the current directory when
// that is unset. A file that can't be opened gives an empty string instead of an error, so the
// caller has to check the size.
std::string sampleFace()
{
    const char* source = std::getenv("CORVEL_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/content/fonts/dejavusans.ttf", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The size is passed as text so that tests can give fractions such as "12.7" or words such as
// "big". A plain src is looked up beside the description file, in fonts/ here, while one with a
// leading slash is a full path, as BadFilesFailWithoutEndingTheProgram shows with both kinds.
std::string fontFile(const std::string& size, const std::string& src = "face.ttf")
{
    return "<font><ttf size=\"" + size + "\" src=\"" + src + "\"/></font>";
}

class FontTest : public ::testing::Test {
protected:
    // The render system and the default material are put in place before the font manager starts,
    // so that a font loaded later finds both.
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        RenderSystem::setInstance(&system_);
        MaterialMan::instance()->setDefaultResource(new SceneTestMaterial("engine/materials/default"));
        FontMan::initialize();
        // The static keeps the bytes after the first test reads them from disk. Each test gets a
        // fresh fixture object, so the face is still written into the sandbox for every test.
        static const std::string face = sampleFace();
        // An unreadable face file gives an empty string. It stops the test here rather than as a
        // puzzling null font further on.
        ASSERT_GT(face.size(), 1000u);
        fs_.write("fonts/face.ttf", face);
    }
    void TearDown() override
    {
        // AFontHeldPastTheManagersAndTheDeviceFreesSafely shuts the manager down itself, so a
        // second shutdown has to be avoided.
        if (FontMan::existing())
            FontMan::shutdown();
    }

    // Writes the description first and then asks for the resource by its name without the ".font"
    // ending. A load that fails returns null, which the tests assert on before using the font.
    Font* font(const std::string& name, const std::string& size)
    {
        fs_.write("fonts/" + name + ".font", fontFile(size));
        return FontMan::instance()->findOrLoadResource(("fonts/" + name).c_str());
    }
    // The cast is unchecked. It relies on the atlas having been created through the fake frames,
    // whose pixels can be read back without a device.
    static FakeFramePlain& atlasFrame(Font* f)
    {
        return static_cast<FakeFramePlain&>(*f->getAtlasTexture()->getFrame(0).asPlain());
    }
    // Layout advances by whole pixels, so the line height is rounded to the nearest one: 18.4
    // gives 18 and 18.5 gives 19. Expected heights and caret positions are multiples of this
    // value.
    static float step(Font* f) { return std::floor(f->getLineHeight() + 0.5f); }

    PhysFsSandbox fs_;
    MeshFrameRenderSystem system_;
};

TEST_F(FontTest, MeasuresLinesWrapsLongWordsAndPlacesTheCaret)
{
    Font* f = font("f24", "24");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getSize(), 24.0f);
    EXPECT_GT(f->getAscender(), 0.0f);
    const float s = step(f);

    struct Case {
        const wchar_t* text;
        size_t lines;
    } cases[] = {{L"ab\n", 1}, {L"\n\nab", 3}, {L"", 0}, {L"a b\nc", 2}};
    // A newline ends a line and does not open one by itself: "ab\n" is one line, while the two
    // leading newlines of "\n\nab" make two empty lines before the third. Empty text has no lines
    // and a height of 0.
    for (const Case& c : cases) {
        std::vector<Font::LineInfo> lines;
        const Vector2 size = f->measureText(c.text, false, &lines);
        EXPECT_EQ(lines.size(), c.lines) << std::wstring(c.text).size();
        EXPECT_EQ(size.y, s * float(c.lines));
    }

    // A word wider than the maximum width gets a line of its own and sets x.
    const float w = f->getCharAdvance(L'W');
    const float space = f->getCharAdvance(L' ');
    std::vector<Font::LineInfo> lines;
    // The text is 6 W wide in its middle word against a limit of 3 W, so it can't fit on any line.
    // The false leaves trailing spaces in the measured lines.
    const Vector2 size = f->measureText(L"a WWWWWW b", false, &lines, 3 * w);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].start, 2u);
    EXPECT_EQ(lines[1].count, 7u);
    EXPECT_FLOAT_EQ(lines[1].width, 6 * w + space);
    // The total width is rounded to a whole pixel, whereas the width stored for the line above
    // keeps its fraction.
    EXPECT_EQ(size.x, std::floor(6 * w + space + 0.5f));
    EXPECT_EQ(size.y, 3 * s);

    // The caret after the final newline stands on the next line; an index
    // beyond the text is the end.
    const float x0 = -float(f->getGlyphDesc(L'|')->left);
    // x0 cancels the left bearing of the '|' glyph, so that its ink rather than its origin stands
    // at the pen position. The same shift is part of every expected x below.
    EXPECT_EQ(f->getCharPosition(L"ab\n", 3, L'|', false), Vector2(x0, s));
    EXPECT_EQ(f->getCharPosition(L"ab\n", 99, L'|', false), Vector2(x0, s));
    EXPECT_EQ(f->getCharPosition(L"ab", 0, L'|', false), Vector2(x0, 0.0f));
    const float ab = f->getCharAdvance(L'a') + f->getCharAdvance(L'b');
    EXPECT_EQ(f->getCharPosition(L"ab", 2, L'|', false), Vector2(x0 + ab, 0.0f));
    // Index 4 is the 'd' (a, b, newline, c, d), so the caret stands after 'c' on the second line.
    // The advances of the first line don't count towards x.
    EXPECT_EQ(f->getCharPosition(L"ab\ncd", 4, L'|', false), Vector2(x0 + f->getCharAdvance(L'c'), s));

    // Code points beyond 16 bits have no glyph.
    EXPECT_EQ(f->getGlyphDesc(wchar_t(0x1F600)), nullptr);
}

TEST_F(FontTest, QuadsPerCharacterAlignmentAndTheAtlas)
{
    Font* f = font("f24", "24");
    ASSERT_NE(f, nullptr);
    IntrusivePtr<DynamicMesh> mesh(new DynamicMesh(MPT_TriangleList));
    Aabb bounds;

    // A space is one quad over a transparent 2 x 2 cell; a newline is none.
    f->fillMesh(bounds, L"a \nb", mesh.get(), 0xFF102030u, std::nullopt, std::nullopt, TAH_Left, TAV_Top,
                std::nullopt, 0.0f, 0.0f);
    // Three characters are drawn, 'a', the space and 'b', which makes 3 * 4 = 12 vertices and 3 *
    // 6 = 18 indices.
    EXPECT_EQ(mesh->getVertexData().getNumVertices(), 12u);
    EXPECT_EQ(mesh->getIndexData().getNumIndices(), 18u);
    const Font::GlyphDesc* space = f->getGlyphDesc(L' ');
    ASSERT_NE(space, nullptr);
    // The space has no ink of its own. Its quad is 2 x 2 only because a border of one pixel is
    // added on every side of a glyph, and that is what the vertex differences below measure.
    EXPECT_EQ(space->width, 0);
    EXPECT_EQ(space->height, 0);
    const MeshVertexData& vd = mesh->getVertexData();
    // Vertices 4 to 7 are the second quad, the space. The first and last vertex of a quad are
    // opposite corners, so their difference is its size.
    EXPECT_FLOAT_EQ(vd.getPositions()[7].x - vd.getPositions()[4].x, 2.0f);
    EXPECT_FLOAT_EQ(vd.getPositions()[7].y - vd.getPositions()[4].y, 2.0f);
    FakeFramePlain& frame = atlasFrame(f);
    ASSERT_EQ(frame.getWidth(), 1024);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(frame.pixel(space->x + x, space->y + y) >> 24, 0u);
    // The 'a' glyph's ink is white with coverage, rows counted from the top.
    const Font::GlyphDesc* a = f->getGlyphDesc(L'a');
    // The largest pixel value is enough here: white with full coverage is 0xFFFFFFFF, which no
    // other pixel can exceed. The loops start at 1 because row 0 and column 0 of the cell are the
    // border.
    uint32_t ink = 0;
    for (int y = 1; y <= a->height; ++y)
        for (int x = 1; x <= a->width; ++x)
            ink = std::max(ink, frame.pixel(a->x + x, a->y + y));
    EXPECT_EQ(ink, 0xFFFFFFFFu);
    // The cell's own corner belongs to the border and has to stay transparent, or neighbouring
    // texels would bleed into the glyph's edge when it is sampled.
    EXPECT_EQ(frame.pixel(a->x, a->y), 0u);
    EXPECT_EQ(vd.getColors()[0], 0xFF102030u);
    // Corners and texture coordinates of the first quad, texel offset 0.5.
    EXPECT_EQ(vd.getPositions()[0], Vector3(float(a->left) - 1.5f, float(a->top) - 1.5f, 0.0f));
    // There are two floats per vertex, so element 6 is the u of vertex 3, the far corner. The + 2
    // covers both borders: a 12 pixel wide glyph at x = 0 would end at 14 / 1024.
    EXPECT_FLOAT_EQ(vd.getTexChannelCoords(0)[6], (a->x + a->width + 2) / 1024.0f);

    // Wrapped and right-aligned lines keep their trailing space; centred
    // lines lose it.
    const float adv = f->getCharAdvance(L'x');
    // The limit is less than the four x of the text need, so "xx xx" breaks at its space into two
    // lines.
    const float maxWidth = 3.5f * adv;
    f->fillMesh(bounds, L"xx xx", mesh.get(), 0xFFFFFFFFu, maxWidth, std::nullopt, TAH_Right, TAV_Top, std::nullopt,
                0.0f, 0.0f);
    // Five quads: four x and the space that the right-aligned first line keeps.
    EXPECT_EQ(mesh->getVertexData().getNumVertices(), 20u);
    const Font::GlyphDesc* x = f->getGlyphDesc(L'x');
    // The kept space counts in the line width, so the visible part of a right-aligned line ends
    // one space short of the right edge.
    const float lineWidth = 2 * adv + f->getCharAdvance(L' ');
    // The position is floored to a whole pixel before 1.5 is taken off, which is one pixel of
    // border plus the half texel offset.
    EXPECT_FLOAT_EQ(mesh->getVertexData().getPositions()[0].x,
                    std::floor(float(x->left) + maxWidth - lineWidth) - 1.5f);
    f->fillMesh(bounds, L"xx xx", mesh.get(), 0xFFFFFFFFu, maxWidth, std::nullopt, TAH_Center, TAV_Top,
                std::nullopt, 0.0f, 0.0f);
    // Centring drops the trailing space and its quad, which leaves 4 * 4 = 16 vertices.
    EXPECT_EQ(mesh->getVertexData().getNumVertices(), 16u);
    std::vector<Font::LineInfo> lines;
    // Passing true trims the lines as centred drawing does, so the width measured here can be used
    // to work out the position of the first quad.
    f->measureText(L"xx xx", true, &lines, maxWidth);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].count, 2u);
    EXPECT_FLOAT_EQ(mesh->getVertexData().getPositions()[0].x,
                    std::floor(float(x->left) + (maxWidth - lines[0].width) * 0.5f) - 1.5f);
}

TEST_F(FontTest, UsesTheIntegerPartOfTheSize)
{
    Font* fractional = font("f127", "12.7");
    Font* twelve = font("f12", "12");
    ASSERT_NE(fractional, nullptr);
    ASSERT_NE(twelve, nullptr);
    // The three letters cover a capital's height, a descender and a wide advance.
    for (wchar_t c : {L'H', L'g', L'W'}) {
        const Font::GlyphDesc* a = fractional->getGlyphDesc(c);
        const Font::GlyphDesc* b = twelve->getGlyphDesc(c);
        EXPECT_EQ(a->height, b->height);
        EXPECT_EQ(a->advance, b->advance);
    }
    // The glyphs are made at size 12, but the line height scales with the full 12.7. If size 12
    // gave a line height of 14, size 12.7 would give 14 * 12.7 / 12, about 14.82.
    EXPECT_EQ(fractional->getLineHeight() / 12.7f, twelve->getLineHeight() / 12.0f);
}

TEST_F(FontTest, AFullAtlasReportsEachNewCharacterAndKeepsTheOldOnes)
{
    // At 300 pixels a handful of capitals uses up the 1024 pixel wide atlas, so the loop below
    // soon meets a character that has no room.
    Font* f = font("huge", "300");
    ASSERT_NE(f, nullptr);
    LogCapture log;
    wchar_t next = L'A';
    // Stops at the first refused character and leaves it in next for the rest of the test.
    // Reaching 'z' would mean that nothing was refused, which the assertion after the loop
    // reports.
    while (next < L'z' && f->getGlyphDesc(next))
        ++next;
    ASSERT_LT(next, L'z') << "the atlas never filled";
    ASSERT_TRUE(log.contains("Font texture is full", 4));
    // Drops the message from filling the atlas, so the count below covers just the two requests
    // that follow.
    log.clear();
    EXPECT_EQ(f->getGlyphDesc(next), nullptr);
    EXPECT_EQ(f->getGlyphDesc(next), nullptr);
    size_t full = 0;
    for (const auto& line : log.lines())
        full += line.text.find("Font texture is full") != std::string::npos;
    EXPECT_EQ(full, 2u);

    IntrusivePtr<DynamicMesh> mesh(new DynamicMesh(MPT_TriangleList));
    Aabb bounds;
    // The refused character is skipped without a quad and 'A' is still drawn from its old cell,
    // hence four vertices and not eight.
    f->fillMesh(bounds, std::wstring(1, L'A') + next, mesh.get(), 0xFFFFFFFFu, std::nullopt, std::nullopt, TAH_Left,
                TAV_Top, std::nullopt, 0.0f, 0.0f);
    EXPECT_EQ(mesh->getVertexData().getNumVertices(), 4u);
}

TEST_F(FontTest, AGlyphWiderThanTheAtlasIsRefusedAndTheRowGoesOn)
{
    // The size is picked so that '.' still fits in the atlas while the much wider '_' does not.
    Font* f = font("giant", "3250");
    ASSERT_NE(f, nullptr);
    LogCapture log;
    ASSERT_NE(f->getGlyphDesc(L'.'), nullptr);
    EXPECT_EQ(f->getGlyphDesc(L'_'), nullptr);
    // 95 is the character code of '_'.
    EXPECT_TRUE(log.contains("Font: character 95 (", 3));
    EXPECT_TRUE(log.contains(
        "of font \"/fonts/giant\" (face \"/fonts/face.ttf\" at size 3250) is larger than the font texture", 3));
    // Asked again with every text drawn, it is refused without a new line.
    EXPECT_EQ(f->getGlyphDesc(L'_'), nullptr);
    size_t refusals = 0;
    for (const auto& line : log.lines())
        refusals += line.text.find("is larger than the font texture") != std::string::npos;
    // A full atlas is reported on each request, but a glyph that is too large is reported once,
    // although the same null comes back both times.
    EXPECT_EQ(refusals, 1u);
    // The refusal must leave the packing position usable: the comma is placed after it in the same
    // atlas.
    EXPECT_NE(f->getGlyphDesc(L','), nullptr);
}

TEST_F(FontTest, OneBitBitmapGlyphsAreReadBitByBit)
{
    // An 8-pixel bitmap face: 'A' has its left three columns set on every row.
    std::string bdf =
        "STARTFONT 2.1\nFONT -misc-test-medium-r-normal--8-80-72-72-c-80-iso10646-1\nSIZE 8 72 72\n"
        "FONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 3\nPIXEL_SIZE 8\nFONT_ASCENT 8\nFONT_DESCENT 0\n"
        "ENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n";
    // 0xE0 is 1110 0000 in binary, so each of the eight rows has its three leftmost pixels set.
    for (int row = 0; row < 8; ++row)
        bdf += "E0\n";
    bdf += "ENDCHAR\nENDFONT\n";
    fs_.write("fonts/bits.bdf", bdf);
    fs_.write("fonts/bits.font", fontFile("8", "bits.bdf"));
    Font* f = FontMan::instance()->findOrLoadResource("fonts/bits");
    ASSERT_NE(f, nullptr);
    const Font::GlyphDesc* a = f->getGlyphDesc(L'A');
    ASSERT_NE(a, nullptr);
    // The glyph keeps the full 8 x 8 box of the bitmap face and is not cut down to its three inked
    // columns, so the loop can also test the empty ones.
    ASSERT_EQ(a->width, 8);
    ASSERT_EQ(a->height, 8);
    IntrusivePtr<DynamicMesh> mesh(new DynamicMesh(MPT_TriangleList));
    Aabb bounds;
    f->fillMesh(bounds, L"A", mesh.get(), 0xFFFFFFFFu, std::nullopt, std::nullopt, TAH_Left, TAV_Top, std::nullopt,
                0.0f, 0.0f);
    FakeFramePlain& frame = atlasFrame(f);
    // The source holds eight pixels in one byte. Taken as one byte per pixel, the row would not
    // give 255 for x = 1 to 3 and 0 for x = 4 to 8.
    for (int y = 1; y <= 8; ++y)
        for (int x = 1; x <= 8; ++x)
            EXPECT_EQ(frame.pixel(a->x + x, a->y + y) >> 24, x <= 3 ? 255u : 0u) << x << "," << y;
}

TEST_F(FontTest, BadFilesFailWithoutEndingTheProgram)
{
    LogCapture log;
    // The four descriptions fail at different points: no ttf element, a face file that doesn't
    // exist, a file that exists but is no face, and a size that is no number.
    fs_.write("fonts/nottf.font", "<font><face size=\"12\"/></font>");
    fs_.write("fonts/nofile.font", fontFile("12", "missing.ttf"));
    fs_.write("fonts/text.txt", std::string(4096, 'x'));
    fs_.write("fonts/notaface.font", fontFile("12", "/fonts/text.txt"));
    fs_.write("fonts/badsize.font", fontFile("big"));
    // Every failure comes back as null, and the log lines checked below tell the reasons apart.
    for (const char* name : {"fonts/nottf", "fonts/nofile", "fonts/notaface", "fonts/badsize"})
        EXPECT_EQ(FontMan::instance()->findOrLoadResource(name), nullptr) << name;
    EXPECT_TRUE(log.contains("Can't find ttf file '/fonts/missing.ttf'", 3));
    EXPECT_TRUE(log.contains("FontMan: unknown font file format", 3));
    EXPECT_TRUE(log.contains("failed to load", 2));
}

TEST_F(FontTest, ReloadKeepsTheFontAndItsAtlasAndTextsShowTheNewGlyphs)
{
    Font* f = font("shown", "24");
    ASSERT_NE(f, nullptr);
    Texture* atlas = f->getAtlasTexture();
    // The atlas is registered with the texture manager under the font's own name, without the
    // ".font" ending.
    EXPECT_EQ(TextureMan::instance()->findResource("/fonts/shown"), atlas);

    Scene2d scene(1024, 768, "texts", true);
    SceneText* text = SceneText::create(&scene, Name<SceneNode>("title"));
    scene.getRoot()->attachChild(text);
    text->setFont(f);
    text->setText(std::wstring(L"H"));
    scene.update(0.0);
    const float small = text->getHeight();
    // Keeps the number and not the descriptor, because the glyph is looked up again after the
    // reload has changed its size.
    const uint16_t smallGlyph = f->getGlyphDesc(L'H')->height;

    // Edited on disk: the same font object and texture, the new size.
    fs_.write("fonts/shown.font", fontFile("32"));
    // The manager is told the changed file's path with its ending, while lookups use the name
    // without it.
    FontMan::instance()->resourceChanged("/fonts/shown.font");
    EXPECT_EQ(FontMan::instance()->findResource("/fonts/shown"), f);
    EXPECT_EQ(f->getSize(), 32.0f);
    EXPECT_EQ(f->getAtlasTexture(), atlas);
    EXPECT_EQ(TextureMan::instance()->findResource("/fonts/shown"), atlas);
    // The text was not touched after the reload. This update alone has to notice the new font
    // contents and lay the text out again.
    scene.update(0.0);
    const Font::GlyphDesc* big = f->getGlyphDesc(L'H');
    EXPECT_GT(big->height, smallGlyph);
    EXPECT_GT(text->getHeight(), small);
    // The texture the text samples holds the new glyph at its cell.
    FakeFramePlain& frame = atlasFrame(f);
    // The centre of the ink falls on the crossbar of the H, where coverage is full. The + 1 steps
    // over the border of the cell.
    EXPECT_EQ(frame.pixel(big->x + 1 + big->width / 2, big->y + 1 + big->height / 2), 0xFFFFFFFFu);
    const MeshVertexData& vd = text->getMesh()->getVertexData();
    ASSERT_EQ(vd.getNumVertices(), 4u);
    // Vertices 0 and 3 are opposite corners, so their distance in y is the new glyph's height plus
    // a border pixel above and below.
    EXPECT_FLOAT_EQ(vd.getPositions()[3].y - vd.getPositions()[0].y, big->height + 2.0f);

    // A broken file keeps the font as it is.
    fs_.write("fonts/shown.font", "<font/>");
    // The failed read must not replace anything: size 32 and its glyphs stay in use.
    FontMan::instance()->resourceChanged("/fonts/shown.font");
    EXPECT_EQ(f->getSize(), 32.0f);
    EXPECT_EQ(f->getGlyphDesc(L'H')->height, big->height);
}

// The reference outlives first the font manager and then a render system, and the font has to keep
// working and be released after both.
TEST_F(FontTest, AFontHeldPastTheManagersAndTheDeviceFreesSafely)
{
    IntrusivePtr<Font> held(font("held", "16"));
    ASSERT_TRUE(held);
    held->getGlyphDesc(L'q');
    FontMan::shutdown();
    // 'r' was not requested before the shutdown, so this has to make a new glyph and doesn't just
    // return a stored one.
    EXPECT_NE(held->getGlyphDesc(L'r'), nullptr);
    {
        // The second render system becomes the current one and is destroyed at the closing brace,
        // so the font's last reference goes when that device no longer exists.
        MeshFrameRenderSystem another;
        RenderSystem::setInstance(&another);
    }
    held.reset();
}

// Text nodes

class SceneTextTest : public FontTest {
protected:
    // The base part runs first because font() needs the sandbox and the font manager it sets up.
    void SetUp() override
    {
        FontTest::SetUp();
        f_ = font("text", "16");
        ASSERT_NE(f_, nullptr);
        scene_ = new Scene2d(1024, 768, "texts", true);
    }
    // The scene and its text nodes go before the base class shuts down the font manager. When
    // SetUp stopped early, scene_ is still null and the delete does nothing.
    void TearDown() override
    {
        delete scene_;
        FontTest::TearDown();
    }
    // Returns the same pointer with its own type, so that a new SceneText or SceneTextEx can be
    // created and added in one expression.
    template <class T>
    T* add(T* text)
    {
        scene_->getRoot()->attachChild(text);
        text->setFont(f_);
        return text;
    }
    // Colours are packed with alpha in the top byte. Quads have four vertices, so quad n begins at
    // vertex 4 * n.
    static uint32_t alphaOf(const SceneText* t, uint32_t vertex)
    {
        return t->getMesh()->getVertexData().getColors()[vertex] >> 24;
    }

    Font* f_ = nullptr;
    // Owned by the fixture and deleted in TearDown. Nodes attached to its root don't need a delete
    // of their own.
    Scene2d* scene_ = nullptr;
};

TEST_F(SceneTextTest, SizesBindsTheAtlasAndRebuildsOnlyOnChange)
{
    SceneText* t = add(SceneText::create(scene_, Name<SceneNode>("t")));
    t->setText(std::string("ab\ncd"), 0x80112233u);
    EXPECT_EQ(t->getUtf8Text(), std::optional<std::string>("ab\ncd"));
    // Height and width are right before the scene has been updated, so the text measures itself on
    // request and doesn't wait for its mesh.
    EXPECT_EQ(t->getHeight(), 2 * step(f_));
    EXPECT_EQ(t->getWidth(), f_->measureText(L"ab\ncd", false).x);
    scene_->update(0.0);
    EXPECT_FALSE(t->isDirty());
    // The newline adds no quad: four letters make 16 vertices.
    ASSERT_EQ(t->getMesh()->getVertexData().getNumVertices(), 16u);
    // The colour's own alpha byte is ignored.
    EXPECT_EQ(t->getMesh()->getVertexData().getColors()[0], 0xFF112233u);
    TextureInst* bound = t->getMaterialInst()->getTexture(kTextureDiffuse);
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->getTexture(), f_->getAtlasTexture());

    // The same characters and colour leave the text clean, so the mesh isn't rebuilt. Setting it
    // from a wide string still discards the UTF-8 form, which is why the next query is empty.
    t->setText(std::wstring(L"ab\ncd"), 0x80112233u);
    EXPECT_FALSE(t->isDirty());
    EXPECT_FALSE(t->getUtf8Text());

    // A box centres trimmed lines; resetting the width measures again.
    t->setWidth(200.0f);
    t->setHorAlign(TAH_Center);
    scene_->update(0.0);
    // A width that was set is returned as it is, even though the text itself is narrower.
    EXPECT_EQ(t->getWidth(), 200.0f);
    t->resetWidth();
    EXPECT_TRUE(t->isDirty());
    scene_->update(0.0);
    // With centring still on, the fresh measurement trims the lines, hence the true.
    EXPECT_EQ(t->getWidth(), f_->measureText(L"ab\ncd", true).x);

    // A clone has neither font nor text.
    SceneText* copy = static_cast<SceneText*>(t->clone(scene_));
    EXPECT_EQ(copy->getFont(), nullptr);
    EXPECT_TRUE(copy->getText().empty());
    EXPECT_NE(copy->getMesh(), t->getMesh());
    // The copy was not attached to the scene, so the test has to delete it.
    delete copy;
}

// Writes an alpha addition into a text during its own update, before the
// text's, like a relative alpha animation on a parent.
class AlphaWriter : public SceneNode {
public:
    AlphaWriter(Scene* scene, SceneText* target) : SceneNode(scene, Name<SceneNode>("writer")), target_(target) {}

protected:
    void update(double dt) override
    {
        // The addition is written again on every frame, as a running animation would do it, so an
        // addition that were folded into the base value would show up by the second frame.
        SceneNode::update(dt);
        target_->getMeshComponent()->setAlphaAddition(0.5f);
    }

private:
    SceneText* target_;
};

TEST_F(SceneTextTest, AnimatedAlphaAdditionIsDrawnWithoutCompounding)
{
    SceneText* t = SceneText::create(scene_, Name<SceneNode>("t"));
    auto* writer = new AlphaWriter(scene_, t);
    scene_->getRoot()->attachChild(writer);
    // The text hangs below the writer so that the writer's update comes first in each frame.
    writer->attachChild(t);
    t->setFont(f_);
    t->setText(std::wstring(L"x"));
    t->setAlpha(0.5f);
    for (int frame = 0; frame < 3; ++frame) {
        scene_->update(0.0);
        // 0.5 * 0.5 = 0.25, and 0.25 * 255 = 63.75 is cut to 63. If the result of one frame became
        // the base of the next, the second frame would show 31.
        EXPECT_EQ(alphaOf(t, 0), 63u) << frame;
    }
    EXPECT_EQ(t->getMeshComponent()->getAlphaBase(), 0.5f);
    EXPECT_EQ(t->getAlpha(), 0.25f);
}

TEST_F(SceneTextTest, PerCharacterFadeRevealsTheFirstCharacters)
{
    SceneTextEx* t = add(SceneTextEx::create(scene_, Name<SceneNode>("ex")));
    t->setText(std::wstring(L"ab cd\nef"));
    scene_->update(0.0);
    // One alpha per drawn character: the space has one and the newline has none, so the text of
    // eight characters gives seven.
    ASSERT_EQ(t->getCharacterAlphas().size(), 7u);
    t->setCharactersAlpha(0.0f);
    // The range includes both ends, so 'a', 'b' and the space, quads 0 to 2, go from 0 to 0.5.
    // That is drawn as 127, from 127.5.
    t->modCharactersAlpha(0, 2, 0.5f);
    scene_->update(0.0);
    for (uint32_t quad = 0; quad < 7; ++quad)
        EXPECT_EQ(alphaOf(t, quad * 4 + 3), quad < 3 ? 127u : 0u) << quad;

    // A delta of 0 leaves the text clean; offsets move a quad.
    t->modCharactersAlpha(0, 6, 0.0f);
    EXPECT_FALSE(t->isDirty());
    // A copy is needed here because the update below rewrites the vertex data.
    const Vector3 before = t->getMesh()->getVertexData().getPositions()[0];
    t->setCharacterOffset(0, Vector3(3.0f, 4.0f, 0.0f));
    scene_->update(0.0);
    EXPECT_EQ(t->getMesh()->getVertexData().getPositions()[0], before + Vector3(3.0f, 4.0f, 0.0f));
}

}  // namespace
