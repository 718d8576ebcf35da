#pragma once
#include <string>

// Hands the address, as one argument and without a shell, to the desktop's
// opener. Returns false when the opener could not be started.
bool OpenURL(const std::string& url);
