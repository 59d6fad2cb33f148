// The checks on an image's parameter block. No field is read unless `length` covers the block's fixed part.
#pragma once

#include <cstdint>

#include "jexQiv.h"

namespace qiv {

QivResultType CheckImageParameters(const QivCreateImageParameters* params, uint32_t length);
QivResultType CheckImageParameters(uint32_t image_type, const QivCreateImageParametersEx* params,
                                   uint32_t length);

}  // namespace qiv
