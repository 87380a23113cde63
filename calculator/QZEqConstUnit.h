#pragma once

#include <QString>

#include <array>

// The equation engine's fixed texts: the product-price token and one message per error code.
class QZEqConst
{
public:
    static constexpr int firstCode = 100;
    static constexpr int lastCode = 116;

    QZEqConst();

    // Fills the token and the messages; a failure is logged and leaves the rest empty.
    void Init();

    // The message of an error code, empty outside firstCode..lastCode.
    QString Text(int code) const;

    QString productPrice;

private:
    std::array<QString, lastCode - firstCode + 1> messages;
};

extern QZEqConst *eqConst;
