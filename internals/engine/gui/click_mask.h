#pragma once
// The area of a button or check box that reacts to the pointer, narrower
// than its picture: a hidden sprite under the widget's node whose texture's
// hit mask decides the hits while it has a texture.  The scene owns the
// sprite (it goes with the widget's node).
//
// Main thread only.

#include <string>

class SceneNode;
class SceneObject2d;
class TextureInst;
class TiXmlElement;

namespace Gui {

class GuiManager;

class ClickMask {
public:
    // A hidden sprite named `name` in the manager's scene, attached under
    // `parent`.
    ClickMask(GuiManager& manager, SceneNode& parent, const char* name);

    // While the mask has a texture, whether the screen point falls on a set
    // texel of it (shown for the test, hidden again); empty otherwise.
    bool hasTexture() const;
    bool hitTest(int x, int y) const;

    void setTexture(TextureInst* textureInst);
    void clearTexture();
    TextureInst* getTexture() const;
    // A fixed size in pixels; reset follows the texture again.
    void setWidth(unsigned width);
    void setHeight(unsigned height);
    void resetWidth();
    void resetHeight();

    // The "mask" element: "src" (required) is a texture path resolved
    // against `path`, "width" and "height" (unsigned) are optional.
    void load(const TiXmlElement& element, const std::string& path);

    SceneObject2d& getSprite() const { return *sprite_; }

private:
    SceneObject2d* sprite_;
};

}  // namespace Gui
