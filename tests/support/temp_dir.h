// A temporary folder for one test, removed with everything in it, and whole-file byte helpers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace testing_support {

class TempDir {
  public:
    // mkdtemp fills in the XXXXXX in place. If it fails, path_ stays empty and ok() returns false.
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kurvomat-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        // The error code keeps remove_all from throwing out of the destructor; any failure to
        // remove is dropped.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // The type cannot be copied, so the folder has exactly one owner, and only that owner's
    // destructor removes it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // File only joins the name onto the folder with '/'; it neither creates nor checks the file.
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // Names of the entries in the folder, to check that nothing was left behind.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        // This iterator overload throws if the folder cannot be opened. Entries come back in the
        // order the filesystem lists them, which is unspecified.
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

  private:
    std::string path_;
};

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    // If the file cannot be opened, the stream is in a failed state and an empty vector is
    // returned. Binary mode keeps bytes untranslated.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // trunc discards any existing content, so the file ends up holding exactly these bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
