/*
 * Joins the store page address, with the language fixed to "ru", and returns the opener's result,
 * or false without trying when the base is empty.
 */
#include "shell/StorePage.h"

#include "engine/Engine.h"
#include "services/Url.h"

std::string StorePageUrl(std::string_view baseUrl, std::string_view bundleId) {
    return std::string(baseUrl) + std::string(bundleId) + "&hl=ru";
}

bool OpenStorePage(Engine& engine, std::string_view baseUrl, std::string_view bundleId) {
    if (baseUrl.empty()) return false;
    const std::string url = StorePageUrl(baseUrl, bundleId);
    return engine.backend() ? engine.backend()->OpenUrl(url) : OpenURL(url);
}
