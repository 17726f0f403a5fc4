/*
 * Path handling as pure text: nothing here looks at a disk. Paths are cut into elements by
 * splitPath, worked on as lists and put back together by join, so backslashes and repeated
 * separators come out as single forward slashes. Two special elements carry what the separators
 * meant: a leading "/" is the root, and a final "." records a trailing separator.
 */
#include "boost_ext/boost_ext.h"

#include "logger/logger.h"

namespace BoostExt {

namespace {

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool isDriveLetter(const std::string& e)
{
    return e.size() == 2 && e[1] == ':' &&
           ((e[0] >= 'a' && e[0] <= 'z') || (e[0] >= 'A' && e[0] <= 'Z'));
}

// The root element brings its own slash, so no second one follows it: "/", "a", "b" gives "/a/b".
std::string join(const std::vector<std::string>& elements)
{
    std::string out;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i] == "/") {
            out += '/';
            continue;
        }
        if (!out.empty() && out.back() != '/')
            out += '/';
        out += elements[i];
    }
    return out;
}

}  // namespace

std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> elements;
    size_t i = 0;
    if (!path.empty() && isSeparator(path[0])) {
        elements.push_back("/");
        while (i < path.size() && isSeparator(path[i]))
            ++i;
    }
    while (i < path.size()) {
        size_t end = i;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        elements.push_back(path.substr(i, end - i));
        while (end < path.size() && isSeparator(path[end]))
            ++end;
        // A trailing separator becomes a last element, so "a/b/" splits into "a", "b", "." and
        // stays distinct from "a/b".
        if (end == path.size() && isSeparator(path.back()) && !elements.empty() &&
            elements.back() != "/")
            elements.push_back(".");
        i = end;
    }
    return elements;
}

std::string normalize(const std::string& path)
{
    if (path.empty())
        return path;
    const std::vector<std::string> elements = splitPath(path);
    std::vector<std::string> kept;
    // Cannot wrap below zero, since a path that is not empty yields at least one element.
    const size_t last = elements.size() - 1;
    for (size_t i = 0; i < elements.size(); ++i) {
        const std::string& e = elements[i];
        if (e == "." && i != 0 && i != last)
            continue;
        // A ".." removes the element kept before it, so "a/b/../c" becomes "a/c". It stays when
        // nothing before it can be removed, as in "../x", "/.." or "C:/..".
        if (e == ".." && !kept.empty()) {
            const std::string& leaf = kept.back();
            if (leaf != "." && leaf != ".." && leaf != "/" && !isDriveLetter(leaf)) {
                kept.pop_back();
                // Keeps a leading "." ahead of the final one: "a/../" gives "./.", while "a/.."
                // gives ".".
                if (kept.empty() && i + 1 == last && elements[last] == ".")
                    kept.push_back(".");
                continue;
            }
        }
        kept.push_back(e);
    }
    if (kept.empty())
        kept.push_back(".");
    return join(kept);
}

// A path with a leading separator is returned unchanged, not normalized. Others start from the
// referencing file's folder: "a/b.txt" with "../c" gives "c".
std::string resolvePath(const std::string& referencingFile, const char* path)
{
    DEBUG_CHECK(path);
    if (!path)
        return std::string();
    if (isSeparator(path[0]))
        return path;

    std::vector<std::string> elements = splitPath(referencingFile);
    if (!elements.empty())
        elements.pop_back();  // the referencing file itself
    for (const std::string& e : splitPath(path))
        elements.push_back(e);
    return normalize(join(elements));
}

// Each parent element past the common start turns into "..": from "/a/b" to "/a/c/d" gives
// "../c/d". Equal paths give an empty string.
std::string relativeTo(const std::string& parentFolder, const std::string& target)
{
    struct Elements {
        std::vector<std::string> items;
        bool has_root_directory() const { return !items.empty() && items[0] == "/"; }
    };
    const Elements parentFullDirPath{splitPath(parentFolder)};
    const Elements relativeFullPath{splitPath(target)};
    DEBUG_CHECK(parentFullDirPath.has_root_directory());
    DEBUG_CHECK(relativeFullPath.has_root_directory());
    const std::vector<std::string>& parent = parentFullDirPath.items;
    const std::vector<std::string>& full = relativeFullPath.items;

    size_t common = 0;
    while (common < parent.size() && common < full.size() && parent[common] == full[common])
        ++common;
    std::vector<std::string> out;
    for (size_t i = common; i < parent.size(); ++i)
        out.push_back("..");
    for (size_t i = common; i < full.size(); ++i)
        out.push_back(full[i]);
    return join(out);
}

// Compares whole elements, so "/ab" does not start with "/a"; an empty prefix matches every path.
bool startsWith(const std::string& path, const std::string& prefix)
{
    const std::vector<std::string> p = splitPath(path);
    const std::vector<std::string> q = splitPath(prefix);
    if (q.size() > p.size())
        return false;
    for (size_t i = 0; i < q.size(); ++i)
        if (p[i] != q[i])
            return false;
    return true;
}

}  // namespace BoostExt
