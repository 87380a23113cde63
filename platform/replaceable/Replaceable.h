#pragma once

// A service the programs reach through Current(), so that a test can put another
// implementation in its place. Interface names its real implementation through a static
// Default().
template <typename Interface>
class Replaceable
{
public:
    static Interface &Current() { return current ? *current : Interface::Default(); }

    // Puts next in place and returns the one it replaces; nullptr restores the default.
    static Interface *Replace(Interface *next)
    {
        Interface *previous = current;
        current = next;
        return previous;
    }

private:
    static inline Interface *current = nullptr;
};
