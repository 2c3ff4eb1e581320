// The pull toward the vertical axis on a block of up to PULL_BLOCK sparks, in
// one of several forms that give the same bits: a plain loop the compiler
// vectorises for any x86-64 (and any count), and AVX2 and AVX-512 forms for a
// whole block. Every spark takes the operations of the one-spark form
//
//     vel *= 0.99; d = (0 - pos.x, 0 - pos.z); L = sqrt(d.x * d.x + d.z * d.z);
//     if (L != 0) pos.k = ((d.k * (1 / L)) * min(L, 1)) * c + pos.k  (k = x, z)
//
// in that order, each product and sum rounded on its own; a spark on the axis
// keeps its position through a select instead of a branch.
#pragma once

#include "effects/spark_burst/spark.h"

#include <cstdint>

constexpr int32_t PULL_BLOCK = 64;

enum class pull_form_t { plain, avx2, avx512 };

// Whether this processor runs `form` (plain always).
bool pull_form_available(pull_form_t form);
// The widest available form, looked up once.
pull_form_t widest_pull_form();

// The sparks block[0 .. count), count at most PULL_BLOCK; a short block, or a
// form the processor lacks, goes the plain way.
void pull_block(pull_form_t form, spark_t* block, int32_t count, float c);

// pull_to_axis with the given form for its whole blocks (pull_to_axis takes
// the widest); the tests hold each form to the one-spark form.
void pull_to_axis_as(pull_form_t form, spark_t* sparks, int32_t n, float c);
