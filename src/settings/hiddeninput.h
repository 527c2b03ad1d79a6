#pragma once
// Turns the echo of the terminal on standard input off for as long as it lives. The terminal
// gets its old mode back on every way out: the end of the scope, and a signal that ends the
// program while the user types (Ctrl-C, a kill, a hang-up), which then goes on as usual.
class HiddenInput
{
public:
    HiddenInput();
    ~HiddenInput();
    HiddenInput(const HiddenInput &) = delete;
    HiddenInput &operator=(const HiddenInput &) = delete;

private:
    bool m_active = false;   // echo was on and this object turned it off
};
