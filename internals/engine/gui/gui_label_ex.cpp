#include "engine/gui/gui_label_ex.h"

#include <cmath>

#include <algorithm>
#include <typeinfo>

#include <tinyxml.h>

#include "engine/gui/gui_manager.h"
#include "engine/resource_man.h"
#include "engine/scene.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text_ex.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace Gui {

namespace {

SceneTextEx* makeTextEx(GuiManager& manager, const std::optional<WidgetId>& id)
{
    return SceneTextEx::create(&manager.getScene(), Name<SceneNode>(id ? id->getGroupName() : std::string()));
}

}  // namespace

LabelEx::LabelEx(GuiManager& manager, const std::optional<WidgetId>& id) : Label(manager, id, makeTextEx(manager, id))
{
}

LabelEx::~LabelEx()
{
    pendingAlpha_.reset();
}

SceneTextEx& LabelEx::getSceneTextEx() const { return static_cast<SceneTextEx&>(getSceneText()); }

void LabelEx::startCharacterwiseFadeIn(double timePerChar, double nextCharDelay)
{
    DEBUG_CHECK(timePerChar > 0.0);
    DEBUG_CHECK(nextCharDelay >= 0.0);
    const std::string kind = resource_man_detail::typeName(typeid(*this));
    if (fadingIn_) {
        DEBUG_CHECK(!fadingOut_);
        LOG_MESSAGE(4, "%s::startCharacterwiseFadeIn(): was already fading in! starting over", kind.c_str());
    }
    if (fadingOut_) {
        DEBUG_CHECK(!fadingIn_);
        LOG_MESSAGE(4, "%s::startCharacterwiseFadeIn(): was fading out! replacing with fade in", kind.c_str());
    }
    start(true, timePerChar, nextCharDelay);
}

void LabelEx::startCharacterwiseFadeOut(double timePerChar, double nextCharDelay)
{
    DEBUG_CHECK(timePerChar > 0.0);
    DEBUG_CHECK(nextCharDelay >= 0.0);
    const std::string kind = resource_man_detail::typeName(typeid(*this));
    if (fadingOut_) {
        DEBUG_CHECK(!fadingIn_);
        LOG_MESSAGE(4, "%s::startCharacterwiseFadeOut(): was already fading out! starting over", kind.c_str());
    }
    if (fadingIn_) {
        DEBUG_CHECK(!fadingOut_);
        LOG_MESSAGE(4, "%s::startCharacterwiseFadeOut(): was fading in! replacing with fade out", kind.c_str());
    }
    start(false, timePerChar, nextCharDelay);
}

void LabelEx::start(bool fadeIn, double timePerChar, double nextCharDelay)
{
    fadingIn_ = fadeIn;
    fadingOut_ = !fadeIn;
    timePerChar_ = timePerChar;
    nextCharDelay_ = nextCharDelay;
    firstUnfinished_ = 0;
    lastStarted_ = 0;
    timeToNext_ = nextCharDelay;
    pendingAlpha_ = fadeIn ? 0.0f : 1.0f;
}

void LabelEx::setCharacterwiseFadePaused(bool paused)
{
    DEBUG_CHECK(fadingIn_ || fadingOut_);
    paused_ = paused;
}

void LabelEx::updateImpl(double dt, bool wasDirty)
{
    Label::updateImpl(dt, wasDirty);
    Scene* scene = getSceneText().getScene();
    // The widget marks its node's transform dirty every frame, so this lays
    // out a changed text of a shown node as well.
    scene->updateTransforms();
    // The characters exist only once the node has laid out its text: a text
    // not laid out yet (a hidden node's) keeps the fade and its pending
    // alpha until it is, rather than ending it with no characters.
    if (!getSceneText().isDirty())
        fadeStep(dt);
    scene->update(0.0);
}

void LabelEx::fadeStep(double dt, bool split)
{
    SceneTextEx& text = getSceneTextEx();
    if (pendingAlpha_) {
        text.setCharactersAlpha(*pendingAlpha_);
        pendingAlpha_.reset();
    }
    if (paused_ || !(fadingIn_ || fadingOut_))
        return;
    // At most kMaxSubSteps sub-steps an update: times far below a frame's
    // (a layout may give 1e-300 ms) would otherwise never use the time up.
    const double subStep = std::max(std::min(timePerChar_, nextCharDelay_) * 0.5, dt / kMaxSubSteps);
    // A sub-step of 0 or less would never use the time up: the time goes
    // in one step then.
    if (split && subStep > 0.0 && std::isfinite(subStep)) {
        while (dt > subStep) {
            fadeStep(subStep, false);
            dt -= subStep;
        }
    }
    const unsigned count = static_cast<unsigned>(text.getCharacterAlphas().size());
    if (firstUnfinished_ >= count) {
        fadingIn_ = false;
        fadingOut_ = false;
        return;
    }
    if (lastStarted_ >= firstUnfinished_) {
        const unsigned last = std::min(lastStarted_, count - 1);
        // A time per character of 0 or less completes a character in the
        // first step that takes time.
        const double change = timePerChar_ > 0.0 ? dt / timePerChar_ : (dt > 0.0 ? 1.0 : 0.0);
        text.modCharactersAlpha(firstUnfinished_, last, static_cast<float>(fadingIn_ ? change : -change));
        markDirty();
        const std::vector<float>& alphas = text.getCharacterAlphas();
        while (firstUnfinished_ < count &&
               (fadingIn_ ? alphas[firstUnfinished_] >= 1.0f : alphas[firstUnfinished_] <= 0.0f))
            ++firstUnfinished_;
    }
    timeToNext_ -= dt;
    if (timeToNext_ <= 0.0) {
        ++lastStarted_;
        timeToNext_ = nextCharDelay_;
    }
}

void LabelEx::load(const TiXmlElement& element, const std::string& path)
{
    Label::load(element, path);
    const TiXmlElement* fade = element.FirstChildElement("characterwise_fade");
    if (!fade)
        return;
    const bool in = TiXmlExt::readAttrChecked<bool>(fade, "in");
    const double timePerChar = TiXmlExt::readAttrChecked<double>(fade, "time_per_char_ms") * 0.001;
    const double nextCharDelay = TiXmlExt::readAttrChecked<double>(fade, "next_char_delay_ms") * 0.001;
    const bool paused = TiXmlExt::readAttr<bool>(fade, "paused", false);
    // Times below a microsecond are far below any frame: the fade then runs
    // in its bounded sub-steps, which a layout's author should know of.
    const auto unusable = [](double seconds) {
        return !std::isfinite(seconds) || seconds < 0.0 || (seconds > 0.0 && seconds < kMinFadeTime);
    };
    if (unusable(timePerChar) || unusable(nextCharDelay))
        LOG_MESSAGE(3, "LabelEx: \"%s\": a characterwise fade of %g ms a character, %g ms apart, is under %g ms, "
                       "negative or not finite; it takes at most %g steps an update",
                    path.c_str(), timePerChar * 1000.0, nextCharDelay * 1000.0, kMinFadeTime * 1000.0, kMaxSubSteps);
    if (in)
        startCharacterwiseFadeIn(timePerChar, nextCharDelay);
    else
        startCharacterwiseFadeOut(timePerChar, nextCharDelay);
    if (paused)
        setCharacterwiseFadePaused(true);
}

}  // namespace Gui
