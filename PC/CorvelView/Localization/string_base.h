#pragma once
// The localized texts of the game: every text the player reads comes from
// "strings.xml" by its key.  Each element below the file's root defines the
// key made of the element names from the root's child down to it, joined
// with "/"; the first element of a key wins.  A changed file is read again
// while the game runs (cyclic texts then start from their first text again).
//
// One instance, made by initialize and deleted by shutdown.  Main thread
// only (the hot reload is dispatched on the main thread).

#include <map>
#include <memory>
#include <string>

#include "CorvelView/Localization/string_provider.h"
#include "engine/resource_update_listener.h"
#include "name/name.h"

class TiXmlElement;

class StringBase : public ResourceUpdateCallback {
public:
    // The strings file, from the resource root.
    static constexpr const char* kFileName = "strings.xml";

    // Creates the instance, which reads the file and registers it for hot
    // reload with the running listener (when there is one).
    static void initialize();
    // Deletes the instance.
    static void shutdown();
    static StringBase* instance();
    // The instance, or null when none exists (no debug check).
    static StringBase* existing() { return self_; }

    ~StringBase() override;

    // The text of the key; a key without text is logged and gives "".  The
    // reference stays valid until the next reload.
    const std::string& getString(const Name<StringBase>& key);
    // Whether the key has a text.
    bool hasString(const Name<StringBase>& key) const { return strings_.count(key) != 0; }

    // The file changed: read it again.
    void resourceChanged(const std::string& path) override;
    // Empties the table and reads the file into it (failures logged; the
    // table then stays empty).
    void parse();

private:
    StringBase();
    StringBase(const StringBase&) = delete;
    StringBase& operator=(const StringBase&) = delete;

    // The element's own text and those of the elements below it.
    void addElement(const TiXmlElement& element, const std::string& key);

    static StringBase* self_;

    std::map<Name<StringBase>, std::shared_ptr<StringProvider>> strings_;
};
