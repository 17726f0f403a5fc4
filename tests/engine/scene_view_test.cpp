// Cameras, views, projection builders, the render queue and the orthographic
// scenes, without a device: materials and renderables record what the queue
// asks of them.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/material.h"
#include "engine/render_queue.h"
#include "engine/render_wnd.h"
#include "engine/renderable_component.h"
#include "engine/scene_camera_ortho.h"
#include "engine/scene_ortho.h"
#include "engine/view_generic.h"
#include "scene_test_fixture.h"
#include "test_support/log_capture.h"

namespace {

// Indexes the matrix as m[row][column], so the expected lists read in row-vector form with the
// translation in the last row. Only the elements listed are compared, so a short list would pass
// with the rest unchecked; the callers give all 4 x 4.
void expectMatrix(const Matrix44& m, std::initializer_list<std::initializer_list<float>> rows)
{
    int r = 0;
    for (const auto& row : rows) {
        int c = 0;
        for (float v : row) {
            EXPECT_NEAR(m[r][c], v, 1e-6f) << "[" << r << "][" << c << "]";
            ++c;
        }
        ++r;
    }
}

// ---------------------------------------------------------------------------
// Projection builders

TEST(ProjectionTest, OrthoOffCenterForBothConventions)
{
    // l=-2 r=6 b=-1 t=3 n=1 f=5
    expectMatrix(matrixOrthoOffCenter(-2, 6, -1, 3, 1, 5, false, true),
                 {{0.25f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 0.25f, 0}, {-0.5f, -0.5f, -0.25f, 1}});
    // Handedness changes only the sign of the depth scale. With n=1 and f=5 the scale 1/(f-n) is
    // 0.25 left-handed and -0.25 right-handed, while the offset -n/(f-n) stays -0.25.
    expectMatrix(matrixOrthoOffCenter(-2, 6, -1, 3, 1, 5, true, true),
                 {{0.25f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, -0.25f, 0}, {-0.5f, -0.5f, -0.25f, 1}});
    // For depth -1..1 the scale doubles to 2/(f-n) = 0.5 and the offset is -(f+n)/(f-n) = -1.5. So
    // z=1 gives -1 and z=5 gives 1.
    expectMatrix(matrixOrthoOffCenter(-2, 6, -1, 3, 1, 5, false, false),
                 {{0.25f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 0.5f, 0}, {-0.5f, -0.5f, -1.5f, 1}});
    // The short form is centred and left-handed with depth 0..1: near maps
    // to 0 and far to 1.
    const Matrix44 m = matrixOrtho(1024, 768, 1, 1000);
    // The point (512, 384) is the upper right corner of a centred 1024 x 768 box, so it also fixes
    // the x scale: 512 * 2/1024 = 1.
    EXPECT_NEAR(transform(Vector4(512, 384, 1, 1), m).z, 0.0f, 1e-6f);
    EXPECT_NEAR(transform(Vector4(512, 384, 1000, 1), m).x, 1.0f, 1e-6f);
    EXPECT_NEAR(transform(Vector4(512, 384, 1000, 1), m).z, 1.0f, 1e-6f);
}

TEST(ProjectionTest, PerspectiveMatrices)
{
    // A horizontal field of view of 90 degrees at near 1 is 2 units wide.
    const Matrix44 fov = matrixPerspectiveFov(1.5707963f, 2.0f, 1.0f, 11.0f);
    // The aspect ratio 2 makes the near window 1 unit high, hence the y scale of 2. Depth uses
    // f/(f-n) = 11/10 = 1.1 and -n*f/(f-n) = -1.1. The next call describes the same frustum by its
    // 2 x 1 near window and must give the same matrix.
    expectMatrix(fov, {{1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1.1f, 1}, {0, 0, -1.1f, 0}});
    expectMatrix(matrixPerspective(2, 1, 1, 11, false, true), {{1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1.1f, 1}, {0, 0, -1.1f, 0}});
    // Off centre, right-handed, depth -1..1.
    expectMatrix(matrixPerspectiveOffCenter(0, 2, 0, 1, 1, 3, true, false),
                 {{1, 0, 0, 0}, {0, 2, 0, 0}, {1, 1, -2, -1}, {0, 0, -3, 0}});
    // Left-handed, the off-centre terms and the w term in row 2 change sign. Depth 0..1 gives 3/2
    // = 1.5 and -1*3/2 = -1.5, where the case above has -(3+1)/2 = -2 and -2*3/2 = -3.
    expectMatrix(matrixPerspectiveOffCenter(0, 2, 0, 1, 1, 3, false, true),
                 {{1, 0, 0, 0}, {0, 2, 0, 0}, {-1, -1, 1.5f, 1}, {0, 0, -1.5f, 0}});
}

TEST(ProjectionTest, PerspectiveSetUpOfAView)
{
    // The smallest concrete View. It has no camera and nothing to draw, because the test calls
    // just the set-up functions and the getters.
    struct PlainView : View {
        PlainView() : View(nullptr) {}
        void render() override {}
        View* clone(SceneCamera*) const override { return nullptr; }
    } view;
    // The camera's world matrix is a plain translation, so the view matrix has to be its inverse:
    // the camera's own position (1, 2, 3) must land on the origin.
    const Matrix44 world = matrixTranslation(Vector3(1, 2, 3));
    view.setupPerspective(90.0f, 2.0f, 1.0f, 11.0f, world, true);
    EXPECT_FALSE(view.isOrthographic());
    EXPECT_TRUE(view.getSortAlongAxis());
    // The view takes degrees and the builder takes radians, so 90 is converted here before the two
    // are compared.
    EXPECT_EQ(view.getProjectionMatrix(), matrixPerspectiveFov(90.0f * 0.017453292f, 2.0f, 1.0f, 11.0f));
    EXPECT_EQ(transformPoint(Vector3(1, 2, 3), view.getViewMatrix()), Vector3(0, 0, 0));
    EXPECT_EQ(view.getViewProjectionMatrix(), mul(view.getViewMatrix(), view.getProjectionMatrix()));
    // The same view is set up again, so both flags left by the perspective set-up have to be
    // overwritten and not just added to.
    view.setupOrtho(4, 4, 1, 2, world, false);
    EXPECT_TRUE(view.isOrthographic());
    EXPECT_FALSE(view.getSortAlongAxis());
}

// ---------------------------------------------------------------------------
// Recording materials and renderables

std::vector<std::string>& drawLog()
{
    // One log is shared by materials and renderables alike, so the order of calls between
    // different objects can be compared as a single sequence. It outlives each test and therefore
    // has to be cleared before use.
    static std::vector<std::string> log;
    return log;
}

// Writes a line for each call the queue makes, in the order it makes them. The group decides where
// the queue files the material's subsets, and passes may be raised by a test before rendering.
struct RecordingMaterial : Material {
    RecordingMaterial(const char* name, uint32_t group) : Material(Name<Material>(name)), group_(group) {}
    uint32_t getRenderGroup() const override { return group_; }
    uint32_t getNumPasses() const override { return passes; }
    void beginRender(View*) override { drawLog().push_back("begin " + getName().getGroupName()); }
    // Defined below RecordingRenderable, because it casts to that class and reads its label.
    void individualProcess(const RenderContext& context) override;
    void renderPass(uint32_t pass, const RenderContext&) override
    {
        drawLog().push_back("pass " + std::to_string(pass));
    }
    void endRender(View*) override { drawLog().push_back("end " + getName().getGroupName()); }

    uint32_t group_;
    uint32_t passes = 1;
    // A copy of the matrix given to the last draw, so a test can look at it after the frame is
    // over.
    Matrix44 lastWorld{1.0f};
};

// Has one subset for each material passed in, so the subset index is the position in that list.
// The same material may be listed twice and then gives two subsets with an instance each.
class RecordingRenderable : public RenderableComponent {
public:
    RecordingRenderable(std::string label, std::vector<Material*> materials) : label_(std::move(label))
    {
        for (Material* m : materials)
            insts_.emplace_back(m->createInst());
    }
    SceneNodeComponent* clone() const override { return nullptr; }
    const Matrix44* viewSpecificUpdate(View* view) override
    {
        drawLog().push_back("viewUpdate " + label_);
        // The base class still does the work and supplies the matrix returned to the queue; the
        // override only adds the log line.
        return RenderableComponent::viewSpecificUpdate(view);
    }
    // Left empty because the draws are recorded from the material's side, in individualProcess and
    // renderPass.
    void renderSubset(uint32_t) override {}
    uint32_t getNumSubsets() const override { return static_cast<uint32_t>(insts_.size()); }
    // The instance stays owned by insts_. The index is not checked and must be below
    // getNumSubsets().
    MaterialInst* getSubsetMaterial(uint32_t i) const override { return insts_[i].get(); }
    Aabb getWorldAabb() const override { return Aabb(); }
    BoundingSphere getWorldSphere() const override { return {}; }
    const std::string& label() const { return label_; }

private:
    std::string label_;
    std::vector<IntrusivePtr<MaterialInst>> insts_;
};

// Logs "draw label/subset", for example "draw b/1" for the second subset of b. The cast holds
// because addRenderable, which attaches every renderable in these tests, creates only this class.
void RecordingMaterial::individualProcess(const RenderContext& context)
{
    lastWorld = *context.world;
    drawLog().push_back("draw " + static_cast<RecordingRenderable*>(context.renderable)->label() + "/" +
                        std::to_string(context.subset));
}

// Gives each test an orthographic scene with a 1024 x 768 camera and helpers to fill it. The
// helpers return plain pointers for later calls on the objects; the tests do not delete what the
// helpers return.
class QueueTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        drawLog().clear();
        scene_ = new SceneOrtho("queue test", true);
        scene_->adjustCamera(1024.0f, 768.0f);
    }
    void TearDown() override
    {
        // The scene was built on top of what the base fixture set up, so it has to go before the
        // base takes that down.
        delete scene_;
        SceneFixture::TearDown();
    }

    SceneNode* addNode(const char* name, Vector3 position, SceneNode* parent = nullptr)
    {
        // Attaching under the root is the default. The order of attachment matters to the tests:
        // it sets the pre-order in which renderables register, and that order decides batches and
        // ties.
        SceneNode* node = SceneNode::create(scene_, Name<SceneNode>(name));
        node->setPosition(position);
        (parent ? parent : scene_->getRoot())->attachChild(node);
        return node;
    }
    RecordingRenderable* addRenderable(SceneNode* node, const std::string& label,
                                       std::vector<Material*> materials)
    {
        auto* r = new RecordingRenderable(label, std::move(materials));
        node->attachComponent(r);
        return r;
    }
    std::vector<std::string> render()
    {
        // Runs one whole frame on an empty log and returns a copy, so a later frame cannot change
        // a result already taken.
        drawLog().clear();
        scene_->update(0.0);
        scene_->render();
        return drawLog();
    }

    SceneOrtho* scene_ = nullptr;
};

using Log = std::vector<std::string>;

// The view updates of all renderables come first, in tree order, before any material begins. The
// camera looks along +z, so a larger z is farther away and is drawn earlier. Translucent subsets
// get a begin and end each, even when neighbours share the material, since the order by depth must
// not be broken for batching.
TEST_F(QueueTest, OpaqueSubsetsAreBatchedPerMaterialAndTranslucentOnesSortedBackToFront)
{
    IntrusivePtr<RecordingMaterial> opaque(new RecordingMaterial("opaque", 1));
    IntrusivePtr<RecordingMaterial> blend(new RecordingMaterial("blend", 2));
    IntrusivePtr<RecordingMaterial> last(new RecordingMaterial("last", 3));
    addRenderable(addNode("a", {0, 0, 5}), "a", {blend.get()});
    // Its two materials lie in groups 1 and 3, so one renderable is drawn at two separate points
    // of the frame, as b/0 and b/1.
    addRenderable(addNode("b", {0, 0, 0}), "b", {opaque.get(), last.get()});
    SceneNode* c = addNode("c", {0, 0, 10});
    addRenderable(c, "c", {blend.get()});
    addRenderable(addNode("d", {0, 0, 5}), "d", {opaque.get(), blend.get()});
    // A child of c registers after c but before d (pre-order).
    addRenderable(addNode("e", {0, 0, 0}, c), "e", {blend.get()});

    EXPECT_EQ(render(), (Log{"viewUpdate a", "viewUpdate b", "viewUpdate c", "viewUpdate e", "viewUpdate d",
                             // group 1: one begin and end for both subsets
                             "begin opaque", "draw b/0", "pass 0", "draw d/0", "pass 0", "end opaque",
                             // group 2: z 10 (c), then the two at z 5 in pre-order (a, d), then e
                             // at 10 + 0 under c
                             "begin blend", "draw c/0", "pass 0", "end blend",
                             "begin blend", "draw e/0", "pass 0", "end blend",
                             "begin blend", "draw a/0", "pass 0", "end blend",
                             "begin blend", "draw d/1", "pass 0", "end blend",
                             // group 3 last
                             "begin last", "draw b/1", "pass 0", "end last"}));
}

// Equal depths must keep their registration order, so the sort has to be stable. A NaN compares
// false with every number and would upset a plain comparison, so it needs a fixed place, which is
// the end. Forty ties go beyond the short ranges that common std::sort implementations handle by
// insertion, where ties could stay in order by luck.
TEST_F(QueueTest, SortedGroupWithManyTiesAndAPositionThatIsNotANumber)
{
    IntrusivePtr<RecordingMaterial> blend(new RecordingMaterial("blend", 2));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Registered first and expected last, so its place cannot come from the registration order.
    addRenderable(addNode("lost", {0, 0, nan}), "lost", {blend.get()});
    Log expected;
    for (int i = 0; i < 40; ++i) {
        const std::string label = "tie" + std::to_string(i);
        // The nodes differ in x but share z 7. They tie only because the sort uses the depth along
        // the view axis and not the distance to the camera.
        addRenderable(addNode(label.c_str(), {float(i), 0, 7}), label, {blend.get()});
    }
    for (int i = 0; i < 40; ++i)
        expected.push_back("draw tie" + std::to_string(i) + "/0");
    expected.push_back("draw lost/0");
    Log drawn;
    for (const std::string& line : render())
        if (line.rfind("draw ", 0) == 0)
            drawn.push_back(line);
    EXPECT_EQ(drawn, expected);
}

// Disabling a node removes its whole subtree, while setVisible(false) removes just that one
// renderable. What is left out does not get a view update either.
TEST_F(QueueTest, HiddenSubtreesInvisibleRenderablesAndTheCameraAreLeftOut)
{
    IntrusivePtr<RecordingMaterial> m(new RecordingMaterial("m", 1));
    SceneNode* off = addNode("off", {0, 0, 0});
    addRenderable(off, "off", {m.get()});
    addRenderable(addNode("under off", {0, 0, 0}, off), "under off", {m.get()});
    off->setEnabled(false);
    SceneNode* on = addNode("on", {0, 0, 0});
    addRenderable(on, "hidden", {m.get()})->setVisible(false);
    // Sits on the same node as the hidden one, which shows that visibility belongs to the
    // component and not to the node.
    addRenderable(on, "shown", {m.get()});
    // A renderable on the camera node itself is skipped, but the next line's child of the camera
    // is drawn like any other node.
    addRenderable(scene_->getCamera(), "camera's own", {m.get()});
    addRenderable(addNode("under camera", {0, 0, 0}, scene_->getCamera()), "under camera", {m.get()});

    // The camera was attached under the root first.
    EXPECT_EQ(render(), (Log{"viewUpdate under camera", "viewUpdate shown", "begin m", "draw under camera/0",
                             "pass 0", "draw shown/0", "pass 0", "end m"}));
}

TEST_F(QueueTest, UnknownGroupsAndUnusedEntries)
{
    LogCapture capture;
    IntrusivePtr<RecordingMaterial> odd(new RecordingMaterial("odd", 4));
    IntrusivePtr<RecordingMaterial> two(new RecordingMaterial("two", 0));
    // With two passes the subset is still set up once: one "draw" line is followed by pass 0 and
    // pass 1.
    two->passes = 2;
    SceneNode* node = addNode("n", {0, 0, 0});
    // Subsets 0 and 2 use group 4, which the queue does not know, so they are reported and
    // dropped. Only n/1 is left to draw, in the valid group 0.
    addRenderable(node, "n", {odd.get(), two.get(), odd.get()});
    EXPECT_EQ(render(), (Log{"viewUpdate n", "begin two", "draw n/1", "pass 0", "pass 1", "end two"}));
    int noentry = 0;
    for (const auto& line : capture.lines())
        noentry += line.text.find("debug check (noentry)") != std::string::npos;
    EXPECT_EQ(noentry, 2) << "once per subset of group 4";

    // The entry of "two" stays in the map but is neither begun nor ended
    // once nothing uses it; a renderable without subsets still gets its
    // view-specific update.
    node->destroy();
    addRenderable(addNode("empty", {0, 0, 0}), "empty", {});
    EXPECT_EQ(render(), (Log{"viewUpdate empty"}));
    const auto& group0 = scene_->getCamera()->getView()->getRenderQueue().getMaterialGroup(0);
    // The key is checked with ASSERT first because at() throws when it is missing. The test still
    // holds a reference to the material, so the pointer used as key stays valid.
    ASSERT_EQ(group0.count(two.get()), 1u);
    EXPECT_TRUE(group0.at(two.get()).empty());
}

// The move falls between update and render, so the matrix handed to the material cannot be one
// left over from the update. Row 3 of the world matrix holds the translation.
TEST_F(QueueTest, NodeMovedAfterTheUpdateIsDrawnAtItsNewPlace)
{
    IntrusivePtr<RecordingMaterial> m(new RecordingMaterial("m", 1));
    SceneNode* node = addNode("moving", {1, 2, 3});
    addRenderable(node, "moving", {m.get()});
    scene_->update(0.0);
    node->setPosition(40.0f, 50.0f, 6.0f);
    scene_->render();
    EXPECT_FLOAT_EQ(m->lastWorld[3][0], 40.0f);
    EXPECT_FLOAT_EQ(m->lastWorld[3][1], 50.0f);
    EXPECT_FLOAT_EQ(m->lastWorld[3][2], 6.0f);
}

// A source whose weight and handles the test sets.
class TestSource : public SceneSource {
public:
    TestSource(Scene* scene, const char* name, float weight, void* primary, void* secondary)
        : SceneSource(scene, Name<SceneNode>(name)), weight_(weight), primary_(primary), secondary_(secondary)
    {
        setIntensity(Vector3(1.0f, 1.0f, 1.0f));
    }
    // Ignores the box, so the weight depends only on what the test passed in and not on where the
    // renderable is.
    float getInfluence(const Aabb&) override { return weight_; }
    void* getPrimaryHandle() override { return primary_; }
    void* getSecondaryHandle() override { return secondary_; }

private:
    float weight_;
    void* primary_;
    void* secondary_;
};

// The lists are filled during render() and sorted by falling weight: 0.7 comes before 0.2 although
// low was added first. Because weak and low share the handle &a, it is the list size of 2 that
// shows weak was left out.
TEST_F(QueueTest, SourcesAboveTheThresholdAreListedOnTheRenderableByWeight)
{
    IntrusivePtr<RecordingMaterial> m(new RecordingMaterial("m", 1));
    RecordingRenderable* r = addRenderable(addNode("lit", {0, 0, 0}), "lit", {m.get()});
    int a = 0, b = 0, c = 0;
    TestSource weak(scene_, "weak", 0.01f, &a, nullptr);     // 0.01 is not above the threshold
    TestSource low(scene_, "low", 0.2f, &a, nullptr);
    TestSource high(scene_, "high", 0.7f, &b, &c);          // primary wins over secondary
    // Goes to the secondary list because it has no primary handle. It shares &c with high, so a
    // secondary list of size 1 shows that high is not listed there as well.
    TestSource second(scene_, "second", 0.5f, nullptr, &c);
    // Has the largest weight but no handle of either kind, so there is nothing to list.
    TestSource none(scene_, "none", 0.9f, nullptr, nullptr);
    scene_->update(0.0);
    for (SceneSource* s : std::initializer_list<SceneSource*>{&weak, &low, &high, &second, &none})
        scene_->addSource(s);
    scene_->render();
    ASSERT_EQ(r->getPrimarySources().size(), 2u);
    EXPECT_EQ(r->getPrimarySources()[0].handle, &b);
    EXPECT_FLOAT_EQ(r->getPrimarySources()[0].weight, 0.7f);
    EXPECT_EQ(r->getPrimarySources()[1].handle, &a);
    ASSERT_EQ(r->getSecondarySources().size(), 1u);
    EXPECT_EQ(r->getSecondarySources()[0].handle, &c);
    // The next scene update empties the lists.
    scene_->update(0.0);
    EXPECT_TRUE(r->getPrimarySources().empty());
}

// ---------------------------------------------------------------------------
// Cameras and orthographic scenes

TEST_F(QueueTest, FlippedCameraOf1024x768MapsTheScreenRectangle)
{
    // The camera works out its matrices when it renders, so a frame has to run before they are
    // read.
    scene_->render();
    ViewGeneric* view = scene_->getCamera()->getView();
    EXPECT_TRUE(view->isOrthographic());
    EXPECT_TRUE(view->getSortAlongAxis());
    // The flip makes the y scale negative: world y grows downwards, with y 0 at clip 1 and y 768
    // at clip -1.
    EXPECT_NEAR(view->getProjectionMatrix()[1][1], -2.0f / 768.0f, 1e-9f);
    const Vector3 cam = scene_->getCamera()->getWorldPosition();
    EXPECT_EQ(cam, Vector3(512.0f, 384.0f, -499.5f));
    EXPECT_EQ(view->getAxis(), Vector3(0, 0, 1));
    const Matrix44& vp = view->getViewProjectionMatrix();
    struct Case {
        Vector3 world;
        Vector3 clip;
    };
    // Depth is (z - camera z - 1) / 999, for a near distance of 1 and a far distance of 1000.
    // World z 0 lies 499.5 in front of the camera and gives 498.5/999; the camera's own position
    // lies one unit before the near plane and gives -1/999.
    for (const Case& c : {Case{cam, {0, 0, -1.0f / 999.0f}}, Case{{0, 0, 0}, {-1, 1, 498.5f / 999.0f}},
                          Case{{1024, 768, 0}, {1, -1, 498.5f / 999.0f}}, Case{{0, 0, -498.5f}, {-1, 1, 0}},
                          Case{{0, 0, 500.5f}, {-1, 1, 1}}}) {
        const Vector4 p = transform(Vector4(c.world, 1.0f), vp);
        EXPECT_NEAR(p.x, c.clip.x, 1e-5f);
        EXPECT_NEAR(p.y, c.clip.y, 1e-5f);
        EXPECT_NEAR(p.z, c.clip.z, 1e-5f) << c.world.z;
    }
    // z 600 lies beyond the far plane.
    EXPECT_GT(transform(Vector4(0, 0, 600, 1), vp).z, 1.0f);
}

// Mode 1 keeps the width and takes the height as 1024 / 2 = 512. Mode 2 keeps the height and takes
// the width as 768 * 2 = 1536. Mode 0, and the unlisted mode 7, keep both sides and ignore the
// aspect ratio.
TEST_F(QueueTest, FitModesDeriveOneSideFromTheAspectRatio)
{
    struct Case {
        int32_t mode;
        float width, height, aspect;
        float expectWidth, expectHeight;
    };
    for (const Case& c : {Case{1, 1024, 100, 2.0f, 1024, 512}, Case{2, 100, 768, 2.0f, 1536, 768},
                          Case{0, 300, 200, 2.0f, 300, 200}, Case{7, 300, 200, 4.0f, 300, 200}}) {
        SceneCameraOrtho* camera = SceneCameraOrtho::create(scene_, Name<SceneNode>("fit"), c.width, c.height,
                                                            1.0f, 10.0f, c.mode, false);
        scene_->getRoot()->attachChild(camera);
        // The camera has just been attached, so its world transform is brought up to date before
        // the view is set up from it.
        scene_->updateTransforms();
        camera->updateProjection(c.aspect);
        const Matrix44& p = camera->getView()->getProjectionMatrix();
        EXPECT_NEAR(p[0][0], 2.0f / c.expectWidth, 1e-9f) << c.mode;
        // The expected value is positive, so a camera made this way does not flip y.
        EXPECT_NEAR(p[1][1], 2.0f / c.expectHeight, 1e-9f) << c.mode;
        EXPECT_FALSE(camera->getView()->getSortAlongAxis());
        // Removed before the next case creates another camera with the same name.
        delete camera;
    }
}

TEST_F(QueueTest, ClonedCameraKeepsTheSourceMatricesUntilItRenders)
{
    scene_->render();
    SceneCameraOrtho* source = scene_->getCamera();
    auto* copy = static_cast<SceneCameraOrtho*>(source->clone(scene_));
    EXPECT_TRUE(copy->getSortAlongAxis());
    EXPECT_TRUE(copy->getFlipY());
    EXPECT_EQ(copy->getWidth(), 1024.0f);
    // The copy needs a view of its own that points back to the copy. With a shared view, rendering
    // the copy would overwrite the source's matrices.
    EXPECT_NE(copy->getView(), source->getView());
    EXPECT_EQ(copy->getView()->getCamera(), copy);
    EXPECT_EQ(copy->getView()->getProjectionMatrix(), source->getView()->getProjectionMatrix());
    EXPECT_EQ(copy->getView()->getViewMatrix(), source->getView()->getViewMatrix());
    // Changed only after the matrices were compared. The render below then builds the projection
    // from the new width, 2/10 = 0.2, while the source keeps 2/1024.
    copy->setWidth(10.0f);
    copy->setFlipY(false);
    scene_->getRoot()->attachChild(copy);
    copy->render(1.0f);
    EXPECT_NEAR(copy->getView()->getProjectionMatrix()[0][0], 0.2f, 1e-7f);
    EXPECT_NEAR(source->getView()->getProjectionMatrix()[0][0], 2.0f / 1024.0f, 1e-9f);
}

// A window without a system window behind it. The overrides do nothing; the tests need just
// onSize() from the base class.
class SizedWnd : public RenderWnd {
public:
    bool isMinimized() override { return false; }
    bool beforeRenderStages() override { return true; }
    void afterRenderStages() override {}
    void setWindowRenderTarget() override {}
    void setCursorPosition(int32_t, int32_t) override {}
    void showCursor(bool) override {}
    void setClientSize(int32_t, int32_t) override {}
};

TEST_F(QueueTest, Scene2dRefitsItsCameraWhenTheWindowIsResized)
{
    // Declared outside the inner block, because the scene is given the window by reference and the
    // window has to outlive it.
    IntrusivePtr<SizedWnd> window(new SizedWnd);
    window->onSize(1024, 768);
    {
        Scene2d scene(*window, "resizing", true);
        EXPECT_EQ(scene.getCamera()->getPosition(), Vector3(512.0f, 384.0f, -499.5f));
        // The position and size of the camera follow at once, inside onSize(). The projection is
        // checked only after the scene has rendered.
        window->onSize(800, 600);
        EXPECT_EQ(scene.getCamera()->getPosition(), Vector3(400.0f, 300.0f, -499.5f));
        EXPECT_EQ(scene.getCamera()->getWidth(), 800.0f);
        EXPECT_EQ(scene.getCamera()->getHeight(), 600.0f);
        scene.render();
        EXPECT_NEAR(scene.getCamera()->getView()->getProjectionMatrix()[0][0], 2.0f / 800.0f, 1e-9f);
    }
    // The scene left the window when it went.
    window->onSize(640, 480);
    // Built from a fixed size without a window. The camera still sits at the centre, 320/2 and
    // 200/2, at the same z as before.
    Scene2d fixed(320, 200, "fixed", false);
    EXPECT_EQ(fixed.getCamera()->getPosition(), Vector3(160.0f, 100.0f, -499.5f));
    EXPECT_FALSE(fixed.getCamera()->getFlipY());
}

}  // namespace
