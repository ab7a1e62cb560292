#pragma once

// The base of the layer's gates: a gate is a small class that lends one friend the few
// private members of another class it needs, so no class befriends a whole other class.
// Anyone may make a gate; only its friend may call through it.
template <class T>
class TCallGate {
public:
    explicit TCallGate(T& home) : FHome(home) {}

protected:
    T& Home() const { return FHome; }

private:
    T& FHome;
};
