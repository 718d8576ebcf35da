#pragma once
#include <stdexcept>
#include <string>

// A malformed data or script file. The message is one line naming the file,
// the entry or line, and what is wrong; the program stops with exit code 2.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
