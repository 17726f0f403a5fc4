// The particle runtime's pool, the generator switch, and the particle-mesh
// component on scene nodes (without a device).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/material.h"
#include "engine/scene.h"
#include "engine/scene_camera.h"
#include "engine/view.h"
#include "particle/particle_mesh_modifiers.h"
#include "particle/particle_parameter_typed.h"
#include "particle/particle_emitter.h"
#include "particle/particle_function.h"
#include "particle/particle_generator.h"
#include "particle/particle_parameter_spawn_global_position.h"
#include "particle/particle_system_component.h"
#include "test_support/log_capture.h"
#include "test_support/test_render_system.h"

namespace {

// Lists the slot numbers in walk order, newest particle first. The tests use it to see how births
// and removals relink the list.
std::vector<uint32_t> liveSlots(const ParticleEmitter& emitter)
{
    std::vector<uint32_t> slots;
    for (ParticleIterator it(emitter); it; ++it)
        slots.push_back(it.getIndex());
    return slots;
}

// Notes what the emitter tells a channel: the slots of each burst and each new pool size.
struct RecordingParameter : ParticleParameter {
    void initParticles(const ParticleIterator& range) override
    {
        std::vector<uint32_t> slots;
        // Walks a copy, since the range is const. The range covers just the particles of the
        // current burst and leaves out older ones, so an empty burst records an empty list.
        for (ParticleIterator it = range; it; ++it)
            slots.push_back(it.getIndex());
        inits.push_back(slots);
    }
    void resize(uint32_t capacity) override { sizes.push_back(capacity); }
    std::vector<std::vector<uint32_t>> inits;
    std::vector<uint32_t> sizes;
};

TEST(ParticleEmitterTest, BurstsGrowAndEraseRelinksSlots)
{
    ParticleEmitter emitter(100);
    EXPECT_EQ(emitter.getNumParticles(), 0u);
    EXPECT_EQ(emitter.getFirstParticle(), kParticleNone);
    EXPECT_EQ(emitter.getFirstFree(), 0u);
    auto* parameter = new RecordingParameter;
    emitter.addParameter(parameter);
    // A channel learns the pool size when it is added, before any burst, so its storage is ready
    // for the first particle.
    EXPECT_EQ(parameter->sizes, std::vector<uint32_t>{100});

    emitter.burstParticles(3);
    // Slots 0, 1 and 2 are taken in that order and each is linked in at the head, which makes the
    // walk run backwards.
    EXPECT_EQ(liveSlots(emitter), (std::vector<uint32_t>{2, 1, 0}));
    emitter.burstParticles(0);
    ASSERT_EQ(parameter->inits.size(), 2u);
    EXPECT_EQ(parameter->inits[0], (std::vector<uint32_t>{2, 1, 0}));
    EXPECT_TRUE(parameter->inits[1].empty());

    // Erasing the head gives a walk over the whole list; erasing inside keeps
    // the walk going at the successor.
    ParticleIterator it(emitter);
    // The list is 2, 1, 0. Erasing 2 returns an iterator at 1, the increment moves it to 0, and
    // erasing 0 at the end returns an invalid one. Continue with the returned iterator; the old
    // one names a slot that is now free.
    it = emitter.eraseParticle(it);
    EXPECT_EQ(it.getIndex(), 1u);
    ++it;
    it = emitter.eraseParticle(it);
    EXPECT_FALSE(it.isValid());
    EXPECT_EQ(liveSlots(emitter), std::vector<uint32_t>{1});
    emitter.burstParticles(1);
    EXPECT_EQ(liveSlots(emitter), (std::vector<uint32_t>{0, 1})) << "the last freed slot first";

    // 98 more would leave no free slot: the pool grows to 135 first.
    LogCapture capture;
    // 2 live particles and 97 more make 99, which leaves one of the 100 slots free, so the pool
    // keeps its size.
    emitter.burstParticles(97);
    EXPECT_EQ(emitter.getCapacity(), 100u);
    emitter.burstParticles(1);
    EXPECT_EQ(emitter.getCapacity(), 135u);
    EXPECT_EQ(emitter.getNumParticles(), 100u);
    EXPECT_EQ(parameter->sizes.back(), 135u);
    EXPECT_TRUE(capture.contains("ParticleEmitter: expanding emitter. Size = 135 particles", 7));
    // Slot 100 is the first of the added ones. It is taken although one old slot is still free,
    // because new slots go to the front of the free list.
    EXPECT_EQ(emitter.getFirstParticle(), 100u) << "new slots are used first";

    EXPECT_THROW(emitter.addParameter(nullptr), std::invalid_argument);
}

TEST(ParticleEmitterTest, NullFunctionAndOversizedBurstAreRefused)
{
    ParticleEmitter emitter(100);
    // Caught by hand instead of with EXPECT_THROW, because the message is checked as well.
    try {
        emitter.addFunction(nullptr);
        ADD_FAILURE() << "null accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Null pointer in 'push_back()'");
    }
    EXPECT_EQ(emitter.getNumFunctions(), 0u);

    // The grown pool would need more than 32-bit slot numbers.
    LogCapture capture;
    // The count itself fits into 32 bits. The refusal has to come before any channel is resized,
    // and the emitter keeps its 100 slots.
    emitter.burstParticles(4000000000u);
    EXPECT_EQ(emitter.getCapacity(), 100u);
    EXPECT_EQ(emitter.getNumParticles(), 0u);
    EXPECT_TRUE(capture.contains("burst of 4000000000 particles refused", 3));
}

// Records the order in which the emitter deletes what it owns.
std::vector<std::string>* gDeleted = nullptr;
// The emitter deletes these objects itself, so each destructor reports through the global pointer.
// It must be set before the emitter is destroyed.
struct OrderedFunction : ParticleFunction {
    ~OrderedFunction() override { gDeleted->push_back("function"); }
};
struct OrderedParameter : ParticleParameter {
    ~OrderedParameter() override { gDeleted->push_back("parameter"); }
};
struct OrderedModifier : ParticleModifier {
    ~OrderedModifier() override { gDeleted->push_back("modifier"); }
    // Empty because the test never steps the emitter; only the destructor counts.
    void modifyParticlesImpl(ParticleEmitter&, double) override {}
};
struct OrderedGenerator : ParticleGenerator {
    ~OrderedGenerator() override { gDeleted->push_back("generator"); }
    void generateParticlesImpl(ParticleEmitter&, double) override {}
};
struct OrderedTerminator : ParticleTerminator {
    ~OrderedTerminator() override { gDeleted->push_back("terminator"); }
    void terminateParticles(ParticleEmitter&, double) override {}
};

TEST(ParticleEmitterTest, DestructionGoesFromTerminatorToParameters)
{
    // Declared outside the inner braces, so the list is still there when the emitter's destructor
    // fills it.
    std::vector<std::string> deleted;
    gDeleted = &deleted;
    {
        ParticleEmitter emitter(4);
        emitter.addParameter(new OrderedParameter);
        emitter.addFunction(new OrderedFunction);
        emitter.addModifier(new OrderedModifier);
        emitter.setGenerator(new OrderedGenerator);
        emitter.setTerminator(new OrderedTerminator);
    }
    // Terminators, functions and modifiers can hold plain pointers to channels, so the channels go
    // last. Functions are gone before modifiers and the generator, so the destructors of those two
    // must not read a function.
    EXPECT_EQ(deleted, (std::vector<std::string>{"terminator", "function", "modifier", "generator", "parameter"}));
    // The list ends with this test, so the global must not keep pointing at it.
    gDeleted = nullptr;
}

TEST(ParticleEmitterTest, SpawnPositionKeepsEachBurstsNodePosition)
{
    ParticleEmitter emitter(8);
    auto* spawn = new ParticleParameterSpawnGlobalPosition(emitter);
    emitter.addParameter(spawn);
    // The emitter's position has to be set before the burst: the channel takes it at birth and
    // does not follow later moves.
    emitter.setWorldPosition(Vector3(1, 2, 3));
    emitter.burstParticles(2);
    emitter.setWorldPosition(Vector3(-4, 5, 0));
    emitter.burstParticles(1);
    std::vector<Vector3> positions;
    for (ParticleIterator it(emitter); it; ++it)
        positions.push_back(spawn->getValue(it));
    // Newest first: the single particle of the second burst comes before the two of the first,
    // which keep the old position.
    EXPECT_EQ(positions, (std::vector<Vector3>{Vector3(-4, 5, 0), Vector3(1, 2, 3), Vector3(1, 2, 3)}));

    LogCapture capture;
    // The channel can be read but not written from outside: the call reports a check and the
    // stored position stays.
    spawn->setValue(ParticleIterator(emitter), Vector3(9));
    EXPECT_EQ(spawn->getValue(ParticleIterator(emitter)), Vector3(-4, 5, 0));
    EXPECT_TRUE(capture.contains("debug check (noentry) failed", 1));
}

struct SwitchRecorder : ParticleGenerator {
    // Reached only while the generator is switched on, so steps counts the updates that really
    // emitted. Each adds one particle, which makes the particle count easy to predict.
    void generateParticlesImpl(ParticleEmitter& emitter, double) override
    {
        ++steps;
        emitter.burstParticles(1);
    }
    void onEnabledChanged(bool enabled) override { changes.push_back(enabled); }
    int steps = 0;
    std::vector<bool> changes;
};

struct Terminator : ParticleTerminator {
    void terminateParticles(ParticleEmitter& emitter, double) override
    {
        // There is no increment in the loop because eraseParticle already returns the next live
        // particle; stepping on as well would leave every second one alive.
        for (ParticleIterator it(emitter); it;)
            it = emitter.eraseParticle(it);
    }
};

TEST(ParticleEmitterTest, GeneratorSwitchStopsEmissionAndReportsChangesOnly)
{
    ParticleEmitter emitter(4);
    auto* generator = new SwitchRecorder;
    emitter.setGenerator(generator);
    EXPECT_TRUE(generator->isEnabled());
    // It is on already, so this is no change and must not reach onEnabledChanged.
    generator->setEnabled(true);
    EXPECT_TRUE(generator->changes.empty());
    emitter.update(0.1);
    generator->setEnabled(false);
    emitter.update(0.1);
    EXPECT_EQ(generator->steps, 1);
    EXPECT_EQ(emitter.getNumParticles(), 1u) << "live particles stay";
    // The generator is off already, so this call adds nothing. Of the four calls in this test, one
    // true switch off and one switch on are recorded.
    generator->setEnabled(false);
    generator->setEnabled(true);
    EXPECT_EQ(generator->changes, (std::vector<bool>{false, true}));

    // The terminator runs before the generator.
    emitter.setTerminator(new Terminator);
    // The terminator clears the one old particle, then the generator adds a new one. In the
    // reverse order the new one would go too and the count would be 0.
    emitter.update(0.1);
    EXPECT_EQ(emitter.getNumParticles(), 1u);
}

class SceneRenderSystem : public TestRenderSystem {
public:
    // Gives components a mesh without a device, so that vertices and indices can be read back in
    // the tests.
    DynamicMesh* createDynamicMesh(MeshPrimitiveType type) override { return new DynamicMesh(type); }
};

struct PlainMaterial : Material {
    PlainMaterial() : Material(Name<Material>("particle test")) {}
    uint32_t getRenderGroup() const override { return 2; }
    uint32_t getNumPasses() const override { return 1; }
};

// Writes one point per particle.
struct PointModifier : ParticleMesh::Modifier {
    void modifyMesh(const ParticleMesh::ModifyMeshContext& context) override
    {
        // The number of vertices is set first, because the position array has to be large enough
        // before it is written. Point i goes to (i, 1, 2).
        context.vertexData->setNumVertices(context.emitter->getNumParticles());
        for (uint32_t i = 0; i < context.emitter->getNumParticles(); ++i)
            context.vertexData->getPositions()[i] = Vector3(float(i), 1.0f, 2.0f);
        ++calls;
    }
    int calls = 0;
};

class ParticleComponentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed ahead of the components, so that the meshes they ask for come from system_. As
        // a member of the fixture it outlives the scene, which TearDown deletes.
        RenderSystem::setInstance(&system_);
        material_ = new PlainMaterial;
        scene_ = new Scene("particles");
        node_ = SceneNode::create(scene_, Name<SceneNode>("effect"));
        scene_->getRoot()->attachChild(node_);
    }
    // The scene takes its nodes and their components with it. A test that deletes the scene itself
    // must set scene_ to null, which makes this delete do nothing.
    void TearDown() override { delete scene_; }

    // Builds an effect that emits one particle per step and hangs it on the node. The emitter
    // takes the generator and the node takes the component, so the returned pointers are valid
    // only while the scene lives. Pass generator to count steps or watch the switch.
    ParticleMesh::Component* addEffect(SceneNode* node, SwitchRecorder** generator = nullptr)
    {
        auto* emitter = new ParticleEmitter(8);
        auto* g = new SwitchRecorder;
        emitter->setGenerator(g);
        if (generator)
            *generator = g;
        // This local reference ends with the function; the component keeps one of its own, as the
        // material check in the next test shows.
        IntrusivePtr<MaterialInst> inst(material_->createInst());
        auto* component = new ParticleMesh::Component(emitter, inst.get());
        node->attachComponent(component);
        return component;
    }

    SceneRenderSystem system_;
    IntrusivePtr<Material> material_;
    Scene* scene_ = nullptr;
    SceneNode* node_ = nullptr;
};

TEST_F(ParticleComponentTest, UpdateStepsTheEmitterAtTheNodeAfterPendingPresimulation)
{
    SwitchRecorder* generator = nullptr;
    ParticleMesh::Component* effect = addEffect(node_, &generator);
    EXPECT_EQ(effect->getNumSubsets(), 1u);
    EXPECT_EQ(effect->getSubsetMaterial(0)->getMaterial(), material_.get());
    node_->setPosition(3.0f, 4.0f, 5.0f);
    // Requests add up and wait: 0.5 + 0.3 = 0.8 s stay pending, and no step runs until the scene
    // is updated. By then the node's new position has reached the emitter, so the early particles
    // are born there too.
    effect->presimulate(0.5);
    effect->presimulate(0.3);
    scene_->update(0.02);
    // 0.8 s in steps of at most 0.1 (eight, and a tiny ninth from rounding
    // at most), then the frame's own step.
    EXPECT_GE(generator->steps, 9);
    EXPECT_LE(generator->steps, 10);
    // The request is used up by the update, so the next frame does not simulate it again.
    EXPECT_FALSE(effect->getPendingPresimulation());
    EXPECT_EQ(effect->getEmitter()->getWorldPosition(), Vector3(3, 4, 5));

    generator->steps = 0;
    effect->presimulate(0.0);
    scene_->update(0.02);
    EXPECT_EQ(generator->steps, 1) << "a zero pre-simulation runs no step";
}

TEST_F(ParticleComponentTest, AHugeOrNonFinitePresimulationIsBounded)
{
    SwitchRecorder* generator = nullptr;
    ParticleMesh::Component* effect = addEffect(node_, &generator);
    LogCapture capture;
    // None of these leaves anything pending. Infinity would never be used up by steps of 0.1 s,
    // and NaN fails any comparison that a loop could end on.
    for (double seconds : {std::numeric_limits<double>::infinity(), std::nan(""), -5.0})
        effect->presimulate(seconds);
    EXPECT_FALSE(effect->getPendingPresimulation());
    EXPECT_TRUE(capture.contains("ParticleMesh: pre-simulation of inf seconds ignored", 3));
    // The billion seconds are cut to the maximum of 60, and the second request shows that the sum
    // is held to it as well, not just a single call.
    effect->presimulate(1e9);
    effect->presimulate(1.0);
    ASSERT_TRUE(effect->getPendingPresimulation());
    EXPECT_EQ(*effect->getPendingPresimulation(), ParticleMesh::Component::kMaxPresimulation);
    EXPECT_TRUE(capture.contains("cut to 60", 3));
    scene_->update(0.02);
    // 60 s in steps of at most 0.1 make 600; one more may come from rounding and one is the
    // frame's own step.
    EXPECT_LE(generator->steps, 602);
}

TEST_F(ParticleComponentTest, ViewUpdateRebuildsTheMeshAndPicksTheDrawingSpace)
{
    ParticleMesh::Component* effect = addEffect(node_);
    auto* modifier = new PointModifier;
    effect->addModifier(modifier);
    node_->setPosition(10.0f, 0.0f, 0.0f);
    // The update steps the particles but builds no mesh. Bounds come from the mesh of the last
    // drawing, and there has been none yet.
    scene_->update(0.1);
    EXPECT_FALSE(effect->getWorldAabb().isValid()) << "bounds lag one drawing behind";

    // A null view will do here because PointModifier does not read it; modifiers that turn quads
    // to the camera need a real one.
    const Matrix44* world = effect->viewSpecificUpdate(nullptr);
    EXPECT_EQ(modifier->calls, 1);
    EXPECT_EQ(*world, matrixIdentity()) << "world-space particles";
    effect->getEmitter()->setWorldEmitting(false);
    // Compares addresses, not values: in node space the component hands out the node's own matrix,
    // so the result lives only as long as the node.
    EXPECT_EQ(effect->viewSpecificUpdate(nullptr), &node_->getWorldMatrix());
    // A second update is needed to take the bounds from the mesh just built. Its first point has x
    // = 0 in node space, and the node stands at 10.
    scene_->update(0.1);
    ASSERT_TRUE(effect->getWorldAabb().isValid());
    EXPECT_FLOAT_EQ(effect->getWorldAabb().min.x, 10.0f) << "node space moved to the node";

    LogCapture capture;
    // Cloning reports a check and gives a component without an emitter. The caller owns it, since
    // it is attached to no node.
    SceneNodeComponent* copy = effect->clone();
    EXPECT_TRUE(capture.contains("debug check (noentry)", 1));
    EXPECT_EQ(static_cast<ParticleMesh::Component*>(copy)->getEmitter(), nullptr);
    delete copy;
}

TEST_F(ParticleComponentTest, SetGeneratorsEnabledWalksTheSubtree)
{
    // Two effects sit on the node itself, one on its child and one on a sibling. The walk must
    // reach the first three, including the second on the same node, and leave the sibling alone.
    SwitchRecorder *a = nullptr, *b = nullptr, *c = nullptr, *outside = nullptr;
    addEffect(node_, &a);
    addEffect(node_, &b);
    SceneNode* child = SceneNode::create(scene_, Name<SceneNode>("child"));
    node_->attachChild(child);
    addEffect(child, &c);
    SceneNode* other = SceneNode::create(scene_, Name<SceneNode>("other"));
    scene_->getRoot()->attachChild(other);
    addEffect(other, &outside);

    ParticleMesh::setGeneratorsEnabled(node_, false);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(c->isEnabled());
    EXPECT_TRUE(outside->isEnabled());
    ParticleMesh::setGeneratorsEnabled(node_, true);
    // Exactly one entry per call: the child's effect was reached once each time.
    EXPECT_EQ(c->changes, (std::vector<bool>{false, true}));
}

// A camera that serves only as a node with a world matrix; the tests set up the projection on the
// view instead.
struct TestCamera : SceneCamera {
    TestCamera(Scene* scene) : SceneCamera(scene, Name<SceneNode>("camera"), 1.0f, 1000.0f, false) {}
    void updateProjection(float) override {}
    void render(float) override {}
};

// Supplies the functions that a View must have. Nothing is drawn: the tests pass the view to
// viewSpecificUpdate and read the mesh.
struct TestView : View {
    using View::View;
    void render() override {}
    View* clone(SceneCamera*) const override { return nullptr; }
};

// Adds a channel that gives each newborn particle the same value. The emitter owns it; the
// returned pointer lets a test change single particles afterwards with setValue, which has to come
// after the burst because birth writes the fixed value.
template <class T>
ParticleParameterTypedSimple<T>* channel(ParticleEmitter& emitter, const T& value)
{
    auto* parameter =
        new ParticleParameterTypedSimple<T>(IntrusivePtr<Distribution<T>>(new DistributionFixed<T>(value)), false);
    emitter.addParameter(parameter);
    return parameter;
}

// An effect drawn by the five mesh modifiers in the exporter's order, its
// channels given fixed values at birth.
struct DrawnEffect {
    // All pointers are borrowed from the component and its emitter and end with them.
    ParticleMesh::Component* component = nullptr;
    ParticleParameterTypedSimple<Vector3>* position = nullptr;
    ParticleParameterTypedSimple<Quaternion>* rotation = nullptr;
    // Links the modifiers: the quad builder stores here which indices and vertices belong to a
    // particle, and the texture, colour and spin modifiers read it to find them.
    ParticleParameterTypedSimple<ParticleMesh::IndexRange>* range = nullptr;
    ParticleParameterTypedSimple<float>* angle = nullptr;

    // Shows the mesh as the last viewSpecificUpdate left it. Fetch the arrays again after a
    // rebuild, since their number of entries and their storage may change.
    const MeshVertexData& vertices() const { return component->getMeshInst()->getMesh()->getVertexData(); }
    const MeshIndexData& indices() const { return component->getMeshInst()->getMesh()->getIndexData(); }
};

class ParticleMeshTest : public ParticleComponentTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the camera needs the scene that it creates.
        ParticleComponentTest::SetUp();
        camera_ = new TestCamera(scene_);
        scene_->getRoot()->attachChild(camera_);
        view_ = std::make_unique<TestView>(camera_);
    }

    // Creates an emitter without a generator, so particles appear only through burstParticles and
    // the tests know their exact number. Attaches the finished component to the node, which takes
    // it over.
    DrawnEffect addDrawn(SceneNode* node, float size, const Vector3& color, float alpha,
                         ParticleMesh::TextureLayoutPos slice = {}, bool worldEmitting = true)
    {
        auto* emitter = new ParticleEmitter(8);
        emitter->setWorldEmitting(worldEmitting);
        DrawnEffect effect;
        effect.position = channel(*emitter, Vector3(0));
        effect.rotation = channel(*emitter, quaternionIdentity());
        effect.range = channel(*emitter, ParticleMesh::IndexRange());
        effect.angle = channel(*emitter, 0.0f);
        auto* sizes = channel(*emitter, size);
        auto* slices = channel(*emitter, slice);
        auto* colors = channel(*emitter, color);
        auto* alphas = channel(*emitter, alpha);
        IntrusivePtr<MaterialInst> inst(material_->createInst());
        effect.component = new ParticleMesh::Component(emitter, inst.get());
        // The order of the modifiers matters. This one writes the rotations, the quad builder
        // reads them and writes vertices and ranges, and the rest need those ranges. The spin
        // comes last because it turns corners that are already placed.
        effect.component->addModifier(new ParticleMesh::ModifierComputeBillboardRotation(effect.position, effect.rotation));
        effect.component->addModifier(
            new ParticleMesh::ModifierQuadBuilder(effect.position, effect.rotation, sizes, effect.range));
        effect.component->addModifier(new ParticleMesh::ModifierTexChannelQuadMapper(0, 4, 4, effect.range, slices));
        effect.component->addModifier(new ParticleMesh::ModifierColorApplier(effect.range, colors, alphas));
        effect.component->addModifier(
            new ParticleMesh::ModifierRotateAboutLocalZ(effect.range, effect.position, effect.rotation, effect.angle));
        node->attachComponent(effect.component);
        return effect;
    }

    void lookAlongZ(bool orthographic)
    {
        // A step of length 0 brings the world matrices up to date, the camera's included, without
        // ageing anything. The view copies none of this by itself, so call this function after
        // moving nodes.
        scene_->update(0.0);
        if (orthographic)
            view_->setupOrtho(100.0f, 100.0f, 1.0f, 1000.0f, camera_->getWorldMatrix(), false);
        else
            view_->setupPerspective(60.0f, 1.0f, 1.0f, 1000.0f, camera_->getWorldMatrix(), false);
    }

    TestCamera* camera_ = nullptr;
    std::unique_ptr<TestView> view_;
};

void expectNear(const Vector3& a, const Vector3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(ParticleMeshTest, OrthographicQuadsFaceTheCameraUprightWithTheirSliceAndColour)
{
    DrawnEffect effect = addDrawn(node_, 2.0f, Vector3(2.0f, 0.5f, -1.0f), 0.5f, ParticleMesh::TextureLayoutPos{1, 2});
    ParticleEmitter& emitter = *effect.component->getEmitter();
    emitter.burstParticles(2);
    ParticleIterator second(emitter);
    ++second;
    // The second particle in walk order gets a place of its own, so a wrong offset between
    // particles shows. It owns vertices 4 to 7 and indices 6 to 11.
    effect.position->setValue(second, Vector3(10, 20, 30));
    lookAlongZ(true);
    effect.component->viewSpecificUpdate(view_.get());

    for (ParticleIterator it(emitter); it; ++it) {
        const Quaternion q = effect.rotation->getValue(it);
        EXPECT_NEAR(std::fabs(q.w), 1.0f, 1e-5f) << "identity rotation";
    }
    // Particle k = 1 at P = (10, 20, 30), size 2: R = (1, 0, 0), U = (0, 1, 0).
    const Vector3* v = effect.vertices().getPositions();
    ASSERT_EQ(effect.vertices().getNumVertices(), 8u);
    expectNear(v[4], Vector3(9, 19, 30), "P - R - U");
    expectNear(v[5], Vector3(9, 21, 30), "P - R + U");
    expectNear(v[6], Vector3(11, 21, 30), "P + R + U");
    expectNear(v[7], Vector3(11, 19, 30), "P + R - U");
    const uint32_t* i = effect.indices().getIndices();
    ASSERT_EQ(effect.indices().getNumIndices(), 12u);
    // Two triangles share the diagonal from corner 4 to corner 6. The numbers are offset by the 4
    // vertices of the first particle.
    EXPECT_EQ(std::vector<uint32_t>(i + 6, i + 12), (std::vector<uint32_t>{4, 5, 6, 4, 6, 7}));
    // Six indices starting at 6 and four vertices starting at 4.
    EXPECT_EQ(effect.range->getValue(second), (ParticleMesh::IndexRange{6, 6, 4, 4}));

    // Slices 4 x 4, column 1, row 2: bottom-left, top-left, top-right, bottom-right.
    const float* uv = effect.vertices().getTexChannelCoords(0);
    ASSERT_NE(uv, nullptr);
    // Column 1 of 4 spans u from 0.25 to 0.5 and row 2 of 4 spans v from 0.5 to 0.75. v grows
    // downwards, so the bottom corners have 0.75.
    const float expected[8] = {0.25f, 0.75f, 0.25f, 0.5f, 0.5f, 0.5f, 0.5f, 0.75f};
    // The first particle's four corners take 8 floats, two each, so the second starts at 8.
    for (int c = 0; c < 8; ++c)
        EXPECT_FLOAT_EQ(uv[8 + c], expected[c]);

    const uint32_t* colors = effect.vertices().getColors();
    ASSERT_NE(colors, nullptr);
    // From the top byte down these are alpha, red, green and blue. Red 2 is cut to 1 and blue -1
    // to 0; a half becomes 0.5 x 255 = 127.5, truncated to 0x7F.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(colors[k], 0x7FFF7F00u);

    // The component's own alpha scales the particles'.
    effect.component->setAlphaBase(0.5f);
    // The new alpha reaches the vertices only through a rebuild: 0.5 x 0.5 x 255 = 63.75,
    // truncated to 0x3F.
    effect.component->viewSpecificUpdate(view_.get());
    EXPECT_EQ(effect.vertices().getColors()[0] >> 24, 0x3Fu);
}

TEST_F(ParticleMeshTest, PerspectiveQuadsTurnTowardsTheCameraAndSpinAboutTheirAxis)
{
    DrawnEffect effect = addDrawn(node_, 2.0f, Vector3(1), 1.0f);
    ParticleEmitter& emitter = *effect.component->getEmitter();
    emitter.burstParticles(3);
    // The first two lie in front of the camera. The third is straight above it, where the line of
    // sight runs along the up direction and their cross product is zero, so no sideways axis can
    // be taken from it.
    const Vector3 places[3] = {Vector3(30, 0, 100), Vector3(-20, 15, 50), Vector3(0, 50, 0)};
    int n = 0;
    for (ParticleIterator it(emitter); it; ++it)
        effect.position->setValue(it, places[n++]);
    lookAlongZ(false);
    LogCapture capture;
    effect.component->viewSpecificUpdate(view_.get());
    n = 0;
    for (ParticleIterator it(emitter); it; ++it, ++n) {
        const Quaternion q = effect.rotation->getValue(it);
        if (n < 2) {
            // The camera is at the origin, so the normalized position is the direction from the
            // camera to the particle. In perspective each quad turns along its own line of sight
            // instead of sharing one direction.
            expectNear(ParticleMesh::quaternionAxisZ(q), glm::normalize(places[n]), "facing axis");
            EXPECT_NEAR(ParticleMesh::quaternionAxisX(q).y, 0.0f, 1e-5f) << "upright";
        } else {
            // Straight above the camera: the orthographic basis.
            EXPECT_NEAR(std::fabs(q.w), 1.0f, 1e-5f);
        }
    }
    // A division by the zero length of that cross product would put NaN into the corners.
    for (uint32_t k = 0; k < effect.vertices().getNumVertices(); ++k)
        ASSERT_TRUE(std::isfinite(effect.vertices().getPositions()[k].x));

    // A quarter turn about the facing axis.
    lookAlongZ(true);
    // Angles are in degrees. The view is orthographic by now, so the spin starts from upright
    // quads and the corners are easy to predict.
    for (ParticleIterator it(emitter); it; ++it)
        effect.angle->setValue(it, 90.0f);
    effect.component->viewSpecificUpdate(view_.get());
    const Vector3* v = effect.vertices().getPositions();
    // A quarter turn takes (x, y) to (-y, x): the corner at (-1, -1) goes to (1, -1), and the one
    // at (1, 1) goes to (-1, 1).
    expectNear(v[0], places[0] + Vector3(1, -1, 0), "P - R - U turned");
    expectNear(v[2], places[0] + Vector3(-1, 1, 0), "P + R + U turned");
}

TEST_F(ParticleMeshTest, EmptyEffectDrawsNothing)
{
    DrawnEffect effect = addDrawn(node_, 1.0f, Vector3(1), 1.0f);
    // The burst is left out on purpose: the modifiers must cope with a walk that ends at once.
    lookAlongZ(true);
    effect.component->viewSpecificUpdate(view_.get());
    EXPECT_EQ(effect.vertices().getNumVertices(), 0u);
    EXPECT_EQ(effect.indices().getNumIndices(), 0u);
    scene_->update(0.1);
    // An empty mesh must give invalid bounds. A box of size zero at the node would still count as
    // something to draw.
    EXPECT_FALSE(effect.component->getWorldAabb().isValid());
}

TEST_F(ParticleMeshTest, WorldParticlesLeaveATrailNodeParticlesFollowTheNode)
{
    for (bool worldEmitting : {true, false}) {
        SceneNode* node = SceneNode::create(scene_, Name<SceneNode>("mover"));
        scene_->getRoot()->attachChild(node);
        auto* emitter = new ParticleEmitter(8);
        emitter->setWorldEmitting(worldEmitting);
        auto* spawn = new ParticleParameterSpawnGlobalPosition(*emitter);
        emitter->addParameter(spawn);
        auto* rotation = channel(*emitter, quaternionIdentity());
        auto* range = channel(*emitter, ParticleMesh::IndexRange());
        // With size 0 the four corners fall together at the particle's position, so the bounds
        // show the positions exactly.
        auto* size = channel(*emitter, 0.0f);
        IntrusivePtr<MaterialInst> inst(material_->createInst());
        auto* component = new ParticleMesh::Component(emitter, inst.get());
        // Node-space effects place particles at the node's origin.
        const ParticleFunctionOutput<Vector3>* position = spawn;
        auto* origin = channel(*emitter, Vector3(0));
        // Both channels can serve as the position input. In node space the recorded world position
        // would have the node's movement added a second time by its matrix.
        if (!worldEmitting)
            position = origin;
        component->addModifier(new ParticleMesh::ModifierQuadBuilder(position, rotation, size, range));
        node->attachComponent(component);
        node->setPosition(0, 0, 0);
        // Each move is followed by an update that passes the node's position to the emitter.
        // Without it a burst would record the previous place. The particles are born at x = 0 and
        // x = 5, and the node ends at 10.
        scene_->update(0.0);
        emitter->burstParticles(1);
        node->setPosition(5, 0, 0);
        scene_->update(0.0);
        emitter->burstParticles(1);
        node->setPosition(10, 0, 0);
        scene_->update(0.0);
        component->viewSpecificUpdate(view_.get());
        // The bounds are taken from the last drawing, so one more update is needed after it.
        scene_->update(0.0);
        const Aabb box = component->getWorldAabb();
        ASSERT_TRUE(box.isValid());
        if (worldEmitting) {
            // World space gives 0 to 5: the last move to 10 has no effect on particles already
            // born.
            EXPECT_FLOAT_EQ(box.min.x, 0.0f) << "the trail starts where the node was";
            EXPECT_FLOAT_EQ(box.max.x, 5.0f);
        } else {
            // Both particles lie at 0 in node space, and the node's matrix moves them to 10.
            EXPECT_FLOAT_EQ(box.min.x, 10.0f) << "all particles at the node";
            EXPECT_FLOAT_EQ(box.max.x, 10.0f);
        }
    }
}

struct DeleteCounter : DeleteListenableCallback<ParticleMesh::Component> {
    // Keeps the address only. The object is being destroyed, so a listener should not count on its
    // contents after the call.
    void onDelete(ParticleMesh::Component* object) override
    {
        ++calls;
        last = object;
    }
    int calls = 0;
    ParticleMesh::Component* last = nullptr;
};

TEST_F(ParticleMeshTest, DeletingTheComponentTellsEachListenerOnce)
{
    DrawnEffect effect = addDrawn(node_, 1.0f, Vector3(1), 1.0f);
    // The listeners are locals of the test, so they outlive the component that calls them.
    DeleteCounter first, second;
    effect.component->attachDeleteListener(&first);
    effect.component->attachDeleteListener(&second);
    ParticleMesh::Component* address = effect.component;
    // The component is deleted indirectly, through the scene and its node, and must still tell its
    // listeners.
    delete scene_;
    scene_ = nullptr;
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    // The saved address is only compared, never followed, since the object is gone.
    EXPECT_EQ(first.last, address);
}

}  // namespace
