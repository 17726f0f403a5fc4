#pragma once
// The blocks of particle layouts: every block can save and load its own
// elements of the layout file ("position" here; more in each class) and
// belongs to one of six kinds, each of which exports a different runtime
// object through the exporter.
//
// Main thread only.

#include <tinyxml.h>

#include <string>

#include "blox/blox.h"

class ParticlesLayoutExporter;
class ParticleFunction;
class ParticleGenerator;
class ParticleModifier;
class ParticleParameter;
class ParticleTerminator;

class BlockEditable : public Blox::Block {
public:
    // Writes "position" (whole pixels, clamped to the integer range).
    virtual void save(TiXmlElement* element) const;
    // Reads "position".
    virtual void load(const TiXmlElement* element);
};

// The display name is the parameter's name for parameter blocks, else the
// factory name.
class BlockKind : public BlockEditable {
public:
    explicit BlockKind(std::wstring displayName) : displayName_(std::move(displayName)) {}
    const std::wstring& getDisplayName() const { return displayName_; }
    void setDisplayName(const std::wstring& name) { displayName_ = name; }

private:
    std::wstring displayName_;
};

class BlockParameter : public BlockKind {
public:
    explicit BlockParameter(const std::wstring& name) : BlockKind(name) { setSize(100, 40); }
    virtual ParticleParameter* exportBlock(ParticlesLayoutExporter& exporter) = 0;
};

class BlockModifier : public BlockKind {
public:
    using BlockKind::BlockKind;
    virtual ParticleModifier* exportBlock(ParticlesLayoutExporter& exporter) = 0;
};

class BlockFunction : public BlockKind {
public:
    explicit BlockFunction(const std::wstring& name) : BlockKind(name) { setSize(100, 25); }
    virtual ParticleFunction* exportBlock(ParticlesLayoutExporter& exporter) = 0;
};

class BlockGenerator : public BlockKind {
public:
    explicit BlockGenerator(const std::wstring& name) : BlockKind(name) { setSize(170, 50); }
    virtual ParticleGenerator* exportBlock(ParticlesLayoutExporter& exporter) = 0;
};

class BlockTerminator : public BlockKind {
public:
    explicit BlockTerminator(const std::wstring& name) : BlockKind(name) { setSize(170, 50); }
    virtual ParticleTerminator* exportBlock(ParticlesLayoutExporter& exporter) = 0;
};

class BlockConstructor : public BlockKind {
public:
    explicit BlockConstructor(const std::wstring& name) : BlockKind(name) { setSize(170, 50); }
    // Builds nothing; the render exporter reads the block's settings.
    virtual void exportBlock(ParticlesLayoutExporter& exporter) = 0;
};

// 8-bit text of a wide string: the low byte of every unit.
std::string narrowText(const std::wstring& text);
