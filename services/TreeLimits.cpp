#include "services/TreeLimits.h"

#include <algorithm>

namespace services {

bool IsValidUtf8(std::string_view text) {
    // RFC 3629: the shortest form only, no surrogates (U+D800..U+DFFF), nothing above U+10FFFF.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        unsigned char low = 0x80;  // bounds of the second byte
        unsigned char high = 0xBF;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            low = c == 0xE0 ? 0xA0 : 0x80;   // E0 80..9F would be overlong
            high = c == 0xED ? 0x9F : 0xBF;  // ED A0..BF are surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            low = c == 0xF0 ? 0x90 : 0x80;   // F0 80..8F would be overlong
            high = c == 0xF4 ? 0x8F : 0xBF;  // F4 90.. is above U+10FFFF
        } else {
            return false;
        }
        if (text.size() - i <= extra) {
            return false;
        }
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) {
            return false;
        }
        for (std::size_t k = 2; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

Status CheckKey(std::string_view key) {
    if (key.empty()) {
        return Status::Error(ErrorCode::InvalidArgument, "Empty key");
    }
    if (key.size() > MaxKeyBytes) {
        return Status::Error(ErrorCode::LimitExceeded, "Key longer than 768 bytes");
    }
    for (char ch : key) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || ch == '.' || ch == '$' || ch == '#' || ch == '[' || ch == ']' || ch == '/') {
            return Status::Error(ErrorCode::InvalidArgument,
                                 "Key \"" + std::string(key) + "\" contains one of . $ # [ ] / or a control character");
        }
    }
    if (!IsValidUtf8(key)) {
        return Status::Error(ErrorCode::InvalidArgument, "Key is not valid UTF-8");
    }
    return Status::Ok();
}

Result<Path> ParsePath(std::string_view text) {
    Path path;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view segment = text.substr(start, end - start);
        if (!segment.empty()) {
            if (Status status = CheckKey(segment); !status) {
                return status;
            }
            path.emplace_back(segment);
        }
        start = end + 1;
    }
    if (path.size() >= MaxDepth) {
        return Status::Error(ErrorCode::LimitExceeded, "Path deeper than 31 keys");
    }
    return path;
}

std::string PathToText(const Path& path) {
    std::string text;
    for (const std::string& key : path) {
        text += '/';
        text += key;
    }
    return text.empty() ? "/" : text;
}

bool IsPrefixOf(const Path& prefix, const Path& path) {
    return prefix.size() <= path.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

}  // namespace services
