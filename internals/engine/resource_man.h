#pragma once
// One manager per kind of content: ResourceMan<T, Man>.
//
// Man derives from ResourceMan<T, Man>, registers its loaders (one per file
// extension) in its constructor and usually sets a default resource.  Every
// loaded resource is kept under its normalised name ("Textures\Hud\Bottle.PNG"
// and "/textures/hud/bottle" are one resource), is registered with the
// resource update listener, and is reloaded in place when its file changes:
// the new content is handed to the object users already hold (through T's
// assign() when it has one, else its copy assignment).
//
// A manager may remember the names that failed to load (rememberFailedLoads):
// such a name then gets the default resource without a new attempt or a new
// message until its file changes (its paths are watched), it is unloaded, or
// unloadUnused() runs.  Otherwise every request for it tries the loaders again.
//
// A manager whose content cannot be used at all (the sound manager without a
// sound device) may answer every name with its default resource
// (answerWithDefaultOnly): no loader is tried and nothing is logged, its
// owner having said why once.

#include <physfs.h>

#include <boost/lexical_cast.hpp>
#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "boost_ext/boost_ext.h"
#include "engine/resource_update_listener.h"
#include "intrusive_ptr/intrusive_ptr.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace resource_man_detail {

// Hands the content of `source` to `target`, keeping `target`'s identity.
template <class T>
auto assignContent(T& target, const T& source, int) -> decltype(target.assign(source), void())
{
    target.assign(source);
}

template <class T>
void assignContent(T& target, const T& source, long)
{
    target = source;
}

// A readable form of a type's name.
inline std::string typeName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    return name;
}

// The resource name: leading dots skipped, backslashes turned to slashes,
// the extension of the last element removed, the path normalised, a leading
// slash, ASCII letters in lower case.
inline std::string normalizeResourceName(const char* filename)
{
    std::string name(filename ? filename : "");
    size_t first = 0;
    while (first < name.size() && name[first] == '.')
        ++first;
    name.erase(0, first);
    for (char& c : name)
        if (c == '\\')
            c = '/';
    const size_t lastSlash = name.rfind('/');
    const size_t lastDot = name.rfind('.');
    if (lastDot != std::string::npos && (lastSlash == std::string::npos || lastDot > lastSlash))
        name.erase(lastDot);
    name = BoostExt::normalize(name);
    if (name.empty() || name[0] != '/')
        name.insert(name.begin(), '/');
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

}  // namespace resource_man_detail

template <class T, class Man>
class ResourceMan : public ResourceUpdateCallback {
public:
    typedef T* (*LoadMemFunc)(const char* name, const uint8_t* data, uint32_t size);
    typedef T* (*LoadFileFunc)(const char* name, const char* path);

    struct Loader {
        std::string extension_;  // without the dot, lower case
        LoadMemFunc loadMemFunc_ = nullptr;
        LoadFileFunc loadFileFunc_ = nullptr;
    };

    typedef std::map<std::string, IntrusivePtr<T>> ResourceMap;

    static void initialize()
    {
        DEBUG_CHECK(!resourceMan_);
        if (resourceMan_)
            return;
        resourceMan_ = new Man();
    }

    static void shutdown()
    {
        DEBUG_CHECK(resourceMan_);
        if (resourceMan_) {
            Man* man = resourceMan_;
            resourceMan_ = nullptr;
            delete man;
        }
    }

    static Man* instance()
    {
        DEBUG_CHECK(resourceMan_);
        return resourceMan_;
    }

    static std::string normalizeResourceName(const char* filename)
    {
        DEBUG_CHECK(filename);
        return resource_man_detail::normalizeResourceName(filename);
    }

    ~ResourceMan() override
    {
        failedNames_.clear();
        defaultResource_.reset();
        loaders_.clear();
        resources_.clear();
    }

    void registerLoader(const char* extension, LoadMemFunc loadMemFunc, LoadFileFunc loadFileFunc)
    {
        Loader loader;
        loader.extension_ = extension ? extension : "";
        loader.loadMemFunc_ = loadMemFunc;
        loader.loadFileFunc_ = loadFileFunc;
        loaders_.push_back(loader);
    }

    // The resource of that name, loaded if needed; the default resource when
    // nothing loads.  The caller takes its own reference if it keeps it.
    T* loadResource(const char* filename)
    {
        DEBUG_CHECK(filename);
        if (defaultOnly_)
            return knownFailure();
        const std::string name = normalizeResourceName(filename ? filename : "");
        if (failedNames_.count(name))
            return knownFailure();
        return orDefault(findOrLoadNormalized(name), filename ? filename : "");
    }

    // loadResource() for a name that is normalised already: it is used as it
    // is, so a dot in its last element is not taken for an extension again.
    T* loadNormalizedResource(const std::string& name)
    {
        if (defaultOnly_ || failedNames_.count(name))
            return knownFailure();
        return orDefault(findOrLoadNormalized(name), name.c_str());
    }

    T* findOrLoadResource(const char* filename) { return findOrLoadNormalized(normalizeResourceName(filename)); }

    T* findOrLoadNormalized(const std::string& name)
    {
        auto it = resources_.find(name);
        if (it != resources_.end())
            return it->second.get();
        if (failedNames_.count(name))
            return nullptr;
        T* resource = loadResourceUncoditional(name.c_str(), true);
        if (!resource) {
            if (rememberFailures_)
                rememberFailure(name);
            return nullptr;
        }
        setResource(name, resource);
        return resource;
    }

    // Whether the name failed to load and is remembered so (see above).
    bool isKnownFailure(const char* filename) const
    {
        return failedNames_.count(normalizeResourceName(filename)) != 0;
    }

    T* findResource(const std::string& normalizedName) const
    {
        auto it = resources_.find(normalizedName);
        return it != resources_.end() ? it->second.get() : nullptr;
    }

    bool hasResource(const char* filename) const
    {
        return resources_.count(normalizeResourceName(filename)) != 0;
    }

    // Runs the loaders, in registration order, for the name; the first that
    // gives an object wins.  The result is a new object that nobody
    // references yet, or null.  With `watch` the file that loaded is
    // registered with the resource update listener.
    // `threw`, when given, tells whether a loader left with an exception (the
    // load failed all the same).
    T* loadResourceUncoditional(const char* name, bool watch, bool* threw = nullptr)
    {
        const std::string cls = className();
        if (threw)
            *threw = false;
        for (const Loader& loader : loaders_) {
            const std::string path = loaderPath(name, loader);
            T* resource = nullptr;
            if (loader.loadFileFunc_)
                resource = guardedLoad(cls, path, threw, [&] { return loader.loadFileFunc_(name, path.c_str()); });
            if (!resource && loader.loadMemFunc_)
                resource = loadFromMemory(cls, loader, name, path, threw);
            if (!resource)
                continue;

            LOG_MESSAGE(6, "%s: resource \"%s\" successfully loaded", cls.c_str(), path.c_str());
            if (watch) {
                if (ResourceUpdateListener* listener = ResourceUpdateListener::instance())
                    listener->registerCallback(path, this, false, false);
            }
            return resource;
        }
        return nullptr;
    }

    void setResource(const std::string& name, T* resource)
    {
        DEBUG_CHECK(resources_.find(name) == resources_.end());
        failedNames_.erase(name);
        resources_[name] = resource;
    }

    // Loads the resource again and hands the new content to the held object.
    void reloadResource(const std::string& name)
    {
        // The fresh object lives as long as something refers to it; a loader
        // that registers it elsewhere must take a reference there.
        bool threw = false;
        IntrusivePtr<T> fresh(loadResourceUncoditional(name.c_str(), false, &threw));
        T* held = findResource(name);
        if (!fresh && threw && held) {
            // A file caught half-written or with a hard fault: the held object
            // keeps its content until the file changes again.
            LOG_MESSAGE(2, "%s: resource \"%s\" reload failed; it keeps its content", className().c_str(),
                        name.c_str());
            return;
        }
        if (!fresh) {
            LOG_MESSAGE(2, "%s: resource \"%s\" reload failed. Replacing with default", className().c_str(),
                        name.c_str());
            DEBUG_CHECK(defaultResource_);
            // The held object takes a copy of the default's content.  A name
            // no longer held gets nothing: storing the shared default under
            // it would let a later reload overwrite the default itself.
            if (held && defaultResource_ && held != defaultResource_.get())
                resource_man_detail::assignContent(*held, *defaultResource_, 0);
            return;
        }
        if (held)
            resource_man_detail::assignContent(*held, *fresh, 0);
        else
            setResource(name, fresh.get());
    }

    // The listener's notice: the path's parent folder joined with the stem of
    // its last element names the resource.
    void resourceChanged(const std::string& path) override
    {
        std::string name = path;
        const size_t lastSlash = name.rfind('/');
        const size_t lastDot = name.rfind('.');
        if (lastDot != std::string::npos && (lastSlash == std::string::npos || lastDot > lastSlash))
            name.erase(lastDot);
        reloadResource(name);
    }

    void unloadResource(const char* filename)
    {
        const std::string name = normalizeResourceName(filename);
        failedNames_.erase(name);
        auto it = resources_.find(name);
        const std::string cls = className();
        if (it == resources_.end()) {
            LOG_MESSAGE(2, "%s: unloadResource(): resource \"%s\" not found!", cls.c_str(), name.c_str());
            return;
        }
        onResourceUnload(name);
        it = resources_.find(name);
        if (it == resources_.end())
            return;
        if (it->second->getRefCount() > 1)
            LOG_MESSAGE(4, "%s: unloadResource(): resource \"%s\" is still in use!", cls.c_str(), name.c_str());
        resources_.erase(it);
        onResourceRemoved(name);
        LOG_MESSAGE(6, "%s: unloaded resource \"%s\"", cls.c_str(), name.c_str());
    }

    // Removes every resource that only the manager still references, and
    // forgets the names that failed to load.
    void unloadUnused()
    {
        failedNames_.clear();
        const std::string cls = className();
        for (auto it = resources_.begin(); it != resources_.end();) {
            if (it->second->getRefCount() < 2) {
                const std::string name = it->first;
                onResourceRemoved(name);
                LOG_MESSAGE(6, "%s: unloadUnused(): resource %s unloaded", cls.c_str(), name.c_str());
                it = resources_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void dump() const
    {
        LOG_MESSAGE(6, "Dump for %s:", className().c_str());
        for (const auto& [name, resource] : resources_)
            LOG_MESSAGE(6, "  [%d] %s", static_cast<int>(resource->getRefCount()), name.c_str());
    }

    T* getDefaultResource() const { return defaultResource_.get(); }
    void setDefaultResource(T* resource) { defaultResource_ = resource; }
    // With `on`, loadResource() gives the default resource for every name at
    // once, quietly (see above); findOrLoadResource() is not affected.
    void answerWithDefaultOnly(bool on) { defaultOnly_ = on; }

    const ResourceMap& getResources() const { return resources_; }

    // The manager's class name as it appears in messages.
    static const std::string& className()
    {
        static const std::string name = resource_man_detail::typeName(typeid(Man));
        return name;
    }

protected:
    ResourceMan() = default;
    ResourceMan(const ResourceMan&) = delete;
    ResourceMan& operator=(const ResourceMan&) = delete;

    // Called by unloadResource() with the normalised name just before the
    // entry goes.
    virtual void onResourceUnload(const std::string& name) {}
    // Called after unloadResource() and unloadUnused() removed an entry.
    virtual void onResourceRemoved(const std::string& name) {}

    // Whether names that fail to load are remembered (see above); off unless
    // the manager turns it on.
    void rememberFailedLoads(bool remember) { rememberFailures_ = remember; }

    static Man* resourceMan_;

    ResourceMap resources_;
    std::vector<Loader> loaders_;
    IntrusivePtr<T> defaultResource_;

private:
    static constexpr size_t kMaxRememberedFailures = 1024;

    std::set<std::string> failedNames_;
    bool rememberFailures_ = false;
    bool defaultOnly_ = false;

    // The file a loader reads for the name: the name, a dot and the loader's
    // extension, lower case.
    static std::string loaderPath(const char* name, const Loader& loader)
    {
        std::string path = std::string(name) + "." + loader.extension_;
        for (char& c : path)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return path;
    }

    // A failed name is not tried again until one of its files changes: every
    // path a loader would read is watched, including those that do not exist
    // yet, so a file mended, or made, by live editing loads on its own.
    void rememberFailure(const std::string& name)
    {
        // Content names a handful of files; a flood of distinct names (a
        // damaged file naming thousands) is not remembered past the bound, so
        // neither the set nor the watched paths grow without end.
        if (failedNames_.size() >= kMaxRememberedFailures)
            return;
        failedNames_.insert(name);
        if (ResourceUpdateListener* listener = ResourceUpdateListener::existing())
            for (const Loader& loader : loaders_)
                listener->registerCallback(loaderPath(name.c_str(), loader), this, false, false);
    }

    // The answer to a name known to fail: reported when it failed, so quietly.
    T* knownFailure() const
    {
        DEBUG_CHECK(defaultResource_);
        return defaultResource_.get();
    }

    T* orDefault(T* resource, const char* filename)
    {
        if (resource)
            return resource;
        LOG_MESSAGE(2, "%s: resource \"%s\" load failed. Replacing with default", className().c_str(), filename);
        DEBUG_CHECK(defaultResource_);
        return defaultResource_.get();
    }

    // Loading never throws: whatever a loader throws ends the load of that
    // file as a failure, reported with the caught type, not the program.
    template <class Function>
    static T* guardedLoad(const std::string& cls, const std::string& path, bool* threw, Function&& load)
    {
        std::string type;
        std::string what;
        try {
            return load();
        } catch (const boost::bad_lexical_cast&) {
            LOG_MESSAGE(2, "%s: resource \"%s\" holds a value that does not convert", cls.c_str(), path.c_str());
            if (threw)
                *threw = true;
            return nullptr;
        } catch (const TiXmlExt::Exception& e) {
            type = resource_man_detail::typeName(typeid(e));
        } catch (const std::exception& e) {
            type = resource_man_detail::typeName(typeid(e));
            what = e.what();
        } catch (...) {
            type = "unknown exception";
        }
        LOG_MESSAGE(2, "%s: resource \"%s\" failed to load (%s caught%s%s)", cls.c_str(), path.c_str(),
                    type.c_str(), what.empty() ? "" : ": ", what.c_str());
        if (threw)
            *threw = true;
        return nullptr;
    }

    T* loadFromMemory(const std::string& cls, const Loader& loader, const char* name, const std::string& path,
                      bool* threw)
    {
        // Closed on every way out, including a loader that throws.
        std::unique_ptr<PHYSFS_File, int (*)(PHYSFS_File*)> handle(PhysFsExt::openRead(path.c_str()),
                                                                  PHYSFS_close);
        PHYSFS_File* file = handle.get();
        if (!file)
            return nullptr;
        LOG_MESSAGE(6, "%s: loading resource \"%s\"", cls.c_str(), path.c_str());
        const long long length = static_cast<long long>(PHYSFS_fileLength(file));
        T* resource = nullptr;
        if (length < 0 || length > static_cast<long long>(UINT32_MAX)) {
            LOG_MESSAGE(2, "%s: file read error! bytesRead == %lld of %lld", cls.c_str(), 0LL, length);
        } else {
            std::unique_ptr<uint8_t[]> buffer(new uint8_t[static_cast<size_t>(length) + 1]);
            const long long bytesRead =
                length ? static_cast<long long>(PHYSFS_readBytes(file, buffer.get(), static_cast<PHYSFS_uint64>(length)))
                       : 0;
            if (bytesRead == length) {
                resource = guardedLoad(cls, path, threw, [&] {
                    return loader.loadMemFunc_(name, buffer.get(), static_cast<uint32_t>(length));
                });
                if (!resource)
                    LOG_MESSAGE(2, "%s: loadMemFunc_ failed!", cls.c_str());
            } else {
                LOG_MESSAGE(2, "%s: file read error! bytesRead == %lld of %lld", cls.c_str(), bytesRead, length);
            }
        }
        return resource;
    }
};

template <class T, class Man>
Man* ResourceMan<T, Man>::resourceMan_ = nullptr;
