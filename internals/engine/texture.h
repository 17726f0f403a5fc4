#pragma once
// Textures: ordered lists of device images (frames), each shown for a duration,
// and texture instances that step through the frames with the game time.

#include <cstdint>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "callback/callback.h"
#include "engine/update_handler.h"
#include "intrusive_ptr/intrusive_ptr.h"
#include "name/name.h"

// Pixel formats of render targets and dynamic frames.
enum TextureFormat : uint32_t {
    L8 = 0,
    X8R8G8B8 = 1,
    A8R8G8B8 = 2,
    R16F = 3,
    A16B16G16R16F = 4,
    R32F = 5,
    A32B32G32R32F = 6,
};

class TextureFramePlain;
class TextureFrameCubic;

// One device image.  Frames made from one group name are numbered 0, 1, 2, ...
// in creation order.
class TextureFrame : public virtual IntrusivePtrBase {
public:
    explicit TextureFrame(const char* groupName);
    explicit TextureFrame(const std::string& groupName) : TextureFrame(groupName.c_str()) {}
    TextureFrame(const TextureFrame&) = delete;
    TextureFrame& operator=(const TextureFrame&) = delete;
    ~TextureFrame() override;

    virtual TextureFramePlain* asPlain() { return nullptr; }
    virtual TextureFrameCubic* asCubic() { return nullptr; }
    // Puts the frame on a sampler stage of the device.
    virtual void bind(uint32_t stage) = 0;

    const Name<TextureFrame>& getName() const { return name_; }
    // Whether the contents come from rendering or CPU updates rather than an image.
    bool isRenderTarget() const { return renderTarget_; }

protected:
    Name<TextureFrame> name_;
    bool renderTarget_ = false;
};

class TextureFramePlain : public TextureFrame {
public:
    using TextureFrame::TextureFrame;

    TextureFramePlain* asPlain() override { return this; }

    // Takes the pixels of a decoded DevIL image; the caller keeps the image.
    virtual void update(uint32_t image) = 0;
    // Makes the frame a render target of the size and format.
    virtual void updateRenderTarget(int32_t width, int32_t height, TextureFormat format) = 0;
    // Makes the frame a CPU-writable 32-bit texture of the size, cleared to zero.
    virtual void createDynamic(int32_t width, int32_t height) = 0;
    // Replaces the contents with width x height BGRA pixels, rows top first,
    // without padding.
    virtual void updateFromBuffer(const void* pixels) = 0;

    int32_t getWidth() const { return width_; }
    int32_t getHeight() const { return height_; }

protected:
    int32_t width_ = 0;
    int32_t height_ = 0;
};

class TextureFrameCubic : public TextureFrame {
public:
    using TextureFrame::TextureFrame;

    TextureFrameCubic* asCubic() override { return this; }

    // Makes the frame a cube-map render target with faces of edge x edge pixels.
    virtual bool updateRenderTargetImpl(int32_t edge, TextureFormat format) = 0;
};

class TextureInst;

class Texture : public virtual IntrusivePtrBase {
public:
    struct FrameEntry {
        double duration;
        boost::intrusive_ptr<TextureFrame> frame;
    };

    explicit Texture(const char* name);
    explicit Texture(const std::string& name) : Texture(name.c_str()) {}
    Texture(const char* name, TextureFrame* frame, double duration);
    Texture(const Texture&) = delete;
    // Takes the name and the frames of another texture: a reload in place, seen
    // by every holder and every instance.
    Texture& operator=(const Texture& other);

    void addFrame(const boost::intrusive_ptr<TextureFrame>& frame, double duration);
    uint32_t getNumFrames() const { return uint32_t(frames_.size()); }
    // Throws std::runtime_error("No textures") when there are no frames.
    TextureFrame& getFrame(uint32_t index) const;
    double getFrameTime(uint32_t index) const;

    // A new instance, for the caller to hold by intrusive pointer.
    TextureInst* createInst();

    const Name<Texture>& getName() const { return name_; }

private:
    Name<Texture> name_;
    std::vector<FrameEntry> frames_;
};

// One user's position in a texture's frames, stepped by the texture-instance
// update group once per frame.
class TextureInst : public UpdateHandler, public virtual IntrusivePtrBase {
public:
    explicit TextureInst(Texture* texture);
    TextureInst(const TextureInst& other);
    TextureInst& operator=(const TextureInst&) = delete;
    ~TextureInst() override;

    TextureInst* clone() const { return new TextureInst(*this); }

    Texture* getTexture() const { return texture_.get(); }
    TextureFrame& getCurrentFrame();
    const TextureFrame& getCurrentFrame() const;
    // Index of the frame shown now, always below the texture's frame count when
    // it has frames.
    uint32_t getCurrentFrameIndex() const;
    // Seconds already spent in the current frame.
    double getTime() const { return time_; }
    // How far the current frame has run, 0 to 1; 0 for a frame of duration 0.
    float getAnimFactor() const;

    void handleUpdate(double dt) override;

private:
    boost::intrusive_ptr<Texture> texture_;
    uint32_t currentFrame_ = 0;
    double time_ = 0.0;
};

// Steps all members with one handler of the update tree.  The group of
// texture instances is attached to the root's after-list on first use.
template <class T>
class UpdateGroup : public UpdateHandler {
public:
    static UpdateGroup& instance();

    void attachMember(T* member) { members_.attach(member, false); }
    bool isMember(T* member) { return members_.isAttached(member); }

    void handleUpdate(double dt) override;

private:
    UpdateGroup();
    ~UpdateGroup() override = default;

    CallbackSystem<UpdateHandler, CallbackSystemDefaultTag> members_;
};

template <>
UpdateGroup<TextureInst>& UpdateGroup<TextureInst>::instance();
template <>
UpdateGroup<TextureInst>::UpdateGroup();
template <>
void UpdateGroup<TextureInst>::handleUpdate(double dt);
