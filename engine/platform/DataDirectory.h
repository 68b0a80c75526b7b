#pragma once

#include <filesystem>

namespace engine {

// The application's persistent data folder: the saves live here. Set once at start-up from
// `--data-dir`, otherwise SDL's per-user preference path (created on first use).
// Settings never live here; see Settings.h.
const std::filesystem::path& PersistentDataPath();

// Overrides the folder (command line, tests). The folder is created if it is missing.
void SetPersistentDataPath(const std::filesystem::path& folder);

}  // namespace engine
