#pragma once
// Block factories by kind: a layout file names each block's class by its
// factory's name, looked up only among the factories of the element's kind.
// Registries fill on their first use, all 23 factories at once in catalogue
// order (explicitly, because static initialisers of a static library's
// unreferenced objects never run).
//
// Main thread only.

#include <string>
#include <typeinfo>
#include <vector>

#include "logger/logger.h"
#include "particles_layout/block_editable.h"

template <class Kind>
class BlockFactory {
public:
    virtual std::wstring getName() const = 0;
    // A new block with its class's defaults; the caller owns it.
    virtual Kind* createBlock() const = 0;
    // Whether the block's dynamic type is exactly the factory's class.
    virtual bool isFactoryOf(const Kind* block) const = 0;

protected:
    ~BlockFactory() = default;
};

// Registers every factory of every kind, once.
void registerBlockFactories();

template <class Factory>
class BlockFactoryRegistrar {
public:
    static BlockFactoryRegistrar& instance()
    {
        static BlockFactoryRegistrar registrar;
        registerBlockFactories();
        return registrar;
    }

    void registerFactory(Factory* factory) { factories_.push_back(factory); }
    const std::vector<Factory*>& getFactories() const { return factories_; }

    // Null (logged) when no factory has the name.
    template <class Name>
    Factory* getFactoryByName(const Name& name) const
    {
        for (Factory* factory : factories_)
            if (factory->getName() == name)
                return factory;
        DEBUG_NOENTRY;
        return nullptr;
    }
    // Null (logged) when no factory makes blocks of the block's class.
    template <class Kind>
    Factory* getFactoryByBlock(const Kind* block) const
    {
        for (Factory* factory : factories_)
            if (factory->isFactoryOf(block))
                return factory;
        DEBUG_NOENTRY;
        return nullptr;
    }

private:
    BlockFactoryRegistrar() = default;
    std::vector<Factory*> factories_;
};

template <class Kind, class Block>
class BlockFactoryTyped : public BlockFactory<Kind> {
public:
    explicit BlockFactoryTyped(const wchar_t* name) : name_(name)
    {
        BlockFactoryRegistrar<BlockFactory<Kind>>::instance().registerFactory(this);
    }
    std::wstring getName() const override { return name_; }
    Kind* createBlock() const override { return new Block(); }
    bool isFactoryOf(const Kind* block) const override { return block && typeid(*block) == typeid(Block); }

private:
    const wchar_t* name_;
};
