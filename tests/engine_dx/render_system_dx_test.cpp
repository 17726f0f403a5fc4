/*
 * Runs the DirectX render system and its window against a scriptable Direct3D 9 device, covering
 * display modes, frames, device loss, full screen with black bars, mouse mapping, render targets
 * and closing. A test scripts the adapters and failures first, starts the system, then calls its
 * update, which pumps messages, draws the window's stages and applies a pending full-screen switch
 * at the end. Results are read from the back buffer, the device's counters, the captured log and a
 * frame counter that the clearing stage raises. The scripted settings outlive a render system, so
 * the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <physfs.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/render_stage.h"
#include "engine/texture.h"
#include "engine_dx/render_system_dx.h"
#include "engine_dx/render_wnd_dx.h"
#include "platform/d3d9/d3d9_test.h"
#include "test_support/log_capture.h"

namespace {

// Alpha is full because the X8R8G8B8 back buffer reads back as opaque, whatever alpha was cleared
// into it.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kOrange = 0xFFFF8000u;

// The scripted modes share one pixel format, so they differ in size and refresh rate alone.
D3DDISPLAYMODE mode(UINT w, UINT h, UINT hz) { return {w, h, hz, D3DFMT_X8R8G8B8}; }

// Clears the window's viewport in a colour and counts its frames.
class ClearStage : public RenderStage {
public:
    // The counter belongs to the fixture and must outlive the stage. The stage runs when a frame
    // is really drawn, so a skipped frame leaves the number unchanged.
    explicit ClearStage(int* frames) : frames_(frames) {}
    void render() override
    {
        ++*frames_;
        RenderSystem::instance()->clear(kClearTarget | kClearDepth, kOrange, 1.0f);
    }

private:
    int* frames_;
};

// Leaves the depth at its near end over the whole target, as a frame's
// last draws can.
class NearDepthStage : public RenderStage {
public:
    explicit NearDepthStage(IDirect3DDevice9* device) : device_(device) {}
    // Clears the depth and not the colour. At 0.0 nothing drawn later at mid depth can pass a
    // less-or-equal test.
    void render() override { device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.0f, 0); }

private:
    IDirect3DDevice9* device_;
};

// Draws a green quad over the whole target at mid depth, depth-tested and
// clearing nothing first: it shows only where the frame started with the
// depth farther than its own.
class MidDepthQuadStage : public RenderStage {
public:
    MidDepthQuadStage(IDirect3DDevice9* device, float width, float height)
        : device_(device), width_(width), height_(height)
    {
    }
    void render() override
    {
        struct ScreenVertex {
            float x, y, z, rhw;
            D3DCOLOR colour;
        };
        const D3DCOLOR green = 0xFF00FF00u;
        // The corners are already in screen space, with z at 0.5. Direct3D 9 has pixel centres at
        // whole coordinates, so the half-pixel shift makes a width of 1024 run from -0.5 to 1023.5
        // and cover the pixels 0 to 1023.
        const ScreenVertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1.0f, green},
                                      {width_ - 0.5f, -0.5f, 0.5f, 1.0f, green},
                                      {-0.5f, height_ - 0.5f, 0.5f, 1.0f, green},
                                      {width_ - 0.5f, height_ - 0.5f, 0.5f, 1.0f, green}};
        // Render states persist on the device between draws, so the quad sets those it depends on
        // instead of trusting what the frame left.
        device_->SetTexture(0, nullptr);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        // The quad passes where 0.5 <= the stored depth: over a fresh 1.0 it shows, over a
        // leftover 0.0 it does not.
        device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
        device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
    }

private:
    IDirect3DDevice9* device_;
    float width_, height_;
};

// Records reset notices in order.
class ResetRecorder : public RenderSystemDXCallback {
public:
    // Several recorders write to one list, which is how a test sees the order between callbacks
    // and not just each one's own notices.
    ResetRecorder(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void beforeDeviceReset() override { log_->push_back("before " + name_); }
    void afterDeviceReset() override { log_->push_back("after " + name_); }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

// Starts and stops the render system for each test. The file system is set up once for the whole
// suite, while the scripted adapters and failures are undone after every test.
class RenderSystemDXTest : public ::testing::Test {
protected:
    // The render system loads the default material from the resources.
    static void SetUpTestSuite()
    {
        const char* source = std::getenv("CORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        ASSERT_NE(PHYSFS_init(nullptr), 0);
        ASSERT_NE(PHYSFS_mount((std::string(source) + "/content").c_str(), nullptr, 1), 0);
    }
    static void TearDownTestSuite() { PHYSFS_deinit(); }

    // Also runs when an assertion has ended the test early. The shutdown is skipped when nothing
    // is running, as after a start that threw or a test that shut the system down itself.
    void TearDown() override
    {
        if (started_)
            RenderSystemDX::shutdown();
        d3d9test::clearScriptedAdapters();
        d3d9test::setOcclusionQueriesSupported(true);
        d3d9test::setQueriesNeverReady(false);
        d3d9test::failDeviceCreations(0);
        // Closing the last window asks the whole process to quit.
        Core::instance().restart();
    }

    // The adapter has to be scripted before the system starts, because its modes and its desktop
    // mode are read during start-up.
    void start(const std::vector<D3DDISPLAYMODE>& modes, D3DDISPLAYMODE desktop,
               const std::string& description = "Scripted adapter")
    {
        d3d9test::ScriptedAdapter adapter;
        adapter.description = description;
        adapter.modes = modes;
        adapter.desktop = desktop;
        d3d9test::setScriptedAdapters({adapter});
        startWith();
    }

    void startWith()
    {
        RenderSystemDX::initialize(L"Gloamwick   ", 100, 200, 1024, 768);
        // Set after the start has returned, so that a start that throws leaves the flag as it was.
        started_ = true;
        system_ = RenderSystemDX::instance();
        wnd_ = system_->getRenderWnd();
        ASSERT_NE(wnd_, nullptr);
        // Each start adds a counting stage to the new window, but the counter itself is not reset:
        // a test that starts twice goes on counting.
        wnd_->addRenderStage(new ClearStage(&frames_));
    }

    // The system sorts its modes, so a position in the scripted list is no valid index and the
    // size has to be looked up. A size that is not listed gives -1.
    int32_t modeIndex(uint32_t w, uint32_t h)
    {
        for (int32_t i = 0; i < system_->getNumDisplayModes(); ++i)
            if (system_->getDisplayMode(i) == ScreenSize{w, h})
                return i;
        return -1;
    }

    d3d9test::Image backBuffer()
    {
        d3d9test::Image image;
        // An ASSERT cannot be used in a function that returns a value. After a failed read the
        // test goes on with an empty image and is still marked as failed.
        EXPECT_TRUE(d3d9test::readBackBuffer(wnd_->getDevice(), image));
        return image;
    }

    void saveScreenshot(const d3d9test::Image& image, const std::string& name)
    {
        // Without the variable the picture goes to the working directory. It is there to be looked
        // at; no check depends on it.
        const char* dir = std::getenv("CORVEL_BINARY_DIR");
        d3d9test::writePng(std::string(dir ? dir : ".") + "/" + name, image);
    }

    // A member of the fixture, so it is already capturing when a test starts the system and the
    // start-up messages can be checked.
    LogCapture log_;
    bool started_ = false;
    RenderSystemDX* system_ = nullptr;
    RenderWndDX* wnd_ = nullptr;
    int frames_ = 0;
};

TEST_F(RenderSystemDXTest, ModesAreSortedUniqueWithTheHighestRefreshAndLogged)
{
    // The list is out of order and has 800 x 600 twice. The four entries must become three, and
    // the 75 Hz one must survive.
    start({mode(800, 600, 60), mode(800, 600, 75), mode(1024, 768, 60), mode(640, 480, 60)},
          mode(1024, 768, 60));
    ASSERT_EQ(system_->getNumDisplayModes(), 3);
    const auto& modes = system_->getDisplayModes();
    EXPECT_EQ(modes[0].Width, 640u);
    EXPECT_EQ(modes[1].Width, 800u);
    EXPECT_EQ(modes[1].RefreshRate, 75u);
    EXPECT_EQ(modes[2].Width, 1024u);
    EXPECT_EQ(system_->getDefaultDisplayModeIndex(), 2);
    EXPECT_EQ(system_->getBestDisplayModeIndex(1024, 768), 2);

    std::vector<std::string> lines;
    // Keeps the heading and the lines that start with two spaces, so unrelated messages of the
    // same level do not disturb the comparison.
    for (const auto& l : log_.lines())
        if (l.level == 6 && (l.text.rfind("  ", 0) == 0 || l.text == "Supporting display modes:"))
            lines.push_back(l.text);
    const std::vector<std::string> expected = {"Supporting display modes:", "  640 x 480 (60Hz)",
                                               "  800 x 600 (75Hz)", "  1024 x 768 (60Hz)"};
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(log_.contains("DirectX 9 render system", 6));
    EXPECT_EQ(system_->getDeviceType(), D3DDEVTYPE_HAL);
    EXPECT_EQ(system_->getTexelOffset(), Vector2(0.5f, 0.5f));
}

TEST_F(RenderSystemDXTest, RealDisplayModesAreListedWithTheDesktopAsDefault)
{
    startWith();  // SDL's displays: under Xvfb one mode, the screen's size
    ASSERT_GE(system_->getNumDisplayModes(), 1);
    EXPECT_TRUE(log_.contains("Supporting display modes:", 6));
    const ScreenSize desktop = system_->getDisplayMode(system_->getDefaultDisplayModeIndex());
    // Stops before the refresh rate, which depends on the display the test runs on.
    const std::string line = "  " + std::to_string(desktop.width) + " x " +
                             std::to_string(desktop.height) + " (";
    EXPECT_TRUE(log_.contains(line, 6)) << line;
    const auto& modes = system_->getDisplayModes();
    // Each mode must be strictly less than the next, which rules out repeated entries as well as a
    // wrong order.
    for (size_t i = 1; i < modes.size(); ++i)
        EXPECT_TRUE(RenderSystemDX::displayModeLess(modes[i - 1], modes[i]));
}

TEST_F(RenderSystemDXTest, UnlistedDesktopDefaultsToTheLargestMode)
{
    start({mode(1024, 768, 60), mode(1600, 1200, 60), mode(800, 600, 60)}, mode(1280, 1024, 60));
    // The desktop's 1280 x 1024 is not in the list, so the last entry after sorting, the largest,
    // becomes the default.
    EXPECT_EQ(system_->getDefaultDisplayModeIndex(), 2);
    EXPECT_EQ(system_->getDisplayMode(2), (ScreenSize{1600, 1200}));
}

TEST_F(RenderSystemDXTest, EmptyModeListIsNeverUsedAsAnIndex)
{
    start({}, mode(1024, 768, 60));
    EXPECT_EQ(system_->getNumDisplayModes(), 0);
    EXPECT_EQ(system_->getDefaultDisplayModeIndex(), -1);
    // An index out of range is reported in the log and gives an empty size instead of reading past
    // the list.
    EXPECT_EQ(system_->getDisplayMode(-1), ScreenSize{});
    EXPECT_TRUE(log_.contains("debug check", 1));
    // The default index is -1 here. Passing it on must neither switch the window nor stop the next
    // frame from being drawn.
    system_->turnOnFullscreen(wnd_, system_->getDefaultDisplayModeIndex());
    system_->update(0.0);
    EXPECT_EQ(system_->getFullscreenWindow(), nullptr);
    EXPECT_FALSE(wnd_->getFullscreenSize().has_value());
    EXPECT_EQ(frames_, 1);
}

TEST_F(RenderSystemDXTest, PerfHudAdapterIsChosenOnlyWithItsExactSpelling)
{
    d3d9test::ScriptedAdapter plain{"Plain adapter", {mode(1024, 768, 60)}, mode(1024, 768, 60)};
    // Differs from the wanted name in its letter case alone and comes earlier in the list, so a
    // comparison that ignored case would pick index 1 instead of 2.
    d3d9test::ScriptedAdapter lower{"nvidia perfhud", {mode(1024, 768, 60)}, mode(1024, 768, 60)};
    d3d9test::ScriptedAdapter hud{"NVIDIA PerfHUD", {mode(1024, 768, 60), mode(800, 600, 60)},
                                  mode(800, 600, 60)};
    d3d9test::setScriptedAdapters({plain, lower, hud});
    startWith();
    EXPECT_EQ(system_->getAdapter(), 2u);
    EXPECT_EQ(system_->getDeviceType(), D3DDEVTYPE_REF);
    EXPECT_EQ(system_->getNumDisplayModes(), 2);
    EXPECT_TRUE(log_.contains("Starting directx9 with PerfHUD", 6));
    // The adapter is chosen while the system starts, so a new set of adapters needs a full
    // restart. Without an exact match the choice falls back to adapter 0 and the hardware device.
    RenderSystemDX::shutdown();

    d3d9test::setScriptedAdapters({plain, lower});
    startWith();
    EXPECT_EQ(system_->getAdapter(), 0u);
    EXPECT_EQ(system_->getDeviceType(), D3DDEVTYPE_HAL);
}

TEST_F(RenderSystemDXTest, FramesClearAndPresent)
{
    start({mode(1024, 768, 60)}, mode(1024, 768, 60));
    IDirect3DDevice9* device = wnd_->getDevice();
    ASSERT_NE(device, nullptr);
    for (int i = 0; i < 3; ++i)
        system_->update(0.0);
    EXPECT_EQ(frames_, 3);
    EXPECT_EQ(d3d9test::counters(device).presents, 3);
    // The frames were cleared with no letterbox in force, so the colour has to reach both opposite
    // corners of the 1024 x 768 buffer.
    const d3d9test::Image image = backBuffer();
    EXPECT_EQ(image.width, 1024);
    EXPECT_EQ(image.height, 768);
    EXPECT_EQ(image.pixel(0, 0), kOrange);
    EXPECT_EQ(image.pixel(1023, 767), kOrange);
    EXPECT_FALSE(log_.contains("can't", 3));
}

// A screen that draws nothing over some part of the picture shows black
// there, not what an earlier frame left, and one that draws without clearing
// the depth first is not hidden by an earlier frame's depth: every frame
// starts black with the depth at its far end, windowed and letterboxed alike.
TEST_F(RenderSystemDXTest, EveryFrameStartsOnABlackPicture)
{
    start({mode(1920, 1080, 60), mode(1024, 768, 60)}, mode(1920, 1080, 60));
    wnd_->setAspectRatio(1.3333334f);
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "letterboxed" : "windowed");
        if (fullScreen) {
            // This is just a request. The update below draws its frame first and switches at the
            // end, so the window is in full screen from the next frame on.
            system_->turnOnFullscreen(wnd_, modeIndex(1920, 1080));
            system_->update(0.0);
            ASSERT_EQ(system_->getFullscreenWindow(), wnd_);
        }
        // The first round still has the stage added at the start and the second has none, so both
        // are brought to the same single stage.
        wnd_->clearRenderStages();
        wnd_->addRenderStage(new ClearStage(&frames_));
        system_->update(0.0);
        const D3DVIEWPORT9& vp = wnd_->getViewport();
        // The middle of the picture: 512, 384 in the window, and 240 + 720 = 960, 540 in the
        // letterboxed mode.
        const int x = int(vp.X + vp.Width / 2), y = int(vp.Y + vp.Height / 2);
        // The colour must really be there first, or the black after the empty frame would prove
        // nothing.
        ASSERT_EQ(backBuffer().pixel(x, y), kOrange);
        wnd_->clearRenderStages();
        system_->update(0.0);
        const d3d9test::Image image = backBuffer();
        EXPECT_EQ(image.pixel(x, y), kBlack);
        EXPECT_EQ(image.pixel(int(vp.X), int(vp.Y)), kBlack);
        EXPECT_EQ(image.pixel(int(vp.X + vp.Width - 1), int(vp.Y + vp.Height - 1)), kBlack);

        // One frame leaves the depth near, the next draws at mid depth.
        const d3d9test::Image size = backBuffer();
        wnd_->addRenderStage(new NearDepthStage(wnd_->getDevice()));
        // Leaves 0.0 in the depth buffer at the end of a frame. The quad in the next one, at 0.5,
        // appears only if that frame began by setting the depth back to far.
        system_->update(0.0);
        wnd_->clearRenderStages();
        wnd_->addRenderStage(new MidDepthQuadStage(wnd_->getDevice(), float(size.width), float(size.height)));
        system_->update(0.0);
        EXPECT_EQ(backBuffer().pixel(x, y), 0xFF00FF00u) << "an earlier frame's depth hid the draw";
        wnd_->clearRenderStages();
    }
    EXPECT_FALSE(log_.contains("can't", 3));
}

TEST_F(RenderSystemDXTest, DeviceLossSkipsFramesThenResetsAndTellsCallbacksNewestFirst)
{
    start({mode(1024, 768, 60)}, mode(1024, 768, 60));
    std::vector<std::string> notices;
    ResetRecorder a(&notices, "A"), b(&notices, "B");
    // B is attached after A, so it must be told first, both before and after a reset.
    system_->attachCallback(&a, false);
    system_->attachCallback(&b, false);
    IDirect3DDevice9* device = wnd_->getDevice();
    system_->update(0.0);
    ASSERT_EQ(frames_, 1);

    // The first two checks of the device report it lost. Each uses up one update, which draws
    // nothing and tries no reset, so no callback hears of it.
    d3d9test::forceDeviceLoss(device, 2);
    system_->update(0.0);
    system_->update(0.0);
    EXPECT_EQ(frames_, 1);
    EXPECT_TRUE(wnd_->isDeviceLost());
    EXPECT_TRUE(notices.empty());

    // Not-reset: the first attempt fails and is retried on the next frame.
    d3d9test::failResets(device, 1);
    system_->update(0.0);
    EXPECT_EQ(frames_, 1);
    EXPECT_TRUE(log_.contains("RenderSystemDX::resetDevice: failed to reset device (88760868)", 4));
    // A failed attempt has already sent its notices from before the reset, and none from after it.
    EXPECT_EQ(notices, (std::vector<std::string>{"before B", "before A"}));

    system_->update(0.0);
    EXPECT_EQ(frames_, 2);
    EXPECT_FALSE(wnd_->isDeviceLost());
    // The retry sends the first pair again, so a callback can hear beforeDeviceReset twice in a
    // row and must be able to release its resources when they are already gone.
    EXPECT_EQ(notices, (std::vector<std::string>{"before B", "before A", "before B", "before A",
                                                 "after B", "after A"}));
    EXPECT_TRUE(log_.contains("RenderSystemDX: starting reset on lost... fullscreen = false", 6));
    EXPECT_TRUE(log_.contains("RenderSystemDX: finished reset on lost", 6));
    // Counts the reset that worked and not the failed attempt. The frame is drawn in the same
    // update, which is why one call was enough to bring the counter to 2.
    EXPECT_EQ(d3d9test::counters(device).resets, 1);
    EXPECT_EQ(backBuffer().pixel(5, 5), kOrange);
}

// The size of a display mode, followed by the viewport expected in it: its left and top edge, its
// width and its height.
struct LetterboxCase {
    UINT width, height;
    DWORD x, y, w, h;
};

TEST_F(RenderSystemDXTest, FullScreenLetterboxesFourToThreeAndMapsTheMouse)
{
    // The smaller side limits the picture. At 1920 x 1080 it is 1080 * 4 / 3 = 1440 wide, leaving
    // (1920 - 1440) / 2 = 240 on each side. The ratio 1.3333334 lies just above 4:3, so 1280 /
    // ratio is a little under 960 and is cut to 959, with an upper bar of 65 / 2 = 32. In the same
    // way 1024 x 768 loses one row.
    const LetterboxCase cases[] = {{1920, 1080, 240, 0, 1440, 1080},
                                   {1280, 1024, 0, 32, 1280, 959},
                                   {1024, 768, 0, 0, 1024, 767},
                                   {1366, 768, 171, 0, 1024, 768}};
    start({mode(1920, 1080, 60), mode(1280, 1024, 60), mode(1024, 768, 60), mode(1366, 768, 60)},
          mode(1920, 1080, 60));
    wnd_->setAspectRatio(1.3333334f);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        system_->turnOnFullscreen(wnd_, modeIndex(c.width, c.height));
        system_->turnOffFullscreen(1024, 768);  // the last request wins...
        // Three requests wait before a single update. The window must end up in full screen, as
        // the last one asks.
        system_->turnOnFullscreen(wnd_, modeIndex(c.width, c.height));
        system_->update(0.0);
        if (system_->getFullscreenWindow())
            system_->update(0.0);  // the switch is applied after the frame; draw one in full screen
        ASSERT_EQ(system_->getFullscreenWindow(), wnd_);
        const D3DVIEWPORT9& vp = wnd_->getViewport();
        EXPECT_TRUE(wnd_->isLetterboxed());
        EXPECT_EQ(vp.X, c.x);
        EXPECT_EQ(vp.Y, c.y);
        EXPECT_EQ(vp.Width, c.w);
        EXPECT_EQ(vp.Height, c.h);

        // Picture inside the viewport, black bars outside.
        const d3d9test::Image image = backBuffer();
        ASSERT_EQ(image.width, static_cast<int>(c.width));
        EXPECT_EQ(image.pixel(c.x, c.y), kOrange);
        EXPECT_EQ(image.pixel(c.x + c.w - 1, c.y + c.h - 1), kOrange);
        // The back buffer is X8R8G8B8: the bars' alpha 0 reads back opaque.
        if (c.x > 0) {
            EXPECT_EQ(image.pixel(c.x - 1, 10), kBlack);
            // The first column after the picture: 240 + 1440 = 1680 at 1920 x 1080.
            EXPECT_EQ(image.pixel(c.x + c.w, 10), kBlack);
        }
        // Also true for 1024 x 768, where the picture is 767 rows high and the last row of the
        // screen has to be black.
        if (c.y + c.h < c.height) {
            EXPECT_EQ(image.pixel(10, c.y + c.h), kBlack);
        }
        if (c.y > 0) {
            EXPECT_EQ(image.pixel(10, c.y - 1), kBlack);
        }
        saveScreenshot(image, "letterbox_" + std::to_string(c.width) + "x" +
                                  std::to_string(c.height) + ".png");

        // Leave full screen again before the next size.
        system_->turnOffFullscreen(1024, 768);
        system_->update(0.0);
        EXPECT_EQ(system_->getFullscreenWindow(), nullptr);
        EXPECT_FALSE(wnd_->isLetterboxed());
    }
    EXPECT_TRUE(log_.contains("Changed to fullscreen (1920 x 1080)", 6));
    EXPECT_TRUE(log_.contains("Changed to windowed", 6));
}

TEST_F(RenderSystemDXTest, MouseMappingFollowsTheViewport)
{
    // Modes no test display has, so that every switch is the window's alone.
    start({mode(1600, 900, 60), mode(1280, 1024, 60), mode(1024, 768, 60)}, mode(1600, 900, 60));
    wnd_->setAspectRatio(1.3333334f);
    // Windowed: the ratio has no effect.
    EXPECT_FALSE(wnd_->isLetterboxed());
    // In the window a client position is already a logical one.
    EXPECT_EQ(wnd_->clientToLogicalX(100), 100u);
    EXPECT_EQ(wnd_->clientToLogicalY(700), 700u);

    system_->turnOnFullscreen(wnd_, modeIndex(1600, 900));
    system_->update(0.0);
    // The picture is 900 * 4 / 3 = 1200 wide and starts at 200. Client 200 is therefore logical 0,
    // and 1399 is 1199 * 1024 / 1200, cut down to 1023.
    EXPECT_EQ(wnd_->clientToLogicalX(200), 0u);
    EXPECT_EQ(wnd_->clientToLogicalX(1399), 1023u);
    EXPECT_GE(wnd_->clientToLogicalX(100), 1024u);  // in the bar: outside the logical screen
    EXPECT_EQ(wnd_->clientToLogicalY(899), 767u);

    // A full-screen reset to another mode, as the wide-screen option does.
    ASSERT_TRUE(wnd_->resetDevice({1024, 768}, true));
    // The viewport is 767 rows high here, so the rows are stretched a little: 766 * 768 / 767 is
    // just under 767 and whole-number division gives 766.
    EXPECT_EQ(wnd_->clientToLogicalY(766), 766u * 768u / 767u);
    EXPECT_EQ(wnd_->clientToLogicalX(1023), 1023u);

    // Takes effect at once, with no further reset: the viewport fills the screen again and the
    // mapping is one to one.
    wnd_->resetAspectRatio();
    EXPECT_FALSE(wnd_->isLetterboxed());
    EXPECT_EQ(wnd_->clientToLogicalY(766), 766u);
}

// Without the wide-screen ratio a mode of the game's size fills the screen;
// one of another size shows the picture in its 4:3 shape between black
// bars, and the mouse and the cursor's placing follow the picture.
TEST_F(RenderSystemDXTest, WithoutTheRatioAModeOfAnotherSizeKeepsThePicturesShape)
{
    // Without the float ratio the shape comes out exact: 1280 x 1024 gives 960 rows here, against
    // 959 with the ratio set.
    const LetterboxCase cases[] = {{1920, 1080, 240, 0, 1440, 1080},
                                   {1280, 1024, 0, 32, 1280, 960},
                                   {1024, 768, 0, 0, 1024, 768}};
    start({mode(1920, 1080, 60), mode(1280, 1024, 60), mode(1024, 768, 60)}, mode(1920, 1080, 60));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        system_->turnOnFullscreen(wnd_, modeIndex(c.width, c.height));
        system_->update(0.0);
        system_->update(0.0);
        ASSERT_EQ(system_->getFullscreenWindow(), wnd_);
        const D3DVIEWPORT9& vp = wnd_->getViewport();
        // 1024 x 768 is the game's own size and fills the screen, so it is the one case without
        // bars.
        EXPECT_EQ(wnd_->isLetterboxed(), c.width != 1024);
        EXPECT_EQ(vp.X, c.x);
        EXPECT_EQ(vp.Y, c.y);
        EXPECT_EQ(vp.Width, c.w);
        EXPECT_EQ(vp.Height, c.h);
        const d3d9test::Image image = backBuffer();
        EXPECT_EQ(image.pixel(c.x + c.w / 2, c.y), kOrange);
        if (c.x > 0)
            EXPECT_EQ(image.pixel(c.x - 1, 10), kBlack);
        if (c.y > 0)
            EXPECT_EQ(image.pixel(10, c.y - 1), kBlack);
        EXPECT_EQ(wnd_->clientToLogicalX(c.x), 0u);
        // The last row of the picture must give the last logical row: at 1080 rows, 1079 * 768 /
        // 1080 is cut down to 767.
        EXPECT_EQ(wnd_->clientToLogicalY(c.y + c.h - 1), 767u);
        EXPECT_EQ(wnd_->clientToLogicalX(c.x + c.w / 2), 512u);
        // The opposite direction: logical 512, 0 must land in the middle of the picture's top
        // edge, at 960, 0 for 1920 x 1080 and at 640, 32 for 1280 x 1024.
        wnd_->setCursorPosition(512, 0);
        // Lets SDL take in the move before the position is read back.
        SDL_PumpEvents();
        POINT cursor{};
        ASSERT_TRUE(GetCursorPos(&cursor));
        EXPECT_EQ(cursor.x, LONG(c.x + c.w / 2));
        EXPECT_EQ(cursor.y, LONG(c.y));
        system_->turnOffFullscreen(1024, 768);
        system_->update(0.0);
        EXPECT_FALSE(wnd_->isLetterboxed());
    }
}

// A full-screen mode the desktop cannot switch to leaves the window at the
// desktop's size: the back buffer takes the window's size, and the picture
// and the mouse follow it.
TEST_F(RenderSystemDXTest, AModeTheDesktopCannotTakeLeavesTheBackBufferAtTheWindowsSize)
{
    // The render system is not running yet, so the video part of SDL is started briefly just to
    // ask for the desktop's size.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const UINT w = UINT(desktop.w), h = UINT(desktop.h);
    // The desktop has to be wider than the 800 x 600 mode, or the refused switch could not be told
    // from one that worked.
    ASSERT_GT(w, 800u);
    start({mode(800, 600, 60), mode(w, h, 60)}, mode(w, h, 60));
    system_->turnOnFullscreen(wnd_, modeIndex(w, h));
    system_->update(0.0);
    ASSERT_EQ(wnd_->getPresentParameters().BackBufferWidth, w);

    // The desktop's only mode stays: the reset keeps its size.
    ASSERT_TRUE(wnd_->resetDevice({800, 600}, true));
    EXPECT_EQ(wnd_->getPresentParameters().BackBufferWidth, w);
    EXPECT_EQ(wnd_->getPresentParameters().BackBufferHeight, h);
    const D3DVIEWPORT9& vp = wnd_->getViewport();
    EXPECT_TRUE(wnd_->isLetterboxed());
    // Compares the shape with 1024 : 768 by cross-multiplying, which avoids rounding. For 1440 x
    // 1080 both sides are 1105920.
    EXPECT_EQ(uint64_t(vp.Width) * 768, uint64_t(vp.Height) * 1024);
    EXPECT_EQ(wnd_->clientToLogicalX(vp.X), 0u);
    EXPECT_EQ(wnd_->clientToLogicalY(vp.Y + vp.Height - 1), 767u);
    system_->update(0.0);
    EXPECT_FALSE(wnd_->isDeviceLost());
    EXPECT_EQ(backBuffer().width, static_cast<int>(w));
}

TEST_F(RenderSystemDXTest, SwitchingToFullScreenTwiceOrBackWhileWindowedDoesNothing)
{
    start({mode(1920, 1080, 60), mode(1024, 768, 60)}, mode(1920, 1080, 60));
    system_->turnOffFullscreen(1024, 768);
    // Drops the start-up messages, so the two checks below see what this update logs and nothing
    // older.
    log_.clear();
    system_->update(0.0);
    EXPECT_FALSE(log_.contains("Changed to windowed"));
    EXPECT_FALSE(log_.contains("starting reset"));

    system_->turnOnFullscreen(wnd_, modeIndex(1920, 1080));
    system_->update(0.0);
    IDirect3DDevice9* device = wnd_->getDevice();
    // The count after the real switch. The second request names another mode, and neither a
    // further reset nor a new size may follow from it.
    const int resets = d3d9test::counters(device).resets;
    system_->turnOnFullscreen(wnd_, modeIndex(1024, 768));
    system_->update(0.0);
    EXPECT_EQ(d3d9test::counters(device).resets, resets);
    EXPECT_EQ(*wnd_->getFullscreenSize(), (ScreenSize{1920, 1080}));
}

TEST_F(RenderSystemDXTest, SuccessfulSwitchClearsTheLostFlagSoFramesDrawAgain)
{
    start({mode(1920, 1080, 60), mode(1024, 768, 60)}, mode(1920, 1080, 60));
    IDirect3DDevice9* device = wnd_->getDevice();
    // The frame finds the device lost and sets the flag; the switch at the end
    // of the same update resets the device, which then reports OK.
    d3d9test::forceDeviceLoss(device, 1);
    system_->turnOnFullscreen(wnd_, modeIndex(1920, 1080));
    system_->update(0.0);
    // The one forced loss was used up by this frame's check, so the frame was skipped although the
    // switch afterwards succeeded.
    EXPECT_EQ(frames_, 0);
    EXPECT_EQ(d3d9test::counters(device).resets, 1);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_FALSE(wnd_->isDeviceLost());
    // Counting from here shows that both following updates draw, so a flag left set by the skipped
    // frame would be noticed.
    const int drawn = frames_;
    system_->update(0.0);
    system_->update(0.0);
    EXPECT_EQ(frames_, drawn + 2);
    EXPECT_EQ(backBuffer().pixel(960, 540), kOrange);
}

TEST_F(RenderSystemDXTest, FramesRenderWithoutQueriesAndTheWaitIsBounded)
{
    // Must be set before the start, since the window makes its query when it is created. Without
    // one, frames are drawn and presented with no wait.
    d3d9test::setOcclusionQueriesSupported(false);
    start({mode(1024, 768, 60)}, mode(1024, 768, 60));
    system_->update(0.0);
    EXPECT_EQ(frames_, 1);
    EXPECT_EQ(d3d9test::counters(wnd_->getDevice()).presents, 1);
    RenderSystemDX::shutdown();
    // The system is already gone. Should the next start fail, the fixture must not shut it down a
    // second time.
    started_ = false;

    d3d9test::setOcclusionQueriesSupported(true);
    d3d9test::setQueriesNeverReady(true);
    start({mode(1024, 768, 60)}, mode(1024, 768, 60));
    const auto begin = std::chrono::steady_clock::now();
    system_->update(0.0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // The lower bound shows that the frame really waited for the query. The upper one allows ten
    // seconds more, so a slow machine does not fail the test while an endless wait does.
    EXPECT_GE(seconds, RenderWndDX::kFrameWaitLimitSeconds);
    EXPECT_LT(seconds, RenderWndDX::kFrameWaitLimitSeconds + 10.0);
    EXPECT_TRUE(log_.contains("RenderWndDX: the frame did not finish in time", 4));
}

TEST_F(RenderSystemDXTest, HardwareFailureFallsBackToSoftwareAndTotalFailureIsAnError)
{
    // One failure uses up the hardware attempt, so the software one succeeds. Two failures below
    // use up both and leave no device to fall back on.
    d3d9test::failDeviceCreations(1);
    start({mode(1024, 768, 60)}, mode(1024, 768, 60));
    EXPECT_TRUE(log_.contains("Can't create hardware vp d3dDevice_-> Trying to create software.", 4));
    EXPECT_NE(system_->getDevice(), nullptr);
    RenderSystemDX::shutdown();
    started_ = false;

    d3d9test::failDeviceCreations(2);
    // Called directly and not through the fixture, so the started flag stays false and nothing is
    // shut down after the throw.
    EXPECT_THROW(RenderSystemDX::initialize(L"Gloamwick   ", 100, 200, 1024, 768),
                 DeviceCreationError);
    EXPECT_TRUE(log_.contains("Can't create device", 3));
}

// The query is made after the device: when that throws, the window's
// constructor must not leave the device behind.
TEST_F(RenderSystemDXTest, AStepThatThrowsAfterTheDeviceIsCreatedLeavesNoDevice)
{
    d3d9test::ScriptedAdapter adapter;
    adapter.description = "Scripted adapter";
    adapter.modes = {mode(1024, 768, 60)};
    adapter.desktop = mode(1024, 768, 60);
    d3d9test::setScriptedAdapters({adapter});
    // The count is compared with its value before the start and not with zero, so devices that
    // were already alive do not matter.
    const int devices = d3d9test::liveDevices();
    d3d9test::throwOnNextQueryCreation();
    EXPECT_THROW(RenderSystemDX::initialize(L"Gloamwick   ", 100, 200, 1024, 768),
                 DeviceCreationError);
    EXPECT_EQ(d3d9test::liveDevices(), devices);
    EXPECT_TRUE(log_.contains("Can't create device", 3));
}

TEST_F(RenderSystemDXTest, TextureAndCubeTargetsTakeTheDrawingUntilTheWindowTakesItBack)
{
    start({mode(1024, 768, 60)}, mode(1024, 768, 60));
    IDirect3DDevice9* device = wnd_->getDevice();
    IntrusivePtr<TextureFramePlain> plain(system_->createTextureFramePlain("target"));
    plain->updateRenderTarget(64, 32, X8R8G8B8);
    system_->setRenderTarget(plain.get());
    IDirect3DSurface9* target = nullptr;
    // GetRenderTarget adds a reference to the surface it returns, so each look at the target is
    // paired with a Release. Without it the surface would stay alive after its owner let it go.
    ASSERT_EQ(device->GetRenderTarget(0, &target), D3D_OK);
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    target->Release();
    EXPECT_EQ(desc.Width, 64u);
    EXPECT_EQ(desc.Height, 32u);
    D3DVIEWPORT9 vp{};
    device->GetViewport(&vp);
    // Direct3D 9 sets the viewport to the whole of a new render target, so the window's size must
    // not remain in force here.
    EXPECT_EQ(vp.Width, 64u);

    IntrusivePtr<TextureFrameCubic> cube(system_->createTextureFrameCubic("cube"));
    ASSERT_TRUE(cube->updateRenderTargetImpl(16, X8R8G8B8));
    system_->setCubicRenderTarget(cube.get(), 3);
    ASSERT_EQ(device->GetRenderTarget(0, &target), D3D_OK);
    target->GetDesc(&desc);
    target->Release();
    EXPECT_EQ(desc.Width, 16u);
    // A cube has the faces 0 to 5, so 6 is the first value out of range.
    system_->setCubicRenderTarget(cube.get(), 6);  // no such face: reported, face 0 used
    EXPECT_TRUE(log_.contains("debug check (noentry)", 1));

    // Until this call the drawing still goes to the cube. The frame afterwards checks that the
    // window's own buffer is really the target again.
    wnd_->setWindowRenderTarget();
    ASSERT_EQ(device->GetRenderTarget(0, &target), D3D_OK);
    target->GetDesc(&desc);
    target->Release();
    EXPECT_EQ(desc.Width, 1024u);
    system_->update(0.0);
    EXPECT_EQ(backBuffer().pixel(1000, 700), kOrange);
}

TEST_F(RenderSystemDXTest, ClosingTheWindowLeavesNoDanglingWindow)
{
    start({mode(1024, 768, 60)}, mode(1024, 768, 60));
    // The message is posted and not handled at once, so the window is still there when the update
    // begins.
    PostMessageW(wnd_->getHwnd(), WM_CLOSE, 0, 0);
    system_->update(0.0);  // the pump handles the close; the window goes at the end
    EXPECT_EQ(system_->getNumWindows(), 0u);
    // The fixture's own pointer to the window is stale from here on, so the checks ask the system
    // instead.
    EXPECT_EQ(system_->getRenderWnd(), nullptr);
    EXPECT_EQ(system_->getDevice(), nullptr);
    // The request would carry over into later tests, which is why the fixture restarts the core
    // after each one.
    EXPECT_TRUE(Core::instance().isQuitRequested());
}

}  // namespace
