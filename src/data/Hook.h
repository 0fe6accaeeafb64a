// How a lower folder of the game calls up into a higher one without
// including it: the lower folder declares a small interface, the higher one
// implements it and installs its object at start (installGameHooks), and
// callers reach it through Hook<Interface>::get(). Nothing installed means
// the call has no one to answer it: callers then do nothing.
#pragma once

template <class Interface>
class Hook {
public:
    // The object lives for the whole run (or until the next install).
    static void install(Interface* implementation) { slot() = implementation; }
    static Interface* get() { return slot(); }

private:
    static Interface*& slot() {
        static Interface* implementation = nullptr;
        return implementation;
    }
};
