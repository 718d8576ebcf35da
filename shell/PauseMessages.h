#pragma once
#include <string_view>

// Answers "OnPause" and "OnResume" with the component's OnPause/OnResume;
// false for any other message.
template <class T>
bool HandlePauseMessage(std::string_view name, T& component) {
    if (name == "OnPause") {
        component.OnPause();
        return true;
    }
    if (name == "OnResume") {
        component.OnResume();
        return true;
    }
    return false;
}
