/*
 * Binds the shared two-input block template to concrete types and runtime functions, one pair per
 * arithmetic operation. Each class passes a display name and an output name to its base
 * constructor and adds no state of its own. Inputs, output and export all come from
 * BlockFunctionBinary, so a change there reaches every class here.
 */
#pragma once
// The arithmetic function blocks, one class each so that files and
// factories can tell them apart.

#include "particle/particle_function_arithmetic.h"
#include "particles_layout/block_functions.h"

class BlockFunctionAdd
    : public BlockFunctionBinary<float, float, float, ParticleFunctionAdd<float>> {
public:
    BlockFunctionAdd() : BlockFunctionBinary(L"Add", L"x+y") {}
};

class BlockFunctionSub
    : public BlockFunctionBinary<float, float, float, ParticleFunctionSub<float>> {
public:
    BlockFunctionSub() : BlockFunctionBinary(L"Sub", L"x-y") {}
};

class BlockFunctionMul
    : public BlockFunctionBinary<float, float, float, ParticleFunctionMul<float, float, float>> {
public:
    BlockFunctionMul() : BlockFunctionBinary(L"Mul", L"x*y") {}
};

class BlockFunctionDiv
    : public BlockFunctionBinary<float, float, float, ParticleFunctionDiv<float>> {
public:
    BlockFunctionDiv() : BlockFunctionBinary(L"Div", L"x/y") {}
};

class BlockFunctionAddVector
    : public BlockFunctionBinary<Vector3, Vector3, Vector3, ParticleFunctionAdd<Vector3>> {
public:
    BlockFunctionAddVector() : BlockFunctionBinary(L"Add (vector)", L"x+y") {}
};

class BlockFunctionSubVector
    : public BlockFunctionBinary<Vector3, Vector3, Vector3, ParticleFunctionSub<Vector3>> {
public:
    BlockFunctionSubVector() : BlockFunctionBinary(L"Sub (vector)", L"x-y") {}
};

// The two inputs differ in type here: x is a Vector3, y a float and the result a Vector3, so the
// operands cannot be swapped.
class BlockFunctionScaleVector
    : public BlockFunctionBinary<Vector3, float, Vector3, ParticleFunctionMul<Vector3, float, Vector3>> {
public:
    BlockFunctionScaleVector() : BlockFunctionBinary(L"Scale (vector)", L"x*y") {}
};
