#pragma once
#include <string>
#include <string_view>

// The game's store page: the base address (it ends with the query key that
// takes the application id), the id, then the page language.
std::string StorePageUrl(std::string_view baseUrl, std::string_view bundleId);

class Engine;

// Opens the store page through the engine's backend (the desktop's opener
// when it has none); an empty base opens nothing.
bool OpenStorePage(Engine& engine, std::string_view baseUrl, std::string_view bundleId);
