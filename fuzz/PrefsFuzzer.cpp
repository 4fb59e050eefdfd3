// The preference file: any file opens as preferences (or as a corrupt file
// set aside), and the store saves and reads back.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/engine/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    spdlog::set_level(spdlog::level::off);
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("starsquad-fuzz-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "prefs.json";
    std::filesystem::remove(folder / "prefs.json.corrupt");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        engine::PreferenceStore store(file);
        (void)store.GetInt("sounds", 1);
        (void)store.GetString("name", "");
        store.SetInt("touched", 1);
        store.Save();
    }
    engine::PreferenceStore reopened(file);
    (void)reopened.GetInt("touched", 0);
    return 0;
}
