#pragma once

// The data layer over QtSql: connection, command, query, fields, parameters, data source and
// the value casts, with the exceptions they throw.
#include "platform/ado/AdoCommand.h"
#include "platform/ado/AdoConnection.h"
#include "platform/ado/AdoParameters.h"
#include "platform/ado/AdoQuery.h"
#include "platform/ado/Variants.h"
#include "platform/errors/Exception.h"
