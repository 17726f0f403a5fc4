#pragma once
// The text of a file of the source tree (CORVEL_SOURCE_DIR, else the current
// folder), such as a content file a test copies into its sandbox; empty when
// it cannot be read.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

inline std::string sourceFile(const std::string& path)
{
    const char* root = std::getenv("CORVEL_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/" + path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
