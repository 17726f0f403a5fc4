/*
 * Exercises the ResourceMan template with a toy resource and two loaders, one that parses file
 * contents from memory and one that is given a path. Files are written into a PhysFS sandbox,
 * loaded by name and then changed, broken or unloaded to see what the manager hands out. Static
 * counters on the resource show how often a loader ran and how many objects are alive, and the
 * captured log shows which path was taken. The update listener has to be started before the
 * manager and shut down after it.
 */
#include "engine/resource_man.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

// A toy resource: an XML file <toy text="..." n="..."/>.
class Toy : public virtual IntrusivePtrBase {
public:
    explicit Toy(std::string text = "", int n = 0) : text_(std::move(text)), n_(n) { ++alive; }
    // The copy counts as a further living object. Without this constructor the implicit copy would
    // skip the increment while the destructor still decremented, and the count would drift.
    Toy(const Toy& other) : IntrusivePtrBase(other), text_(other.text_), n_(other.n_) { ++alive; }
    // Copies the content only. The reference-counted base is left alone, so an object that others
    // hold can take new content without its count changing.
    Toy& operator=(const Toy& other)
    {
        text_ = other.text_;
        n_ = other.n_;
        return *this;
    }
    ~Toy() override { --alive; }

    std::string text_;
    int n_;
    static int alive;
    static int memLoads;
    static int fileLoads;
};
int Toy::alive = 0;
int Toy::memLoads = 0;
int Toy::fileLoads = 0;

Toy* loadToyXml(const char* name, const uint8_t* data, uint32_t size)
{
    // Counted before anything can fail, so the number tells how often the loader was tried, not
    // how often it succeeded.
    ++Toy::memLoads;
    TiXmlDocument doc;
    // The data comes with a size and no promise of a terminating zero, while Parse() wants a C
    // string; the std::string copy supplies the terminator.
    doc.Parse(std::string(reinterpret_cast<const char*>(data), size).c_str());
    // A way for a file to make the loader throw, as opposed to returning null. The manager treats
    // the two differently when it reloads.
    if (doc.FirstChildElement("boom"))
        throw std::runtime_error("boom");
    const TiXmlElement* e = doc.FirstChildElement("toy");
    if (!e) {
        LOG_MESSAGE(3, "loadToyXml: \"%s\" is no toy", name);
        return nullptr;
    }
    // A held pointer until the reading is done: a bad value throws.
    std::unique_ptr<Toy> toy(new Toy(TiXmlExt::readAttr<std::string>(e, "text", ""),
                                     TiXmlExt::readAttr<int>(e, "n", 0)));
    // The caller takes over the object.
    return toy.release();
}

// A file loader that only takes files whose path it can see.
Toy* loadAltFile(const char* name, const char* path)
{
    // Also counted for files that do not exist, which is what lets a test see that a missing name
    // is tried again.
    ++Toy::fileLoads;
    if (!PHYSFS_exists(path))
        return nullptr;
    // The name arrives normalised and without extension, so "only" gives the text "alt:/only".
    return new Toy(std::string("alt:") + name);
}

class ToyMan : public ResourceMan<Toy, ToyMan> {
public:
    ToyMan()
    {
        // The order of registration is the order of the attempts: ".toy" comes before ".alt". Each
        // loader fills one of the two slots and leaves the other null.
        registerLoader("toy", loadToyXml, nullptr);
        registerLoader("alt", nullptr, loadAltFile);
        setDefaultResource(new Toy("default"));
    }
    std::vector<std::string> unloaded_;

protected:
    // Keeps the names in order of removal, so that tests can check what was unloaded and when.
    void onResourceRemoved(const std::string& name) override { unloaded_.push_back(name); }
};

class ResourceManTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        // The counters are static and would carry over from the previous test. The count of living
        // objects is not reset, because it must already be back at zero.
        Toy::memLoads = Toy::fileLoads = 0;
        ResourceUpdateListener::initialize();
        ToyMan::initialize();
        man_ = ToyMan::instance();
    }
    void TearDown() override
    {
        ToyMan::shutdown();
        ResourceUpdateListener::shutdown();
        // The tests hold their pointers in local variables, which are gone by now. Anything still
        // alive after the manager's shutdown has leaked.
        EXPECT_EQ(Toy::alive, 0);
    }
    PhysFsSandbox fs_;
    ToyMan* man_ = nullptr;
};

TEST(ResourceManNames, NormalizeResourceName)
{
    // Names get a leading slash, lower case and forward slashes, and lose their last extension. In
    // "a/b/../../c.x.y" the two steps up cancel a and b, and only ".y" is cut, which gives "/c.x".
    // A step up from the root stays at the root, and a dot in a directory name is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"Textures\\Hud\\Bottle.PNG", "/textures/hud/bottle"},
        {"./gui/a.b/panel.png", "/gui/a.b/panel"},
        {"../x/y/../z", "/x/z"},
        {"", "/"},
        {".", "/"},
        {"/TEXTURES/A", "/textures/a"},
        {"engine/materials/default", "/engine/materials/default"},
        {"a/b/../../c.x.y", "/c.x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToyMan::normalizeResourceName(c.first), c.second) << c.first;
}

TEST_F(ResourceManTest, EverySpellingLoadsOneObjectOnce)
{
    fs_.write("textures/a.toy", "<toy text=\"A\" n=\"1\"/>");
    LogCapture log;
    // The extension given by the caller is cut off, so ".PNG" does not keep "textures/a.toy" from
    // being found.
    Toy* first = man_->loadResource("Textures\\A.PNG");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text_, "A");
    for (const char* name : {"textures/a", "./textures/a.jpg", "/TEXTURES/A"})
        EXPECT_EQ(man_->loadResource(name), first) << name;
    EXPECT_EQ(Toy::memLoads, 1);
    EXPECT_TRUE(man_->hasResource("TEXTURES/a.toy"));
    EXPECT_EQ(man_->findResource("/textures/a"), first);
    EXPECT_EQ(man_->findResource("textures/a"), nullptr);  // not normalised
    EXPECT_TRUE(log.contains("loading resource \"/textures/a.toy\"", 6));
    EXPECT_TRUE(log.contains("ToyMan: resource \"/textures/a.toy\" successfully loaded", 6));
}

TEST_F(ResourceManTest, FirstRegisteredExtensionThatLoadsWins)
{
    fs_.write("both.toy", "<toy text=\"xml\"/>");
    fs_.write("both.alt", "");
    fs_.write("only.alt", "");
    fs_.write("broken.toy", "<nothing/>");
    fs_.write("broken.alt", "");
    EXPECT_EQ(man_->loadResource("both")->text_, "xml");
    EXPECT_EQ(man_->loadResource("only")->text_, "alt:/only");
    LogCapture log;
    // A memory loader that fails hands over to the next extension.
    EXPECT_EQ(man_->loadResource("broken")->text_, "alt:/broken");
    EXPECT_TRUE(log.contains("ToyMan: loadMemFunc_ failed!", 2));
}

TEST_F(ResourceManTest, MissingNameGivesDefaultAndIsTriedAgain)
{
    LogCapture log;
    Toy* d = man_->loadResource("Missing/Thing");
    EXPECT_EQ(d, man_->getDefaultResource());
    EXPECT_TRUE(log.contains("ToyMan: resource \"Missing/Thing\" load failed. Replacing with default", 2));
    EXPECT_FALSE(man_->hasResource("missing/thing"));
    // Unlike loadResource(), this call answers null for a failure and does not substitute the
    // default.
    EXPECT_EQ(man_->findOrLoadResource("missing/thing"), nullptr);
    const int fileLoads = Toy::fileLoads;
    log.clear();
    EXPECT_EQ(man_->loadResource("Missing/Thing"), d);
    // One more try of the file loader: the failure was not remembered, so a file that turns up
    // later can still be loaded.
    EXPECT_EQ(Toy::fileLoads, fileLoads + 1);
    EXPECT_TRUE(log.contains("load failed. Replacing with default", 2));
}

TEST_F(ResourceManTest, ValueThatDoesNotConvertIsAFailedLoad)
{
    fs_.write("bad.toy", "<toy text=\"x\" n=\"many\"/>");
    LogCapture log;
    Toy* t = nullptr;
    EXPECT_NO_THROW(t = man_->loadResource("bad"));
    EXPECT_EQ(t, man_->getDefaultResource());
    // Two messages are expected: the attribute reader names the attribute and its value, then the
    // manager names the file that failed.
    EXPECT_TRUE(log.contains("<><toy>: attribute \"n\" has the unreadable value \"many\"", 3));
    EXPECT_TRUE(log.contains("ToyMan: resource \"/bad.toy\" holds a value that does not convert", 2));
}

TEST_F(ResourceManTest, AnyLoaderExceptionIsAFailedLoadAndAReloadKeepsTheContent)
{
    fs_.write("x.toy", "<boom/>");
    LogCapture log;
    Toy* t = nullptr;
    EXPECT_NO_THROW(t = man_->loadResource("x"));
    EXPECT_EQ(t, man_->getDefaultResource());
    EXPECT_TRUE(log.contains("ToyMan: resource \"/x.toy\" failed to load (std::runtime_error caught: boom)", 2));

    fs_.write("x.toy", "<toy text=\"one\"/>");
    IntrusivePtr<Toy> held = man_->loadResource("x");
    ASSERT_EQ(held->text_, "one");
    fs_.write("x.toy", "<boom/>");
    log.clear();
    EXPECT_NO_THROW(man_->resourceChanged("/x.toy"));
    // A loader that throws during a reload leaves the held object as it was. A loader that returns
    // null has another effect, shown in the next test.
    EXPECT_EQ(held->text_, "one");
    EXPECT_TRUE(log.contains("ToyMan: resource \"/x\" reload failed; it keeps its content", 2));
}

TEST_F(ResourceManTest, ReloadChangesTheHeldObjectInPlace)
{
    fs_.write("r.toy", "<toy text=\"one\"/>");
    IntrusivePtr<Toy> held = man_->loadResource("r");
    ASSERT_EQ(held->text_, "one");
    // Taken with the default and the held object alive; a reload may create a temporary object but
    // must not leave it behind.
    const int alive = Toy::alive;

    fs_.write("r.toy", "<toy text=\"two\"/>");
    man_->resourceChanged("/r.toy");
    EXPECT_EQ(held->text_, "two");
    EXPECT_EQ(man_->loadResource("r"), held.get());
    EXPECT_EQ(Toy::alive, alive);  // the freshly loaded object did not stay behind

    // A reload that fails turns the held object into a copy of the default.
    fs_.write("r.toy", "<broken");
    LogCapture log;
    man_->reloadResource("/r");
    EXPECT_EQ(held->text_, "default");
    // A copy and not the default itself. If the default were shared, the next good reload would
    // write "three" into it and change it for every other failed name.
    EXPECT_NE(held.get(), man_->getDefaultResource());
    EXPECT_TRUE(log.contains("ToyMan: resource \"/r\" reload failed. Replacing with default", 2));

    fs_.write("r.toy", "<toy text=\"three\"/>");
    man_->reloadResource("/r");
    EXPECT_EQ(held->text_, "three");
    EXPECT_EQ(man_->getDefaultResource()->text_, "default");
    EXPECT_EQ(Toy::alive, alive);
}

TEST_F(ResourceManTest, FailedReloadOfAnUnheldNameNeverSharesTheDefault)
{
    fs_.write("gone.toy", "<broken");
    // Nothing is stored under this name yet, so there is no object to turn into a copy. Storing
    // the default here would let the reload below overwrite it with "back".
    man_->reloadResource("/gone");
    EXPECT_FALSE(man_->hasResource("gone"));

    // A later good reload stores a fresh object and leaves the default alone.
    fs_.write("gone.toy", "<toy text=\"back\"/>");
    man_->reloadResource("/gone");
    ASSERT_NE(man_->findResource("/gone"), nullptr);
    EXPECT_EQ(man_->findResource("/gone")->text_, "back");
    EXPECT_EQ(man_->getDefaultResource()->text_, "default");
}

TEST_F(ResourceManTest, UnloadUnusedUnloadAndDump)
{
    fs_.write("kept.toy", "<toy/>");
    fs_.write("loose.toy", "<toy/>");
    IntrusivePtr<Toy> kept = man_->loadResource("kept");
    man_->loadResource("loose");
    LogCapture log;
    // Only "loose" goes, since no pointer outside the manager holds it.
    man_->unloadUnused();
    EXPECT_TRUE(man_->hasResource("kept"));
    EXPECT_FALSE(man_->hasResource("loose"));
    EXPECT_TRUE(log.contains("ToyMan: unloadUnused(): resource /loose unloaded", 6));
    man_->dump();
    EXPECT_TRUE(log.contains("Dump for (anonymous namespace)::ToyMan:", 6));
    // The 2 matches the two holders, the manager and the local pointer.
    EXPECT_TRUE(log.contains("  [2] /kept", 6));

    // A resource in use is reported but removed all the same. The local pointer keeps the old
    // object alive, so loading the name again must give a second object at another address.
    man_->unloadResource("Kept");
    EXPECT_TRUE(log.contains("ToyMan: unloadResource(): resource \"/kept\" is still in use!", 4));
    EXPECT_TRUE(log.contains("ToyMan: unloaded resource \"/kept\"", 6));
    EXPECT_FALSE(man_->hasResource("kept"));
    Toy* second = man_->loadResource("kept");
    EXPECT_NE(second, kept.get());
    EXPECT_EQ(man_->unloaded_, (std::vector<std::string>{"/loose", "/kept"}));

    man_->unloadResource("nothing");
    EXPECT_TRUE(log.contains("ToyMan: unloadResource(): resource \"/nothing\" not found!", 2));
}

TEST_F(ResourceManTest, InstanceAfterShutdownReportsAndGivesNull)
{
    ToyMan::shutdown();
    LogCapture log;
    EXPECT_EQ(ToyMan::instance(), nullptr);
    EXPECT_TRUE(log.contains("debug check (resourceMan_) failed", 1));
    // Starts a manager again, because TearDown() shuts one down.
    ToyMan::initialize();
}

}  // namespace
