#pragma once
// A label whose text can appear or disappear character by character: in a
// fade-in every character starts invisible and its alpha rises to full over
// a fixed time, each next character starting a fixed delay after the one
// before; a fade-out runs the same way down to invisible.  The alphas
// belong to its text node, a SceneTextEx, which draws them.  Tag
// "label_ex": its child "characterwise_fade" starts a fade on load.
//
// Characters are those the text node lays out; the fade waits for the node
// to lay out a new text (a hidden node does not), so it counts the new
// text's characters.
//
// Main thread only.

#include <optional>

#include "engine/gui/label.h"

class SceneTextEx;

namespace Gui {

class LabelEx : public Label {
public:
    // On a SceneTextEx named after the id's group text (empty without id).
    explicit LabelEx(GuiManager& manager, const std::optional<WidgetId>& id = std::nullopt);
    ~LabelEx() override;

    // Every character invisible at the next update, then each rises to full
    // alpha over `timePerChar` seconds, one starting every `nextCharDelay`
    // seconds.  Replaces a running fade (logged); keeps the paused flag.
    void startCharacterwiseFadeIn(double timePerChar, double nextCharDelay);
    // The mirror image: every character fully visible, then fading out.
    void startCharacterwiseFadeOut(double timePerChar, double nextCharDelay);
    // Freezes or resumes the running fade (a debug check without one).
    void setCharacterwiseFadePaused(bool paused);

    bool isFadingIn() const { return fadingIn_; }
    bool isFadingOut() const { return fadingOut_; }
    bool isCharacterwiseFadePaused() const { return paused_; }
    SceneTextEx& getSceneTextEx() const;

    // The label's reading, then "characterwise_fade" (in, time_per_char_ms,
    // next_char_delay_ms required; paused optional) starts a fade; times
    // below a microsecond, negative or not finite are logged with the file.
    void load(const TiXmlElement& element, const std::string& path);

protected:
    // The label's update, the scene's changed transforms (laying out the
    // text), the fade step once the text is laid out, then the scene updated
    // with a step of 0.
    void updateImpl(double dt, bool wasDirty) override;

private:
    void start(bool fadeIn, double timePerChar, double nextCharDelay);
    // One update's fade; `split` cuts a long step into sub-steps.
    void fadeStep(double dt, bool split = true);
    static constexpr double kMaxSubSteps = 1000.0;
    // Fade times (in seconds) below this, negative or not finite are logged at load.
    static constexpr double kMinFadeTime = 1e-6;

    bool fadingIn_ = false;
    bool fadingOut_ = false;
    bool paused_ = false;
    double timePerChar_ = 0.0;
    double nextCharDelay_ = 0.0;
    unsigned firstUnfinished_ = 0;
    unsigned lastStarted_ = 0;
    double timeToNext_ = 0.0;
    std::optional<float> pendingAlpha_;
};

}  // namespace Gui
