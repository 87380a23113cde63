#pragma once

#include <QString>

// While it lives, a test that runs as root acts with the effective ids of the ordinary user
// "nobody", so that file permissions hold for it as for the programs' users. Under any other
// user it changes nothing. The folder given (the test's temporary root) is opened for reading
// and traversal so that the ordinary user reaches what lies below it.
class OrdinaryUser
{
public:
    explicit OrdinaryUser(const QString &reachableFolder);
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;

private:
    bool switched = false;
};
