#pragma once
// A small change that one widget's state change makes to another widget of
// the same GUI, read from a layout: show or hide it, change a label's
// colour, put a picture on a renderable widget or clear it, play an
// animation set on it (removing the sets it plays first when asked).  An
// influence may carry further influences that are applied when the
// animation it started has finished, so a chain of visual steps can be
// written in XML.  Buttons and check boxes hold lists of them per state
// event.  Held by intrusive pointers.
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "animation/animation_set.h"
#include "engine/gui/widget_event_callback.h"
#include "intrusive_ptr/intrusive_ptr.h"

class SceneNode;
class Texture;
class TiXmlElement;

namespace Gui {

class Influence : public IntrusivePtrBase {
public:
    // Applies the owner's on-finish influences, with the manager of the
    // latest application, when an animation the owner started finishes.
    class OnFinishCallback : public AnimationSetCallback<SceneNode> {
    public:
        explicit OnFinishCallback(Influence* parent) : parent_(parent) {}
        void onAnimationFinished(AnimationSetInst<SceneNode>& inst) override;

    private:
        friend class Influence;
        Influence* parent_;
        GuiManager* guiManager_ = nullptr;
    };

    Influence();
    ~Influence() override;
    Influence(const Influence&) = delete;
    Influence& operator=(const Influence&) = delete;

    // The element's tag names the target widget; its attributes say what
    // changes and its child elements are the on-finish influences, read the
    // same way.  A non-bool "visible", "remove_texture" or "reset_anim"
    // throws the attribute reader's error.
    static IntrusivePtr<Influence> createFromXml(const TiXmlElement& element, const std::string& path);
    // Every child element of `parent`, in order, read as an influence and
    // appended to `list`.
    static void readList(const TiXmlElement& parent, const std::string& path,
                         std::vector<IntrusivePtr<Influence>>& list);
    // Applies each influence of the list in order.
    static void applyList(const std::vector<IntrusivePtr<Influence>>& list, GuiManager& manager);

    // Changes the target found in the manager's tree; a missing target or
    // one of the wrong kind is logged, and the other changes still apply.
    void apply(GuiManager& manager);
    void addOnFinish(const IntrusivePtr<Influence>& influence);

    bool hasTargetId() const { return targetId_.has_value(); }
    const WidgetId& getTargetId() const;
    void setTargetId(const WidgetId& id) { targetId_ = id; }

    // What the influence changes; the reader fills them, tests and game
    // code may set them directly.
    std::optional<bool> visible;
    std::optional<uint32_t> textColor;
    IntrusivePtr<Texture> texture;
    bool removeTexture = false;
    IntrusivePtr<AnimationSet<SceneNode>> animationSet;
    bool resetAnimations = false;

private:
    std::optional<WidgetId> targetId_;
    std::vector<IntrusivePtr<Influence>> onFinish_;
    OnFinishCallback onFinishCallback_;
};

}  // namespace Gui
