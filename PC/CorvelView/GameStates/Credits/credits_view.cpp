/*
 * Rolls a text file up the screen between two GUI layers and asks for the main menu when the text
 * has passed its end position. Initialize builds the scene, reads the config and lays the lines
 * out under one container, so Update scrolls the whole text by moving that single node. If the
 * window, config or text is unavailable, the first Update requests the main menu instead. The
 * state is shared through file-level variables that outlive a visit, so Shutdown has to run before
 * the next Initialize.
 */
#include "CorvelView/GameStates/Credits/credits_view.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GameStates/Credits/credits_render_stage.h"
#include "CorvelView/game_globals.h"
#include "engine/font.h"
#include "engine/font_man.h"
#include "engine/gui/gui_manager.h"
#include "engine/material.h"
#include "engine/render_wnd.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text.h"
#include "engine/xml_file_reader.h"
#include "intrusive_ptr/intrusive_ptr.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

const char* const kReader = "TCreditsView";
const char* const kSceneName = "scene_credits";
const char* const kBackgroundLayout = "GUI/Credits/credits.gui";
const char* const kOverlayLayout = "GUI/Credits/credits_overlay.gui";
const char* const kConfigFile = "GUI/Credits/config.xml";
const char* const kTextFile = "GUI/Credits/credits.txt";
const char* const kTextMaterial = "/materials/quad_tex";
constexpr float kScreenWidth = 1024.0f;

// One line style: the font of a font-table entry and its colour.
struct Style {
    // Stays null when no font manager exists; layOut then leaves the text's own font in place.
    IntrusivePtr<Font> font;
    uint32_t colour = 0;
};

// The vertical limits and speed of the roll, and the font-table names for plain, '#' and '!' lines
// in that order.
struct Config {
    int32_t startTop = 0;
    int32_t endBottom = 0;
    double speed = 0.0;
    std::string general;
    std::string section;
    std::string heading;
};

std::unique_ptr<Scene2d> gScene;
std::unique_ptr<Gui::GuiManager> gBackground;
std::unique_ptr<Gui::GuiManager> gOverlay;
// Hangs under the scene's root but is deleted by Shutdown, ahead of the scene.
SceneObject2d* gContainer = nullptr;
int32_t gStartTop = 0;
// The container's y below which the roll is over; it is set only after the text was laid out.
int32_t gEndPosition = 0;
double gSpeed = 0.0;
double gElapsed = 0.0;
// Without a complete config the roll is empty and ends at the first update.
bool gEmpty = false;
bool gStageAdded = false;

// Turns a font-table name into a font and colour. The colour is looked up by the same name even
// when the default font is used.
Style resolve(const std::string& name)
{
    Style style;
    const char* path = TFonts::GetFontPath(name.c_str());
    if (!*path) {
        // An unknown name would reach the font manager as an empty path.
        LOG_MESSAGE(3, "%s: font \"%s\" of \"%s\" is not in the font table, the default font stands in", kReader,
                    name.c_str(), kConfigFile);
    }
    if (FontMan* fonts = FontMan::existing())
        style.font = *path ? fonts->loadResource(path) : fonts->getDefaultResource();
    style.colour = TFonts::GetFontColor(name.c_str());
    return style;
}

// The values are written straight into config while the document is read, so after a false result
// some may be filled and others not; Initialize then uses none of them.
bool readConfig(Config& config)
{
    const XmlFileReader::Result result =
        XmlFileReader::read(XML_FILE_READER_CALLER, kReader, kConfigFile, [&](const TiXmlDocument& document) {
            const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "credits");
            const TiXmlElement* textY = TiXmlExt::getFirstChildChecked(root, "text_y");
            config.startTop = TiXmlExt::readAttrChecked<int>(textY, "start_top");
            config.endBottom = TiXmlExt::readAttrChecked<int>(textY, "end_bottom");
            config.speed =
                TiXmlExt::readAttrChecked<double>(TiXmlExt::getFirstChildChecked(root, "scroll_speed"), "px_per_sec");
            config.general =
                TiXmlExt::readAttrChecked<std::string>(TiXmlExt::getFirstChildChecked(root, "font_general"), "font");
            config.section =
                TiXmlExt::readAttrChecked<std::string>(TiXmlExt::getFirstChildChecked(root, "font_section"), "font");
            config.heading =
                TiXmlExt::readAttrChecked<std::string>(TiXmlExt::getFirstChildChecked(root, "font_heading"), "font");
        });
    return result == XmlFileReader::Result::Read;
}

// The credits text split into lines: pieces between line feeds, empty ones
// dropped, carriage returns removed (a piece of only "\r" stays as an empty
// line, so Windows line ends keep their blank lines).
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // The test includes start == size, so an empty text gets one pass whose empty piece is
    // dropped. For example, "A\r\n\r\nB" gives "A", "" and "B", while "A\n\nB" gives only "A" and
    // "B".
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string piece = text.substr(start, end - start);
        if (!piece.empty()) {
            std::string line;
            for (char c : piece)
                if (c != '\r')
                    line += c;
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

// Lays the lines out under the container; returns the text's height.
int32_t layOut(const std::vector<std::string>& lines, const Style& general, const Style& section,
               const Style& heading)
{
    Material* material = nullptr;
    if (MaterialMan* materials = MaterialMan::existing())
        material = materials->loadResource(kTextMaterial);
    // y is the running position inside the container, kept in whole pixels by rounding after each
    // line.
    int32_t y = 0;
    for (const std::string& line : lines) {
        SceneText* text = material ? SceneText::create(gScene.get(), Name<SceneNode>(""), material)
                                   : SceneText::create(gScene.get(), Name<SceneNode>(""));
        gContainer->attachChild(text);
        const Style* style = &general;
        std::string shown = line;
        // Only the first character is a marker and is cut off: "!Team" shows "Team" in the heading
        // style, and "##1" shows "#1" in the section style. The emptiness test comes first because
        // blank lines reach this point.
        if (!line.empty() && (line[0] == '!' || line[0] == '#')) {
            style = line[0] == '!' ? &heading : &section;
            shown = line.substr(1);
        }
        Font* font = style->font.get();
        if (font)
            text->setFont(font);
        text->setAlign(TAH_Center, TAV_Top);
        text->setWidth(kScreenWidth);
        text->setText(shown, style->colour);
        // The first line starts one rounded ascender down, and this offset counts towards the
        // returned height. An ascender of 20.4 gives y = 20.
        if (y == 0 && font)
            y = int32_t(std::floor(font->getAscender() + 0.5f));
        text->setPosition(0.0f, float(y), -1.0f);
        // The font's line height is the minimum, so a blank line still takes up space. From y =
        // 20, a height of 24.6 puts the next line at floor(45.1) = 45.
        const float height = std::max(text->getHeight(), font ? font->getLineHeight() : 0.0f);
        y = int32_t(std::floor(float(y) + height + 0.5f));
    }
    return y;
}

}  // namespace

namespace TCreditsView {

void Initialize(TCorvelModel&, TCorvelView&)
{
    TCursorView::Initialize();
    // These keep their values between visits, so an earlier roll's time or failure must not carry
    // over into this one.
    gElapsed = 0.0;
    gEmpty = false;
    if (!gRenderWnd)
        return;
    gScene = std::make_unique<Scene2d>(*gRenderWnd, kSceneName, true);
    gBackground.reset(Gui::GuiManager::loadLayout(*gRenderWnd, kSceneName, kBackgroundLayout));
    gOverlay.reset(Gui::GuiManager::loadLayout(*gRenderWnd, kSceneName, kOverlayLayout));
    // The stage receives plain pointers to the three objects, so they have to exist by now and
    // must outlive the stage. It is added before the text is loaded, so the GUI layers are drawn
    // even if loading fails below.
    gRenderWnd->addRenderStage(new TCreditsRenderStage(gBackground.get(), gScene.get(), gOverlay.get()));
    gStageAdded = true;

    gContainer = SceneObject2d::create(gScene.get(), Name<SceneNode>("text_container"));
    gScene->getRoot()->attachChild(gContainer);
    gContainer->setPosition(0.0f, 800.0f, -5.0f);

    Config config;
    if (!readConfig(config)) {
        LOG_MESSAGE(3, "%s: no credits without a complete \"%s\"", kReader, kConfigFile);
        // Makes the first Update leave the credits; the start, speed and end values are not used
        // in that case.
        gEmpty = true;
        return;
    }
    gStartTop = config.startTop;
    gSpeed = config.speed;
    const Style general = resolve(config.general);
    const Style section = resolve(config.section);
    const Style heading = resolve(config.heading);

    uint32_t length = 0;
    std::unique_ptr<char[]> text(PhysFsExt::stringFromFile(kTextFile, &length));
    if (!text) {
        LOG_MESSAGE(3, "%s: could not open file \"%s\"; no credits", kReader, kTextFile);
        gEmpty = true;
        return;
    }
    const int32_t height = layOut(splitLines(std::string(text.get(), length)), general, section, heading);
    // The text's bottom is the container's y plus height, so it passes endBottom when y drops
    // below this difference. With endBottom 0 and height 2000, the roll ends below y = -2000.
    gEndPosition = int32_t(config.endBottom - height);
}

void Update(TCorvelModel& model, TCorvelView&, double seconds)
{
    TCursorView::Update(seconds);
    if (gBackground)
        gBackground->update(seconds);
    if (gOverlay)
        gOverlay->update(seconds);
    // Both layers get the same pointer event, the background first; the overlay does not keep it
    // from the background.
    if (gBackground)
        gBackground->onMouseEvent(GetInputKind(), GetInputX(), GetInputY(), 0);
    if (gOverlay)
        gOverlay->onMouseEvent(GetInputKind(), GetInputX(), GetInputY(), 0);
    if (gScene)
        gScene->update(seconds);
    // The container is also null when Initialize found no window, so this covers that case without
    // gEmpty being set.
    if (gEmpty || !gContainer) {
        model.RequestState(GameState::MainMenu, 0);
        return;
    }
    gElapsed += seconds;
    // The position is computed from the total time rather than moved step by step, so dropping the
    // fraction adds up no error. With a start of 800 and 50 pixels per second, y is 700 after 2
    // seconds.
    const int32_t y = int32_t(double(gStartTop) - gElapsed * gSpeed);
    gContainer->setPosition(0.0f, float(y), 0.0f);
    // The comparison is strict, so the roll still runs at exactly the end position. Once past it,
    // each further Update repeats the request until the state changes.
    if (y < gEndPosition)
        model.RequestState(GameState::MainMenu, 0);
}

void Shutdown()
{
    // The stage goes before the GUIs and the scene because it still points to them. The flag
    // limits the clearing to visits that added a stage.
    if (gStageAdded && gRenderWnd)
        gRenderWnd->clearRenderStages();
    gStageAdded = false;
    TCursorView::Shutdown();
    gBackground.reset();
    gOverlay.reset();
    // The lines go with their container, and the scene with them: nothing
    // reads it before the next visit builds it anew.
    delete gContainer;
    gContainer = nullptr;
    gScene.reset();
    gElapsed = 0.0;
}

// Null before Initialize, after Shutdown and when there was no window; a pointer kept from an
// earlier call is invalid once Shutdown has run.
SceneObject2d* GetTextContainer()
{
    return gContainer;
}

}  // namespace TCreditsView
