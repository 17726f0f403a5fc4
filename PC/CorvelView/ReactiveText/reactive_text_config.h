#pragma once
// The variants of the reactive texts, read from "GUI/ReactiveText/config.xml"
// and read again in place when the file changes, so texts on screen take a
// changed look from the next frame.  Variants that disappear from the file
// stay, so the queued texts' references stay valid.
//
// Main thread only (the reload is dispatched on the main thread).

#include <memory>
#include <string>
#include <vector>

#include "CorvelView/ReactiveText/reactive_text_variant.h"
#include "engine/resource_update_listener.h"

class TiXmlElement;

namespace ReactiveText {

class TConfig : public ResourceUpdateCallback {
public:
    static constexpr const char* kFileName = "GUI/ReactiveText/config.xml";

    // Reads the file and registers for its changes with the running listener
    // (when there is one).
    TConfig();
    // Deletes the variants; the callback leaves the listener.
    ~TConfig() override;
    TConfig(const TConfig&) = delete;
    TConfig& operator=(const TConfig&) = delete;

    // Reads the file: a variant of a known name is read into in place, a new
    // one is appended.  A failure is logged and stops the reading; variants
    // read before it keep their new values, the rest their old ones.
    void load();
    // Logs the change at level 4 and reads the file again.
    void resourceChanged(const std::string& path) override;
    // The first variant of exactly that name, or null.
    TVariant* FindVariant(const char* name) const;

    const std::vector<std::unique_ptr<TVariant>>& getVariants() const { return variants_; }

private:
    // The element's fields into the variant, in file order; throws the
    // readers' exceptions on a missing or bad field.
    static void readVariant(const TiXmlElement& element, TVariant& variant);

    std::vector<std::unique_ptr<TVariant>> variants_;
};

}  // namespace ReactiveText
