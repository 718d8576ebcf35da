#include "shell/StorePage.h"

#include "services/Url.h"

std::string StorePageUrl(std::string_view baseUrl, std::string_view bundleId) {
    return std::string(baseUrl) + std::string(bundleId) + "&hl=ru";
}

bool OpenStorePage(std::string_view baseUrl, std::string_view bundleId) {
    if (baseUrl.empty()) return false;
    return OpenURL(StorePageUrl(baseUrl, bundleId));
}
