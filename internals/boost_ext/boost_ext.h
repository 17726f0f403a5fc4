#pragma once
// Path arithmetic on resource paths.  Elements are separated by '/' or '\';
// results are joined with '/'.

#include <string>
#include <vector>

namespace BoostExt {

// The path of a file referenced from inside another file: a path that begins
// with '/' or '\' is a resource path and is returned unchanged; any other is
// taken relative to the folder of `referencingFile` and normalised.
std::string resolvePath(const std::string& referencingFile, const char* path);

// `target` written relative to `parentFolder`; both must begin with a root
// directory.
std::string relativeTo(const std::string& parentFolder, const std::string& target);

// Whether every element of `prefix` equals the element at the same position of
// `path` (case-sensitive; a path is a prefix of itself).
bool startsWith(const std::string& path, const std::string& prefix);

// Lexical normalisation: a "." element is dropped unless it is the first or the
// last one; an element followed by ".." goes together with it unless it is
// ".", "..", the root or a drive letter with a colon.  An empty path stays
// empty; a path that normalises to nothing becomes ".".
std::string normalize(const std::string& path);

// The elements of a path; a leading separator gives the element "/", a
// trailing one the element ".", repeated separators count once.
std::vector<std::string> splitPath(const std::string& path);

}  // namespace BoostExt
