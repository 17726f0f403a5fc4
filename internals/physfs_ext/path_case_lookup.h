#pragma once
// Finds the file or folder of the mounted resources whose path differs from a
// given one only in the case of its ASCII letters.
//
// PhysicsFS matches names exactly, while the game asks for every resource in
// lower case; content whose real names hold capitals is found here, one path
// element at a time, in the folder listings of the mounted resources.
// Listings are cached.  A cached listing is taken again when the search path
// changes or when one of the folders behind it on disk changes (another
// modification time or inode); a listing read shortly after its folder
// changed is not trusted to tell that a name is missing, since a folder's time
// stamp is coarse.  Archives cannot change while they are mounted.
//
// Thread rule: any thread; one lock guards the cache.

#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class PathCaseLookup {
public:
    // The lookup of the process.
    static PathCaseLookup& instance();

    // The path (without a leading "/") whose elements match those of `path`
    // apart from the case of ASCII letters.  In each folder the name spelled
    // exactly as asked is tried first, then the others that match in byte
    // order; the first that leads to the whole path wins.  False when no such
    // path exists, or the path holds "." or "..".
    bool find(const char* path, std::string& found);

private:
    // One native folder of the search path and where it is mounted (without
    // a leading "/", with a trailing "/" unless it is the root).
    struct NativeMount {
        std::string folder;
        std::string mountPoint;
    };
    struct Listing {
        // ASCII-lower-cased name -> the real names, in byte order.
        std::map<std::string, std::vector<std::string>> names;
        // The state on disk of the folders behind the listing.
        std::string stamp;
        // Read too soon after a folder changed to rule a name out.
        bool racy = false;
    };

    PathCaseLookup() = default;

    // Forgets the cache when the search path is not the one it was made for.
    void checkSearchPath();
    // The modification times and inodes of the native folders behind
    // `folder`; `newest` receives the latest modification time among them.
    std::string diskStamp(const std::string& folder, time_t& newest) const;
    // The cached listing of `folder`, read again when out of date; `fresh`
    // tells whether it was read just now.
    const Listing& listing(const std::string& folder, bool& fresh);
    const Listing& readListing(const std::string& folder, std::string stamp, time_t newest);
    // The rest of `elements` from `index` on, found under `folder`.
    bool findFrom(const std::string& folder, const std::vector<std::string>& elements, size_t index,
                  std::string& found);
    // The real names in `listing` that match the element, the exact one first.
    static std::vector<std::string> matches(const Listing& listing, const std::string& element);

    std::mutex mutex_;
    std::string searchPath_;
    std::vector<NativeMount> nativeMounts_;
    std::map<std::string, Listing> listings_;
};
