/*
 * Resolves a path by walking the mounted folders from the root and comparing names with their
 * ASCII case folded. find() splits the path, takes the lock and drops the cache if the mounts have
 * changed; findFrom() then descends one element per call and backs out of branches that lead
 * nowhere. Each folder's names come from listing(), which compares a stamp of the disk state with
 * the cached one and calls readListing() when they differ. The private methods that touch the
 * cache rely on find() holding the lock.
 */
#include "physfs_ext/path_case_lookup.h"

#include <physfs.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace {

// A folder's modification time has the resolution of the file system's clock
// (a second on some): a listing read this soon after it may miss a name added
// within the same tick.
constexpr time_t kRacySeconds = 2;

// Bytes outside A-Z are left alone, so multi-byte UTF-8 characters pass through intact and must
// match exactly.
std::string foldCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The elements of a PhysicsFS path; false for "." or "..", which PhysicsFS
// refuses as well.
bool splitPath(const char* path, std::vector<std::string>& elements)
{
    std::string element;
    for (const char* c = path;; ++c) {
        // The terminating zero is handled like a slash, which flushes the last element. Empty
        // elements are dropped: "/data//Maps/" gives "data" and "Maps", and an empty path gives
        // none.
        if (*c == '/' || !*c) {
            if (element == "." || element == "..")
                return false;
            if (!element.empty())
                elements.push_back(element);
            element.clear();
            if (!*c)
                return true;
        } else {
            element.push_back(*c);
        }
    }
}

struct ListDeleter {
    void operator()(char** list) const { PHYSFS_freeList(list); }
};

}  // namespace

PathCaseLookup& PathCaseLookup::instance()
{
    static PathCaseLookup lookup;
    return lookup;
}

// `found` is written only on success. A path with no elements, such as "/", succeeds with an empty
// string, the root.
bool PathCaseLookup::find(const char* path, std::string& found)
{
    std::vector<std::string> elements;
    if (!path || !PHYSFS_isInit() || !splitPath(path, elements))
        return false;

    std::lock_guard<std::mutex> lock(mutex_);
    checkSearchPath();
    return findFrom(std::string(), elements, 0, found);
}

// Depth-first search. With folders "Maps" and "maps", a request for "maps/a.txt" looks in "maps"
// first and goes on to "Maps" if no match for the file is there.
bool PathCaseLookup::findFrom(const std::string& folder, const std::vector<std::string>& elements, size_t index,
                              std::string& found)
{
    if (index == elements.size()) {
        found = folder;
        return true;
    }
    bool fresh = false;
    const Listing* entries = &listing(folder, fresh);
    std::vector<std::string> names = matches(*entries, elements[index]);
    // Only a miss is doubted: a cached listing read too soon after a change is read once more
    // before the name is given up. A listing read just now is not repeated.
    if (names.empty() && entries->racy && !fresh) {
        time_t newest = 0;
        std::string stamp = diskStamp(folder, newest);
        names = matches(readListing(folder, std::move(stamp), newest), elements[index]);
    }
    // A folder spelled as asked may lack what its case twin holds.
    for (const std::string& name : names)
        if (findFrom(folder.empty() ? name : folder + "/" + name, elements, index + 1, found))
            return true;
    return false;
}

void PathCaseLookup::checkSearchPath()
{
    std::unique_ptr<char*, ListDeleter> list(PHYSFS_getSearchPath());
    std::string searchPath;
    for (char** entry = list.get(); entry && *entry; ++entry) {
        const char* mounted = PHYSFS_getMountPoint(*entry);
        searchPath += std::string(*entry) + '\n' + (mounted ? mounted : "/") + '\n';
    }
    // The string holds each entry with its mount point, in search order, so adding, removing,
    // reordering or remounting an entry makes it differ and empties the cache.
    if (searchPath == searchPath_)
        return;
    searchPath_ = searchPath;
    listings_.clear();
    nativeMounts_.clear();
    for (char** entry = list.get(); entry && *entry; ++entry) {
        struct stat info;
        if (::stat(*entry, &info) != 0 || !S_ISDIR(info.st_mode))
            continue;
        const char* mounted = PHYSFS_getMountPoint(*entry);
        // Brought to the form diskStamp() compares as a prefix: "/mods" becomes "mods/", and "/"
        // becomes empty, which matches every folder.
        std::string mountPoint = mounted ? mounted : "";
        while (!mountPoint.empty() && mountPoint[0] == '/')
            mountPoint.erase(0, 1);
        if (!mountPoint.empty() && mountPoint.back() != '/')
            mountPoint.push_back('/');
        nativeMounts_.push_back(NativeMount{*entry, mountPoint});
    }
}

// Each native mount adds one field, even when it does not hold the folder, so a folder that
// appears or vanishes in a mount changes the stamp too. `newest` stays 0 when no native folder is
// behind the listing.
std::string PathCaseLookup::diskStamp(const std::string& folder, time_t& newest) const
{
    std::string stamp;
    newest = 0;
    const std::string withSlash = folder.empty() ? folder : folder + "/";
    for (const NativeMount& mount : nativeMounts_) {
        // Only folders at or under the mount point come from this mount.
        if (withSlash.compare(0, mount.mountPoint.size(), mount.mountPoint) != 0) {
            stamp += "-;";
            continue;
        }
        // With a mount point "mods/", the folder "mods/maps" maps to "maps/" inside the native
        // folder. The slash at the end of both strings keeps "modsextra" from matching.
        const std::string real = mount.folder + "/" + withSlash.substr(mount.mountPoint.size());
        struct stat info;
        if (::stat(real.c_str(), &info) != 0) {
            stamp += "none;";
            continue;
        }
        stamp += std::to_string(info.st_ino) + ':' + std::to_string(info.st_mtim.tv_sec) + '.' +
                 std::to_string(info.st_mtim.tv_nsec) + ';';
        if (info.st_mtim.tv_sec > newest)
            newest = info.st_mtim.tv_sec;
    }
    return stamp;
}

const PathCaseLookup::Listing& PathCaseLookup::listing(const std::string& folder, bool& fresh)
{
    time_t newest = 0;
    // Taken before the names are read: a change that slips in between leaves the older stamp in
    // the cache, and the next call reads the folder again.
    std::string stamp = diskStamp(folder, newest);
    auto it = listings_.find(folder);
    if (it != listings_.end() && it->second.stamp == stamp) {
        fresh = false;
        return it->second;
    }
    fresh = true;
    return readListing(folder, std::move(stamp), newest);
}

const PathCaseLookup::Listing& PathCaseLookup::readListing(const std::string& folder, std::string stamp,
                                                           time_t newest)
{
    Listing& entry = listings_[folder];
    entry.names.clear();
    entry.stamp = std::move(stamp);
    // With a newest change at second 100, a reading at 101 is racy and one at 102 is not. Without
    // a native folder, `newest` is 0 and the listing is never racy.
    entry.racy = newest && std::time(nullptr) < newest + kRacySeconds;
    std::unique_ptr<char*, ListDeleter> list(PHYSFS_enumerateFiles(folder.c_str()));
    for (char** name = list.get(); name && *name; ++name)
        entry.names[foldCase(*name)].push_back(*name);
    for (auto& [folded, names] : entry.names)
        std::sort(names.begin(), names.end());
    return entry;
}

// Returns a copy, so the caller's names survive a later re-read of the listing. For "maps", the
// stored order MAPS, Maps, maps becomes maps, MAPS, Maps: the rotation moves the exact name to the
// front and keeps the others in order.
std::vector<std::string> PathCaseLookup::matches(const Listing& listing, const std::string& element)
{
    auto it = listing.names.find(foldCase(element));
    if (it == listing.names.end())
        return {};
    std::vector<std::string> names = it->second;
    auto exact = std::find(names.begin(), names.end(), element);
    if (exact != names.end())
        std::rotate(names.begin(), exact, exact + 1);
    return names;
}
