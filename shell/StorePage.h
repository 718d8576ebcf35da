#pragma once
#include <string>
#include <string_view>

// The game's store page: the base address (it ends with the query key that
// takes the application id), the id, then the page language.
std::string StorePageUrl(std::string_view baseUrl, std::string_view bundleId);

// Opens the store page through the desktop's opener; an empty base opens nothing.
bool OpenStorePage(std::string_view baseUrl, std::string_view bundleId);
