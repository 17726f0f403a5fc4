#pragma once
// Video textures: textures whose one plain frame shows the pictures of an Ogg
// Theora file as it plays.  The texture manager's "ogv" loader makes the
// texture and registers it here with its player; update() steps every player
// once per frame and uploads each new picture.
//
// A video that cannot be opened, or that breaks while playing, is logged and
// stopped; no error leaves this class.  Main thread only.

#include <map>
#include <memory>
#include <string>

#include "engine/resource_man.h"
#include "engine/texture.h"
#include "video/video_player.h"

class VideoMan : public ResourceMan<Texture, VideoMan> {
public:
    VideoMan() = default;
    ~VideoMan() override;

    // The manager, or null when none exists (no debug check).
    static VideoMan* existing() { return resourceMan_; }

    // Opens the video at `path` and registers it with the texture under
    // `name`.  Texture and player are registered together, only when the
    // file opened; otherwise the size is 0 x 0 and nothing is registered.
    VideoSize addVideo(const char* name, Texture* texture, const char* path);
    // Steps every player (name order) and uploads new pictures.
    void update(double dt);

    // The player under the normalised name, or null.
    VideoPlayer* findPlayer(const char* name) const;
    bool isPlaying(const char* name) const;
    bool hasFrame(const char* name) const;
    double getTime(const char* name) const;

    // Closes the player registered under exactly `name` and forgets the
    // texture; the texture itself belongs to the texture manager.
    void unloadVideo(const std::string& name);

    size_t getNumVideos() const { return players_.size(); }

private:
    // The frame each video's pictures go to: frame 0 of its texture when it
    // was registered.  The frame rather than the texture is kept, so that the
    // texture stays free to be unloaded when unused, and a texture made by a
    // reload, whose frame the held texture takes over, may go.
    std::map<std::string, IntrusivePtr<TextureFrame>> textures_;
    std::map<std::string, std::unique_ptr<VideoPlayer>> players_;
};
