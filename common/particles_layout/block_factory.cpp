/*
 * Fills the registry of each block kind with its factories. Every registerFactory call constructs
 * a static factory, whose constructor adds itself to its kind's registrar. Fetching that registrar
 * calls registerBlockFactories again, so the two depend on the flag to end the recursion.
 */
#include "particles_layout/block_factory.h"

#include "particles_layout/block_functions_arithmetic.h"
#include "particles_layout/block_parameters.h"
#include "particles_layout/block_simulation.h"

namespace {

// One factory object per block class, made on first use.
template <class Kind, class Block>
void registerFactory(const wchar_t* name)
{
    // The registrar keeps a raw pointer, so the factory needs static storage to outlive this call.
    // Each Kind and Block pair has its own static.
    static BlockFactoryTyped<Kind, Block> factory(name);
    (void)factory;
}

}  // namespace

void registerBlockFactories()
{
    static bool registered = false;
    if (registered)
        return;
    // Must be set before the first registration: the factory constructor re-enters this function
    // through instance(), and without the flag that would re-enter the initialisation of the same
    // static.
    registered = true;
    // Layout files are matched against these names, so renaming one stops existing files from
    // finding their block.
    registerFactory<BlockParameter, BlockParameterTyped<float>>(L"Float");
    registerFactory<BlockParameter, BlockParameterTyped<Vector3>>(L"Vector3");
    registerFactory<BlockParameter, BlockParameterSpawnGlobalPosition>(L"Spawn Global Position");
    registerFactory<BlockModifier, BlockModifierLinearAddition>(L"Linear addition");
    registerFactory<BlockModifier, BlockModifierVelocityMove>(L"Move");
    registerFactory<BlockModifier, BlockModifierGravity>(L"Gravity");
    registerFactory<BlockGenerator, BlockGeneratorSimple>(L"Generator");
    registerFactory<BlockTerminator, BlockTerminatorConditional>(L"Terminator: v1 < v2");
    registerFactory<BlockConstructor, BlockConstructorGeneric>(L"Constructor");
    registerFactory<BlockFunction, BlockFunctionDistrib>(L"Distribution");
    registerFactory<BlockFunction, BlockFunctionDistribVector>(L"Distribution3");
    registerFactory<BlockFunction, BlockFunctionSplit>(L"Split");
    registerFactory<BlockFunction, BlockFunctionJoin>(L"Join");
    registerFactory<BlockFunction, BlockFunctionAdd>(L"Add");
    registerFactory<BlockFunction, BlockFunctionSub>(L"Sub");
    registerFactory<BlockFunction, BlockFunctionMul>(L"Mul");
    registerFactory<BlockFunction, BlockFunctionDiv>(L"Div");
    registerFactory<BlockFunction, BlockFunctionAddVector>(L"Add (vector)");
    registerFactory<BlockFunction, BlockFunctionSubVector>(L"Sub (vector)");
    registerFactory<BlockFunction, BlockFunctionScaleVector>(L"Scale (vector)");
    registerFactory<BlockFunction, BlockFunctionClamp>(L"Clamp");
    registerFactory<BlockFunction, BlockFunctionInterpTrack>(L"InterpTrack");
    registerFactory<BlockFunction, BlockFunctionInterpTrack3>(L"InterpTrack3");
}
