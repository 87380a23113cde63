#pragma once

#include "tests/support/ScratchDatabase.h"

// A scratch database holding the twenty tables and their seed rows, built by the setup tool's
// own schema code (without its pauses). Connection() has it selected.
class SchemaFixture : public ScratchDatabase
{
public:
    SchemaFixture();

    // Runs the setup tool's build again over the database, as on an existing one: the tables
    // take the layouts of an upgraded database, rows kept. The categories question is answered No.
    void Upgrade() const;
};
