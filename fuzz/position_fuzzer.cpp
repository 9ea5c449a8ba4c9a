// Fuzz target: arbitrary destination and information line through the APRS report decoder,
// each in a heap block of exactly its size, so that AddressSanitizer catches a read past either
// view; aborts on a position off the globe, a number that is not finite, or a comment outside
// the information.
//
// An input is the destination up to the first LF, then the information line (LF and all).
// With no LF, the whole input is the information and the destination is empty.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "aprs_position.h"

namespace {

using logpellmark::AprsReport;

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "\n*** broken: %s\n", what);
        std::fflush(stderr);
        std::abort();
    }
}

// A copy of the bytes in a block of exactly their size (none at all for no bytes).
std::unique_ptr<char[]> ExactCopy(std::string_view bytes) {
    if (bytes.empty()) return nullptr;
    std::unique_ptr<char[]> copy(new char[bytes.size()]);
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    return copy;
}

bool FiniteOrNone(const std::optional<double>& value) {
    return !value || std::isfinite(*value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string_view destinationPart =
        split == std::string_view::npos ? std::string_view() : input.substr(0, split);
    const std::string_view informationPart =
        split == std::string_view::npos ? input : input.substr(split + 1);

    const std::unique_ptr<char[]> destinationCopy = ExactCopy(destinationPart);
    const std::unique_ptr<char[]> informationCopy = ExactCopy(informationPart);
    const std::string_view destination(destinationCopy.get(), destinationPart.size());
    const std::string_view information(informationCopy.get(), informationPart.size());

    const AprsReport report = logpellmark::DecodeAprsReport(destination, information);

    const char kind = information.empty() ? '\0' : information[0];
    switch (report.kind) {
        case AprsReport::Kind::Position:
            Require(std::string_view("!=/@`'$").find(kind) != std::string_view::npos,
                    "a position from a report kind that carries none");
            Require(std::isfinite(report.position.latitude) &&
                        std::isfinite(report.position.longitude),
                    "position not finite");
            Require(std::fabs(report.position.latitude) <= 90 &&
                        std::fabs(report.position.longitude) <= 180,
                    "position off the globe");
            break;
        case AprsReport::Kind::NoPosition:
            Require(kind == '_', "no position from a report kind that should carry one");
            break;
        case AprsReport::Kind::Undecodable:
            Require(!report.speedKmh && !report.courseDeg && !report.altitudeM,
                    "motion or altitude from an undecodable report");
            break;
    }
    Require(FiniteOrNone(report.speedKmh) && FiniteOrNone(report.courseDeg) &&
                FiniteOrNone(report.altitudeM),
            "speed, course or altitude not finite");
    Require(!report.speedKmh || *report.speedKmh >= 0, "negative speed");
    Require(!report.courseDeg || (*report.courseDeg >= 0 && *report.courseDeg <= 360),
            "course outside 0-360");
    // Compared as addresses, so that an empty comment must also point into the information.
    const auto begin = reinterpret_cast<std::uintptr_t>(information.data());
    const auto at = reinterpret_cast<std::uintptr_t>(report.comment.data());
    Require(at >= begin && at + report.comment.size() <= begin + information.size(),
            "comment outside the information");
    return 0;
}
