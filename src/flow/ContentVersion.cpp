/*
 * Turns a content folder into a short text that changes with its files. Compute walks the folder,
 * sorts the relative paths and feeds each path, followed by that file's bytes, into one running
 * hash whose hex form is the result. ContentVersion keeps that result per root until the process
 * ends, so files changed after the first call do not alter it. One mutex guards the table and
 * stays locked during hashing, so a second thread waits for the finished text.
 */
#include "flow/ContentVersion.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

namespace {

// FNV-1a, 64 bits: a stable fingerprint, not a guard against forgery (the
// replay itself is the check).
class Fnv1a {
public:
    void Add(const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            m_hash ^= static_cast<unsigned char>(data[i]);
            m_hash *= 0x100000001b3ULL;
        }
    }
    void Add(const std::string& text) {
        Add(text.data(), text.size() + 1);  // with the terminator, so "ab"+"c" differs from "a"+"bc"
    }
    std::string Hex() const {
        static constexpr char Digits[] = "0123456789abcdef";
        std::string hex(16, '0');
        for (int i = 0; i < 16; ++i) {
            // Step i takes the i-th lowest four bits and writes from the right, so 0xab becomes
            // fourteen zeros and then "ab".
            hex[static_cast<std::size_t>(15 - i)] = Digits[(m_hash >> (4 * i)) & 0xfU];
        }
        return hex;
    }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325ULL;
};

std::string Compute(const std::filesystem::path& root) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) {
            files.push_back(it->path().lexically_relative(root));
        }
    }
    if (error || files.empty()) {
        return "unreadable:" + root.string();
    }
    // Directory iteration order is unspecified, and the hash depends on the order it is fed.
    std::sort(files.begin(), files.end());
    Fnv1a hash;
    std::vector<char> buffer(1 << 16);
    for (const std::filesystem::path& file : files) {
        hash.Add(file.generic_string());
        std::ifstream in(root / file, std::ios::binary);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read usually comes up short and ends the loop, so only gcount bytes count:
            // 70000 bytes arrive as 65536 and then 4464.
            hash.Add(buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
    }
    return hash.Hex();
}

}  // namespace

const std::string& ContentVersion(const std::filesystem::path& contentRoot) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::string> versions;
    const std::lock_guard lock(mutex);
    auto [it, inserted] = versions.try_emplace(contentRoot);
    if (inserted) {
        it->second = Compute(contentRoot);
    }
    return it->second;  // map nodes stay where they are
}
