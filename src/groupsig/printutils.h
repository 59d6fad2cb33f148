// Debug printers, which write labelled hexadecimal to standard output. They show every prime-field value in
// 256 bits. One that runs out of memory reports a failed assertion on standard error and prints nothing.
#pragma once

#include <cstdint>

#include "groupsig/params.h"

namespace qiv {

// In groups of four bytes, 32 to a line. `reversed` starts from the last, which shows words as one number.
void PrintHexBytes(const uint8_t* bytes, int count, bool reversed);

void PrintPrimeField(Context<const PrimeField> field);
void PrintFiniteField(Context<const FiniteField> field);
void PrintQuadFieldExt(Context<const QuadFieldExt> field);

void PrintPFElement(Context<const PFElement> e, Context<const PrimeField> field);
void PrintPFXElement(Context<const PFXElement> e, Context<const FiniteField> field);
void PrintPFXQElement(Context<const PFXQElement> e, Context<const QuadFieldExt> field);

void PrintECPField(Context<const ECPField> curve);
void PrintECFField(Context<const ECFField> curve);

// The point at infinity has zero coordinates.
void PrintPFECPoint(Context<const PFECPoint> p, Context<const ECPField> curve);
void PrintPFXECPoint(Context<const PFXECPoint> p, Context<const ECFField> curve);

// `params` may be null.
void ZovaParamsDump(const ZovaParamsContext* params);

}  // namespace qiv
