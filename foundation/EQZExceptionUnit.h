/*
 * A distinct CodedException type, so handlers can catch it separately.
 */
#pragma once

#include "foundation/CodedException.h"

class EQZException : public CodedException
{
public:
    using CodedException::CodedException;
};
