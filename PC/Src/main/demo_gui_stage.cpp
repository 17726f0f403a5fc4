/*
 * Lays a GUI loaded from a layout over the demo scene and links its widgets to that scene. Window
 * input is passed to the GUI manager as numbered events, and the reactions attached in the
 * constructor then change the scene or other widgets. The scene holds the lasting spark and fade
 * settings, so the widgets are set from it at the start and after each reload. Each frame's render
 * steps the GUI, then draws it, and has to follow the scene's own drawing.
 */
#include "demo_gui_stage.h"

#include <algorithm>
#include <functional>

#include "demo_scene.h"
#include "engine/gui/check_box.h"
#include "engine/gui/edit_box.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/label.h"
#include "engine/gui/progress_indicator.h"
#include "engine/gui/slider.h"
#include "engine/gui/widget_reactions.h"
#include "engine/render_system.h"
#include "engine/render_wnd.h"
#include "engine/scene_object2d.h"

namespace {

// Redoes the stage's view of the GUI after each reload of its layout.
template <class F>
class ReloadReaction : public Gui::GuiManagerCallback {
public:
    explicit ReloadReaction(F function) : function_(std::move(function)) {}
    void onGuiReloaded(Gui::GuiManager*) override { function_(); }

private:
    F function_;
};

// F is deduced from the argument, since a lambda's type has no name that a caller could write.
template <template <class> class Reaction, class F>
Reaction<F>* react(F function)
{
    return new Reaction<F>(std::move(function));
}

}  // namespace

DemoGuiStage::DemoGuiStage(RenderWnd& window, DemoSceneStage& scene)
    : scene_(scene),
      gui_(Gui::GuiManager::loadLayout(window, "demo_gui", "gui/sample.xml")),
      last_(std::chrono::steady_clock::now())
{
    window.attachInputHandler(this, false);
    // Reactions are kept by id, so they outlive the widgets of a reload.
    Gui::GuiManager& gui = *gui_;
    // The panel is looked up at each click instead of being captured, as a pointer kept from
    // before a reload would be stale. A layout without it makes the click do nothing.
    gui.attachWidgetCallback(Gui::WidgetId("hide"), react<Gui::WidgetClickReaction>([&gui] {
                                 if (Gui::Widget* body = gui.getRootWidget().findChild(Gui::WidgetId("panel_body"), false))
                                     body->setVisible(!body->isVisible());
                             }),
                             true);
    // The scene copies the box's state rather than flipping its own, so the two cannot drift
    // apart. The cast gives null for a missing widget or one of another kind.
    gui.attachWidgetCallback(Gui::WidgetId("sparks"), react<Gui::WidgetChangedReaction>([this, &gui] {
                                 if (auto* box = dynamic_cast<Gui::CheckBox*>(
                                         gui.getRootWidget().findChild(Gui::WidgetId("sparks"), false)))
                                     scene_.setSparksEnabled(box->isChecked());
                             }),
                             true);
    gui.attachWidgetCallback(Gui::WidgetId("name"), react<Gui::WidgetChangedReaction>([this] { greet(); }), true);
    gui.attachWidgetCallback(Gui::WidgetId("fade"), react<Gui::WidgetChangedReaction>([this] { fadeStars(); }), true);
    // Freshly loaded widgets carry the layout's values, so the scene's are put back over them.
    gui.attachCallback(new ReloadReaction<std::function<void()>>([this] { showSceneState(); }), true);
    showSceneState();
}

// Copies from the scene to the widgets, the opposite way to fadeStars.
void DemoGuiStage::showSceneState()
{
    if (auto* box = dynamic_cast<Gui::CheckBox*>(gui_->getRootWidget().findChild(Gui::WidgetId("sparks"), false)))
        box->setChecked(scene_.areSparksEnabled());
    // The knob stands where the stars' fade is.
    auto* slider = dynamic_cast<Gui::Slider*>(gui_->getRootWidget().findChild(Gui::WidgetId("fade"), false));
    if (slider)
        slider->setValue(scene_.getStarsFade());
    // Called directly, so the bar is right whether or not setting the slider sets off its
    // reaction.
    showFade();
}

void DemoGuiStage::showFade()
{
    auto* slider = dynamic_cast<Gui::Slider*>(gui_->getRootWidget().findChild(Gui::WidgetId("fade"), false));
    auto* bar = dynamic_cast<Gui::ProgressIndicator*>(gui_->getRootWidget().findChild(Gui::WidgetId("fade_bar"), false));
    // Adding a half before the cast rounds to the nearest percent: 0.376 gives 38.1 and so 38,
    // where the bare cast would give 37.
    if (slider && bar)
        bar->setProgress(static_cast<int>(slider->getValue() * 100.0f + 0.5f));
}

void DemoGuiStage::greet()
{
    auto* box = dynamic_cast<Gui::EditBox*>(gui_->getRootWidget().findChild(Gui::WidgetId("name"), false));
    auto* greeting = dynamic_cast<Gui::Label*>(gui_->getRootWidget().findChild(Gui::WidgetId("greeting"), false));
    if (box && greeting)
        greeting->setText(box->getText());
}

// Runs at each change of the slider. The bar is then set from the slider too, not from the scene.
void DemoGuiStage::fadeStars()
{
    auto* slider = dynamic_cast<Gui::Slider*>(gui_->getRootWidget().findChild(Gui::WidgetId("fade"), false));
    if (slider)
        scene_.setStarsFade(slider->getValue());
    showFade();
}

DemoGuiStage::~DemoGuiStage() = default;

void DemoGuiStage::render()
{
    const auto now = std::chrono::steady_clock::now();
    // A long stall counts as half a second at most: after 3 seconds the GUI steps 0.5, and the
    // other 2.5 are dropped because last_ still moves to now. The steady clock keeps the step from
    // being negative.
    const double dt = std::min(std::chrono::duration<double>(now - last_).count(), 0.5);
    last_ = now;
    gui_->update(dt);
    // Over the scene whatever depths its nodes had.
    RenderSystem::instance()->clear(kClearDepth, 0xFF000000u, 1.0f);
    gui_->render();
}

// Key kinds are 0 for down, 1 for up and 2 for a character. Mouse events use a numbering of their
// own, where 0 and 1 are the left button's press and release.
void DemoGuiStage::onChar(RenderWnd&, int32_t code) { gui_->onKeyEvent(2, code); }
void DemoGuiStage::onKeyDown(RenderWnd&, int32_t key) { gui_->onKeyEvent(0, key); }
void DemoGuiStage::onKeyUp(RenderWnd&, int32_t key) { gui_->onKeyEvent(1, key); }

void DemoGuiStage::onMouseMove(RenderWnd&, uint32_t x, uint32_t y)
{
    gui_->onMouseEvent(6, static_cast<int>(x), static_cast<int>(y));
}

void DemoGuiStage::onLeftButtonDown(RenderWnd&, uint32_t x, uint32_t y)
{
    gui_->onMouseEvent(0, static_cast<int>(x), static_cast<int>(y));
}

void DemoGuiStage::onLeftButtonUp(RenderWnd&, uint32_t x, uint32_t y)
{
    gui_->onMouseEvent(1, static_cast<int>(x), static_cast<int>(y));
}

// Only the release of the right button is forwarded here, as kind 3.
void DemoGuiStage::onRightButtonUp(RenderWnd&, uint32_t x, uint32_t y)
{
    gui_->onMouseEvent(3, static_cast<int>(x), static_cast<int>(y));
}
