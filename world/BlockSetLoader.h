#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "services/DataError.h"

class BlockSet;
class Engine;

// A malformed block set file: one line naming the file, the entry and the fault.
class BlockSetError : public DataError {
public:
    using DataError::DataError;
};

// Fills an empty block set with the atlases and blocks of a JSON file, painting
// each atlas's texture, and numbers it. Throws BlockSetError; on error the set
// is left unchanged.
void LoadBlockSet(BlockSet& set, const std::filesystem::path& file);
// The same from text; `fileName` names it in errors, PNG atlases resolve against `baseDir`.
void LoadBlockSetText(BlockSet& set, std::string_view text, const std::string& fileName,
                      const std::filesystem::path& baseDir = {});

// The block set file to load: the "blocks" setting (--blocks FILE) if given, else
// blocks.json in the "content" setting or in the game's content folder (services/ContentDir.h).
std::filesystem::path BlockSetPath(const Engine& engine);
std::filesystem::path BlockSetPath(const std::string& blocksSetting,
                                   const std::string& contentDirSetting);
