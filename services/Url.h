#pragma once
#include <chrono>
#include <string>

// Hands the address, as one argument and without a shell, to the desktop's
// opener. Returns false when the opener could not be started. It does not
// wait for the opener: a slow or hanging one never stalls the game.
bool OpenURL(const std::string& url);

// Waits up to `timeout` for the openers started so far to exit (at exit, so
// that one just started can hand the address over); true if all did.
bool WaitForOpeners(std::chrono::milliseconds timeout);
