// Text between the window (UTF-8) and the engine (the platform's 8-bit bytes).
#include "local_text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace logpellmark {

#ifdef _WIN32
namespace {

// Calls the converter twice: without a buffer it returns the number of UTF-16 units needed, then
// it fills a string of that size. The length is passed explicitly, so no terminating zero is
// needed or counted. Empty text returns early because the converter rejects a length of zero.
std::wstring WideOf(std::string_view text, UINT codePage) {
    if (text.empty()) return {};
    const int size = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// The way back from WideOf, measuring first in the same manner. The last two arguments must stay
// null: the converter refuses them for CP_UTF8, which TextOfEngineBytes passes.
std::string BytesOf(std::wstring_view wide, UINT codePage) {
    if (wide.empty()) return {};
    const int size = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                        size, nullptr, nullptr);
    return bytes;
}

}  // namespace

std::string EngineBytesOfText(std::string_view text) {
    return BytesOf(WideOf(text, CP_UTF8), CP_ACP);
}

std::string TextOfEngineBytes(std::string_view bytes) {
    return BytesOf(WideOf(bytes, CP_ACP), CP_UTF8);
}

#else

// Here the log's bytes are taken as the locale's, which is UTF-8 on every desktop.
std::string EngineBytesOfText(std::string_view text) { return std::string(text); }
std::string TextOfEngineBytes(std::string_view bytes) { return std::string(bytes); }

#endif

std::string TextOfPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Each branch writes as many bytes as it reads, so the result is as long as the text. Longer
// sequences and stray bytes are copied as they are.
std::string UpperCaseText(std::string_view text) {
    std::string upper;
    upper.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 'a' && byte <= 'z') {
            upper.push_back(static_cast<char>(byte - 'a' + 'A'));
            continue;
        }
        // Two-byte letters: U+00E0 to U+00FE but the division sign, and the code page's
        // š, œ, ž and ÿ, each with its capital.
        if (i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            // For é, C3 A9, this gives 0xE9; less 0x20 that is 0xC9, written back as C3 89. The
            // value counts only once the next test has found a lead byte with its continuation
            // byte.
            unsigned code = ((byte & 0x1Fu) << 6) | (next & 0x3Fu);
            if ((byte & 0xE0) == 0xC0 && (next & 0xC0) == 0x80) {
                if (code >= 0xE0 && code <= 0xFE && code != 0xF7) {
                    code -= 0x20;
                } else if (code == 0x161 || code == 0x153 || code == 0x17E) {
                    code -= 1;
                } else if (code == 0xFF) {
                    code = 0x178;
                }
                upper.push_back(static_cast<char>(0xC0 | (code >> 6)));
                upper.push_back(static_cast<char>(0x80 | (code & 0x3F)));
                // Steps over the continuation byte already written, which the next round would
                // otherwise copy again.
                ++i;
                continue;
            }
        }
        upper.push_back(static_cast<char>(byte));
    }
    return upper;
}

}  // namespace logpellmark
