// Materials through the material manager's loader: the input is the file
// /fuzz/m.mat.  Whatever the reader throws ends in the manager as a failed
// load.
#include <cstddef>
#include <cstdint>

#include "engine/material.h"
#include "engine/material_xml.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport& support = FuzzSupport::instance(false);
    static MaterialMan* man = [] {
        MaterialMan::initialize();
        MaterialMan::instance()->registerLoader("mat", MaterialXml::create, nullptr);
        return MaterialMan::instance();
    }();
    support.write("fuzz/m.mat", data, size);
    IntrusivePtr<Material> material(man->loadResourceUncoditional("/fuzz/m", false));
    return 0;
}
