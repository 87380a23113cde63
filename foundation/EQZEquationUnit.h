#pragma once

#include <QString>

// The equation evaluator's error. It is deliberately not a std::exception: guarded blocks
// let it pass so that it reaches the dialog that asked for the evaluation.
class EEquation
{
public:
    int code = 0;
    QString message;
};
