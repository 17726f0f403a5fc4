/*
 * Registers videos by name, keeping each player and the texture frame for its pictures in two maps
 * under the same key. addVideo() fills both maps as its last step; update() then asks the players
 * for pictures that are due and copies them into the frames. Errors from opening and decoding are
 * caught and logged here, and unloadVideo() drops both entries.
 */
#include "video/video_man.h"

#include <physfs.h>

#include <exception>

#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"

VideoMan::~VideoMan()
{
    players_.clear();
    textures_.clear();
}

VideoSize VideoMan::addVideo(const char* name, Texture* texture, const char* path)
{
    DEBUG_CHECK(name && texture && path);
    if (!name || !texture || !path)
        return VideoSize{};

    // An empty file is no video.
    if (PHYSFS_File* file = PhysFsExt::openRead(path)) {
        const PHYSFS_sint64 length = PHYSFS_fileLength(file);
        // PhysicsFS answers -1 for a length it cannot tell; that is refused like 0, and the handle
        // is closed before either way on.
        PHYSFS_close(file);
        if (length <= 0) {
            LOG_MESSAGE(2, "VideoMan::addVideo: video \"%s\" cannot be played: the file is empty", path);
            return VideoSize{};
        }
    }

    std::unique_ptr<VideoPlayer> player(new VideoPlayer());
    VideoSize size;
    try {
        player->open(path);
        size = player->getSize();
    } catch (const std::exception& error) {
        LOG_MESSAGE(2, "VideoMan::addVideo: video \"%s\" cannot be played: %s", path, error.what());
        return VideoSize{};
    }
    TextureFrame* frame = nullptr;
    try {
        frame = &texture->getFrame(0);
    } catch (const std::exception&) {
        LOG_MESSAGE(2, "VideoMan::addVideo: texture \"%s\" has no frame", name);
        return VideoSize{};
    }
    // The key is `name` as given, but findPlayer() looks up the normalised form, so a caller must
    // pass a normalised name. If the name is already registered, its old player is closed and
    // replaced.
    textures_[name] = frame;
    players_[name] = std::move(player);
    return size;
}

void VideoMan::update(double dt)
{
    for (const auto& [name, videoFrame] : textures_) {
        auto player = players_.find(name);
        if (player == players_.end())
            continue;
        int32_t size = 0;
        const uint8_t* pixels = nullptr;
        try {
            pixels = player->second->nextFrame(size, dt);
        } catch (const std::exception& error) {
            LOG_MESSAGE(2, "VideoMan::update: video \"%s\" stopped: %s", name.c_str(), error.what());
            // A closed player returns no picture from nextFrame(), so the error is logged once;
            // the entries stay until unloadVideo().
            player->second->close();
            continue;
        }
        if (!pixels || size <= 0)
            continue;

        // A frame that cannot take pictures ends this update; later videos
        // go on at the next.
        TextureFramePlain* frame = videoFrame ? videoFrame->asPlain() : nullptr;
        if (!frame)
            return;
        // The frame copies its own width x height pixels from the picture.
        if (int64_t(frame->getWidth()) * frame->getHeight() * 4 > size)
            continue;
        // Reached when the picture has enough bytes: a 256 x 256 frame needs 262144, so a 128 x
        // 128 picture with its 65536 was skipped above.
        frame->updateFromBuffer(pixels);
    }
}

VideoPlayer* VideoMan::findPlayer(const char* name) const
{
    auto it = players_.find(normalizeResourceName(name));
    // The map keeps ownership; the pointer is good until the entry is unloaded or replaced, or the
    // manager is destroyed.
    return it != players_.end() ? it->second.get() : nullptr;
}

bool VideoMan::isPlaying(const char* name) const
{
    const VideoPlayer* player = findPlayer(name);
    return player && player->isPlaying();
}

bool VideoMan::hasFrame(const char* name) const
{
    const VideoPlayer* player = findPlayer(name);
    return player && player->hasFrame();
}

double VideoMan::getTime(const char* name) const
{
    const VideoPlayer* player = findPlayer(name);
    return player ? player->getTime() : 0.0;
}

void VideoMan::unloadVideo(const std::string& name)
{
    auto player = players_.find(name);
    if (player != players_.end()) {
        player->second->close();
        players_.erase(player);
    }
    textures_.erase(name);
}
