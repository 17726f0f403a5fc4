#pragma once
// Interned names: a (group, instance) pair of integers standing for a text.
//
// Each kind T has its own registry of groups; a group is found by the engine's
// CRC-32 of its text (two texts with the same CRC-32 share a group, which is
// not detected).  Group indices follow the order in which texts are first used
// in the process and are never stored.  Instance -1 means "any instance" and
// compares equal to every name of its group.
//
// Not locked: names are made and compared on the main thread.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "logger/logger.h"

// The engine's CRC-32: the CRC-32 of zlib and ZIP with its four bytes reversed.
// An empty input gives 0; "abc" gives 0xC2412435.
uint32_t crc32(const void* bytes, uint32_t length);
uint32_t crc32OfString(const char* text);
uint32_t crc32OfStdString(const std::string& text);

struct NameGroup {
    std::string name;
    uint32_t hash;
    int32_t index;
    int32_t counter;  // last instance handed out by createUniqueName
};

template <class T>
class Name {
public:
    Name() = default;
    Name(int32_t group, int32_t instance) : group_(group), instance_(instance) {}
    Name(const char* text) : group_(getGroup(text).index) {}
    Name(const std::string& text) : group_(getGroup(text.c_str()).index) {}

    // The group of the text, created on its first use.
    static NameGroup& getGroup(const char* text)
    {
        if (!text)
            text = "";
        const uint32_t hash = crc32OfString(text);
        auto& byHash = groupIndexByHash();
        auto& all = groups();
        auto found = byHash.find(hash);
        if (found != byHash.end())
            return *all[static_cast<size_t>(found->second)];
        const auto index = static_cast<int32_t>(all.size());
        all.push_back(std::unique_ptr<NameGroup>(new NameGroup{text, hash, index, -1}));
        byHash.emplace(hash, index);
        return *all.back();
    }

    static NameGroup& getGroup(const std::string& text) { return getGroup(text.c_str()); }

    static Name createUniqueName(const char* text) { return Name(getGroup(text).index, -1).createUniqueName(); }
    static Name createUniqueName(const std::string& text) { return createUniqueName(text.c_str()); }

    // A new instance of this name's group: 0, 1, 2... in turn.
    Name createUniqueName() const
    {
        DEBUG_CHECK(isValid());
        NameGroup* group = findGroup();
        if (!group)
            return Name();
        return Name(group_, ++group->counter);
    }

    bool isValid() const { return group_ >= 0; }
    int32_t getGroupIndex() const { return group_; }
    int32_t getInstance() const { return instance_; }

    const std::string& getGroupName() const
    {
        DEBUG_CHECK(isValid());
        static const std::string none;
        const NameGroup* group = findGroup();
        return group ? group->name : none;
    }

    // The group text followed by "_*" for any instance, else by "_" and the
    // instance in at least two digits.
    std::string getFullName() const
    {
        DEBUG_CHECK(isValid());
        const char* groupName = getGroupName().c_str();
        char buf[512];
        DEBUG_CHECK(strlen(groupName) < sizeof(buf) - 10);
        char suffix[16];
        if (instance_ < 0)
            std::snprintf(suffix, sizeof(suffix), "_*");
        else
            std::snprintf(suffix, sizeof(suffix), "_%02i", static_cast<int>(instance_));
        if (strlen(groupName) < sizeof(buf) - 10) {
            std::snprintf(buf, sizeof(buf), "%s%s", groupName, suffix);
            return buf;
        }
        // Too long for the buffer: built without it, never cut.
        return std::string(groupName) + suffix;
    }

    bool operator==(const Name& name) const
    {
        DEBUG_CHECK(isValid() && name.isValid());
        if (group_ != name.group_)
            return false;
        return instance_ < 0 || name.instance_ < 0 || instance_ == name.instance_;
    }
    bool operator!=(const Name& name) const { return !(*this == name); }

    bool operator<(const Name& name) const
    {
        DEBUG_CHECK(isValid() && name.isValid());
        if (group_ != name.group_)
            return group_ < name.group_;
        return instance_ < name.instance_;
    }

    // The registry of this kind; each is made on first use.
    static std::map<uint32_t, int32_t>& groupIndexByHash()
    {
        static std::map<uint32_t, int32_t> map;
        return map;
    }
    static std::vector<std::unique_ptr<NameGroup>>& groups()
    {
        static std::vector<std::unique_ptr<NameGroup>> list;
        return list;
    }

private:
    // The group record; null for a name that has none (reported by callers).
    NameGroup* findGroup() const
    {
        auto& all = groups();
        if (group_ < 0 || static_cast<size_t>(group_) >= all.size())
            return nullptr;
        return all[static_cast<size_t>(group_)].get();
    }

    int32_t group_ = -1;
    int32_t instance_ = -1;
};
