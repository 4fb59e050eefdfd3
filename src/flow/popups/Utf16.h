#pragma once
// UTF-8 and UTF-16 for texts that are typed out one UTF-16 code unit at a
// time. Invalid UTF-8 becomes U+FFFD; a high surrogate still waiting for its
// partner is left out of the UTF-8 until it arrives.

#include <string>

std::u16string ToUtf16(const std::string& text);
std::string FromUtf16(const std::u16string& text);
