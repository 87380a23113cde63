/*
 * A distinct CodedException type for handlers to catch on its own.
 */
#pragma once

#include "foundation/CodedException.h"

class EQZFile : public CodedException
{
public:
    using CodedException::CodedException;
};
