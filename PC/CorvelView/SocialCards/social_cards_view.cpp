/*
 * Runs the social cards album: remembers which cards the player owns and shows them two to a page.
 * The list of names outlives a visit to the album, while the scene, the GUI and the pages are
 * built by Initialize and freed by Shutdown. On entry each name's layout is read and converted
 * into one shared document, then loaded as a GUI of its own in the next free slot. SetInput stores
 * a pointer event that the next Update passes to the album's GUI, whose buttons move the current
 * page. Update and Render touch the cards of the current page only.
 */
#include "CorvelView/SocialCards/social_cards_view.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <tinyxml.h>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GameStates/clearing_render_stage.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SocialCards/social_cards_render_stage.h"
#include "CorvelView/SocialCards/social_cards_xml_parser.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "CorvelView/game_globals.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/label.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_reactions.h"
#include "engine/render_wnd.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "engine/xml_file_reader.h"
#include "intrusive_ptr/intrusive_ptr.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

constexpr const char* kSceneName = "scene_social_cards";
constexpr const char* kLayout = "SocialCards/social_cards.gui";
// A label's colour equal to this text counts as no colour at all, the same as a missing attribute.
constexpr const char* kNoColor = "no_color_attribute_found";
constexpr float kRadiansPerDegree = 0.017453292f;

// One album page: up to two cards.  The table grows past its first ten
// pages when more than twenty cards are owned.
struct TPage {
    int32_t count = 0;
    std::unique_ptr<Gui::GuiManager> cards[2];
};
constexpr size_t kFirstPages = 10;

// Names of the owned cards without duplicates, in the order they were added; that order decides
// their pages. Shutdown leaves the list alone.
std::vector<std::string> gCards;
int32_t gInputKind = TPointerEvent::kMove;
int32_t gInputX = 0;
int32_t gInputY = 0;
// Both page numbers count from 0, and gLastPage is the index of the last page, not the number of
// pages: five cards give pages 0, 1 and 2 and a gLastPage of 2.
int32_t gCurrentPage = 0;
int32_t gLastPage = 0;

// Held until the process ends and never destroyed by the exit handlers,
// which run in no fixed order across files; the leave frees the GUIs.
struct TAlbumObjects {
    std::unique_ptr<Gui::GuiManager> gui;
    std::unique_ptr<Scene2d> scene;
    // Owned by the scene, so it must be forgotten whenever the scene is reset.
    SceneObject2d* teeth = nullptr;
    std::vector<TPage> pages = std::vector<TPage>(kFirstPages);
    TiXmlDocument cardDocument;
};

TAlbumObjects& objects()
{
    static TAlbumObjects* const held = new TAlbumObjects();
    return *held;
}

// Accepts a null GUI, so lookups made while the album is closed yield null instead of failing.
Gui::Widget* findIn(Gui::GuiManager* gui, const char* id)
{
    return gui ? gui->getRootWidget().findChild(Gui::WidgetId(id), true) : nullptr;
}

Gui::Button* findButton(const char* id)
{
    return dynamic_cast<Gui::Button*>(findIn(objects().gui.get(), id));
}

// Does nothing when the id is absent or belongs to a widget that is not a button.
void enableButton(const char* id, bool enabled)
{
    if (Gui::Button* button = findButton(id))
        enabled ? button->enable() : button->disable();
}

void onExit()
{
    TSoundPlayer::PlaySfx("SFX/sfx_button_click", false);
    TCorvelGame::Instance().GetModel().RequestState(GameState::TrophyRoom, 0);
}

void onNextPage()
{
    TSoundPlayer::PlaySfx("SFX/sfx_journal_page_turn", false);
    // Steps first and clamps after. With gLastPage 2, a click on page 0 leads to page 1 and the
    // button stays on; the next click reaches page 2 and turns it off.
    if (++gCurrentPage >= gLastPage) {
        gCurrentPage = gLastPage;
        enableButton("next_page", false);
    }
    // After a step forward there is a page behind, so the way back is opened.
    enableButton("prev_page", true);
}

void onPrevPage()
{
    TSoundPlayer::PlaySfx("SFX/sfx_journal_page_turn", false);
    // Mirror of onNextPage: from page 1 the step gives 0, which disables the button at the first
    // page.
    if (--gCurrentPage <= 0) {
        gCurrentPage = 0;
        enableButton("prev_page", false);
    }
    enableButton("next_page", true);
}

void onClick(const char* id, void (*reaction)())
{
    objects().gui->attachWidgetCallback(Gui::WidgetId(id), new Gui::WidgetClickReaction<void (*)()>(reaction), true);
}

// The labels of a card without a colour of their own take their font's path
// and colour from the font table.
void convertLabels(TiXmlDocument& document)
{
    TiXmlElement* gui = TiXmlExt::getFirstChildChecked(&document, "gui");
    TiXmlElement* group = TiXmlExt::getFirstChildChecked(gui, "group");
    for (TiXmlElement* label = group->FirstChildElement("label"); label; label = label->NextSiblingElement("label")) {
        TiXmlElement* text = TiXmlExt::getFirstChildChecked(label, "text");
        // A label with a colour of its own is left entirely as it is, its font attribute included.
        const char* color = text->Attribute("color");
        if (color && std::string(color) != kNoColor)
            continue;
        // Copied into a string because the attribute it comes from is removed on the next line,
        // while the name is still needed for both font table lookups.
        const std::string font = TiXmlExt::readAttrChecked<std::string>(text, "font");
        text->RemoveAttribute("font");
        text->SetAttribute("font", (std::string("/") + TFonts::GetFontPath(font.c_str())).c_str());
        // Eight hexadecimal digits and the terminating zero; the padding keeps the length fixed,
        // so a colour value of 0x80 becomes "00000080".
        char argb[9];
        std::snprintf(argb, sizeof(argb), "%08X", static_cast<unsigned>(TFonts::GetFontColor(font.c_str())));
        text->SetAttribute("color", argb);
    }
}

// Grows the table on demand, so index 10 extends the first ten pages to eleven. Growth may move
// the pages, so a reference obtained earlier must not be used after a call that can grow the
// table. The index must not be negative.
TPage& page(int32_t index)
{
    std::vector<TPage>& pages = objects().pages;
    if (static_cast<size_t>(index) >= pages.size())
        pages.resize(static_cast<size_t>(index) + 1);
    return pages[static_cast<size_t>(index)];
}

// The card's picture and texts where its slot of the page puts them.
void arrangeCard(Gui::GuiManager& card, int32_t slot, const char* name)
{
    const TAlbumSettings& s = TSocialCardsXmlParser::GetSettings();
    const float angle = static_cast<float>(s.angleDegrees) * kRadiansPerDegree;
    Gui::Widget* image = findIn(&card, "image_card");
    Gui::Widget* labels = findIn(&card, "labels");
    // A card lacking one of the two widgets is logged and the other one is still arranged.
    if (!image || !labels)
        LOG_MESSAGE(3, "TSocialCardsView: card \"%s\" lacks \"image_card\" or \"labels\"", name);
    if (image) {
        image->setPosition(slot == 0 ? s.pageOneCardX : s.pageTwoCardX, slot == 0 ? s.pageOneCardY : s.pageTwoCardY);
        image->setRotationZ(angle);
    }
    if (labels) {
        labels->setPosition(slot == 0 ? s.pageOneTextX : s.pageTwoTextX, slot == 0 ? s.pageOneTextY : s.pageTwoTextY);
        labels->setRotationZ(angle);
        for (size_t i = 0; i < labels->getNumChildren(); ++i)
            if (auto* label = dynamic_cast<Gui::Label*>(labels->getChild(i))) {
                // The width taken from the content is switched off first, so that the fixed page
                // width set next is the one that holds.
                label->setWidthFromContent(false);
                label->setWidth(s.pageWidth);
            }
    }
}

// Derives both buttons from the page numbers alone, so it can run at any time; it restores their
// state after the album's layout is reloaded.
void enablePageButtons()
{
    enableButton("next_page", gCurrentPage < gLastPage);
    enableButton("prev_page", gCurrentPage > 0);
}

// Places a converted card in the next free slot of the album.
void placeCard(const char* name, const TiXmlElement& layout)
{
    // A full page moves both numbers to a new last page. The third card finds page 0 holding two,
    // so it goes to page 1, slot 0.
    if (page(gCurrentPage).count >= 2)
        gCurrentPage = ++gLastPage;
    TPage& current = page(gCurrentPage);
    const int32_t slot = current.count;
    Gui::GuiManager* card = Gui::GuiManager::loadLayout(*gRenderWnd, kSceneName, layout, name);
    // The page owns the card's GUI from here; the raw pointer stays valid until freePages.
    current.cards[slot].reset(card);
    ++current.count;
    // The reaction below outlives this call, so it keeps its own copy of the name instead of the
    // caller's pointer.
    const std::string cardName = name;
    const auto arrange = [card, slot, cardName] { arrangeCard(*card, slot, cardName.c_str()); };
    arrange();
    // A reload reads the card's layout as it is, unplaced.
    card->attachCallback(new Gui::GuiReloadedReaction<decltype(arrange)>(arrange), true);
}

void createTeeth()
{
    TAlbumObjects& held = objects();
    const TAlbumSettings& s = TSocialCardsXmlParser::GetSettings();
    held.teeth = SceneObject2d::create(held.scene.get(), Name<SceneNode>("teeth"));
    held.scene->getRoot()->attachChild(held.teeth);
    if (TextureMan* textures = TextureMan::existing()) {
        // The local pointer holds a reference only while the texture instance is handed to the
        // node, which keeps it afterwards.
        IntrusivePtr<TextureInst> instance(textures->loadResource("SocialCards/teeth")->createInst());
        held.teeth->setTexture(instance.get());
    }
    held.teeth->setPosition(static_cast<float>(s.teethX), static_cast<float>(s.teethY), 0.0f);
}

void freePages()
{
    for (TPage& p : objects().pages) {
        p.count = 0;
        p.cards[0].reset();
        p.cards[1].reset();
    }
    // Drops pages added beyond the first ten; the loop above has already freed the cards of all of
    // them.
    objects().pages.resize(kFirstPages);
}

}  // namespace

namespace TSocialCardsView {

void Initialize(TCorvelModel&, TCorvelView&)
{
    TCursorView::Initialize();
    if (gRenderWnd)
        gRenderWnd->addRenderStage(new TSocialCardsRenderStage());
    TAlbumObjects& held = objects();
    held.teeth = nullptr;
    held.scene.reset();
    freePages();
    gCurrentPage = 0;
    gLastPage = 0;
    // A click left over from before the album opened must not reach its buttons on the first
    // update.
    gInputKind = TPointerEvent::kMove;
    held.gui.reset();
    if (!gRenderWnd)
        return;
    held.scene = std::make_unique<Scene2d>(*gRenderWnd, kSceneName, true);
    held.gui.reset(Gui::GuiManager::loadLayout(*gRenderWnd, kSceneName, kLayout));
    onClick("exit_album", &onExit);
    onClick("next_page", &onNextPage);
    onClick("prev_page", &onPrevPage);
    held.gui->attachCallback(new Gui::GuiReloadedReaction<void (*)()>(&enablePageButtons), true);
    // The settings must be read before the teeth and the cards are placed, since both take their
    // positions from them.
    TSocialCardsXmlParser::InitFromXML();
    createTeeth();
    for (const std::string& name : gCards) {
        // A card whose file cannot be read or converted takes no slot, so the following card moves
        // up and no gap appears.
        if (Convert(name.c_str()))
            placeCard(name.c_str(), *held.cardDocument.FirstChildElement("gui"));
        held.cardDocument.Clear();
    }
    // Placing cards leaves the current page on the last one, so the album opens at the newest
    // cards and there is nothing to turn forward to.
    enableButton("next_page", false);
    enableButton("prev_page", gCurrentPage > 0);
}

void Shutdown(TCorvelModel&, TCorvelView&)
{
    // The render stages are cleared before the objects they draw are freed.
    ClearGameRenderStages();
    TCursorView::Shutdown();
    TAlbumObjects& held = objects();
    held.gui.reset();
    freePages();
    gCurrentPage = 0;
    gLastPage = 0;
    // The teeth go with their scene.
    held.teeth = nullptr;
    held.scene.reset();
}

void Update(TCorvelModel&, double seconds)
{
    TCursorView::Update(seconds);
    TAlbumObjects& held = objects();
    if (held.gui) {
        held.gui->update(seconds);
        const int32_t kind = gInputKind;
        // Reset before the event is delivered, so a click is passed on once and later updates send
        // plain moves at the last position.
        gInputKind = TPointerEvent::kMove;
        held.gui->onMouseEvent(kind, gInputX, gInputY, 0);
    }
    // Read after the GUI has had its event, so a page turned by that event already has its new
    // cards updated in this call.
    TPage& current = page(gCurrentPage);
    for (int32_t i = 0; i < current.count; ++i)
        if (current.cards[i])
            current.cards[i]->update(seconds);
    if (held.scene)
        held.scene->update(seconds);
}

void Render()
{
    TAlbumObjects& held = objects();
    if (held.gui)
        held.gui->render();
    TPage& current = page(gCurrentPage);
    for (int32_t i = 0; i < current.count; ++i)
        if (current.cards[i])
            current.cards[i]->render();
    // The scene is drawn after the cards, so the teeth lie over them.
    if (held.scene)
        held.scene->render();
}

// Keeps a single event: when it is called twice between updates, the later call replaces the
// earlier one.
void SetInput(int32_t kind, int32_t x, int32_t y)
{
    gInputKind = kind;
    gInputX = x;
    gInputY = y;
}

void AddCard(const char* name)
{
    // A null name or a card already owned is ignored, and the tutorial is not asked for again.
    if (!name || std::find(gCards.begin(), gCards.end(), name) != gCards.end())
        return;
    TTutorialView::ShowTutorial("social_card_1");
    // The list alone changes; the card gets its place on a page at the next Initialize.
    gCards.emplace_back(name);
}

void Save()
{
    for (const std::string& name : gCards)
        TSaveLoadView::SaveCard(name.c_str());
}

void Clear() { gCards.clear(); }

int32_t GetCardsCount() { return static_cast<int32_t>(gCards.size()); }

bool Convert(const char* name)
{
    TiXmlDocument& document = objects().cardDocument;
    document.Clear();
    const XmlFileReader::Result result =
        XmlFileReader::read(XML_FILE_READER_CALLER, "TSocialCardsView", name, [&](const TiXmlDocument& read) {
            // The reader's document is read-only here, so the labels are converted in a copy that
            // stays available after the read.
            document = read;
            convertLabels(document);
        });
    if (result == XmlFileReader::Result::Read)
        return true;
    // A failure may come after the copy was made, so the half-converted document is emptied.
    document.Clear();
    return false;
}

TiXmlDocument& GetCardDocument() { return objects().cardDocument; }

Gui::GuiManager* GetGui() { return objects().gui.get(); }

int32_t GetCurrentPage() { return gCurrentPage; }

int32_t GetLastPage() { return gLastPage; }

// Answers 0 outside the table and, unlike page(), does not grow it.
int32_t GetPageCardsCount(int32_t index)
{
    const std::vector<TPage>& pages = objects().pages;
    return index >= 0 && static_cast<size_t>(index) < pages.size() ? pages[static_cast<size_t>(index)].count : 0;
}

// Null for an index or slot out of range and for an empty slot; the page keeps ownership of the
// GUI returned.
Gui::GuiManager* GetCardGui(int32_t index, int32_t slot)
{
    const std::vector<TPage>& pages = objects().pages;
    if (index < 0 || static_cast<size_t>(index) >= pages.size() || slot < 0 || slot > 1)
        return nullptr;
    return pages[static_cast<size_t>(index)].cards[slot].get();
}

}  // namespace TSocialCardsView
