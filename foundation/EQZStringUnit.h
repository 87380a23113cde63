/*
 * A distinct CodedException type that handlers can single out.
 */
#pragma once

#include "foundation/CodedException.h"

class EQZString : public CodedException
{
public:
    using CodedException::CodedException;
};
