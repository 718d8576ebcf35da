/*
 * Keeps the parameters in an ordered map whose std::less<> comparator lets GetInteger search by
 * string_view without building a string, which SetInteger does build.
 */
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/Component.h"

// Integer animation parameters by name (0 when never set).
class Animator : public Component {
public:
    void SetInteger(std::string_view name, int value) { params_[std::string(name)] = value; }
    int GetInteger(std::string_view name) const {
        auto it = params_.find(name);
        return it == params_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, int, std::less<>> params_;
};
