#pragma once

#include "tests/support/ScratchDatabase.h"

// A scratch database holding the twenty tables and their seed rows, built by the setup tool's
// own schema code (without its pauses). Connection() has it selected.
class SchemaFixture : public ScratchDatabase
{
public:
    SchemaFixture();
};
