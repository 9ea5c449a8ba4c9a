// XML escaping over printable UTF-8.
#include "xml_text.h"

#include "output_text.h"
#include "plain_text.h"

namespace logpellmark {

namespace {

// The length of the text's beginning that needs no entity and no conversion.
std::size_t RunWithoutMarkup(std::string_view text) noexcept {
    return PlainRunLength<'&', '<', '>', '"', '\''>(text);
}

// The entity XML text writes the byte as; empty for the bytes written as they are.
std::string_view EntityOf(char c) noexcept {
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&apos;";
    default: return {};
    }
}

}  // namespace

void AppendXmlText(std::string& out, std::string_view logBytes) {
    std::size_t plain = RunWithoutMarkup(logBytes);
    // Nearly every call and comment: printable ASCII without markup, appended as it is.
    if (plain == logBytes.size()) {
        out.append(logBytes);
        return;
    }
    if (PlainRunLength<>(logBytes) == logBytes.size()) {
        // Printable ASCII with markup: the runs between the entities as they are.
        for (std::string_view rest = logBytes;;) {
            out.append(rest.substr(0, plain));
            if (plain == rest.size()) return;
            out.append(EntityOf(rest[plain]));
            rest.remove_prefix(plain + 1);
            plain = RunWithoutMarkup(rest);
        }
    }
    std::string text;
    AppendOutputText(text, logBytes);
    for (const char c : text) {
        const std::string_view entity = EntityOf(c);
        if (entity.empty()) {
            out.push_back(c);
        } else {
            out.append(entity);
        }
    }
}

bool GoesIntoXmlAsItIs(std::string_view logBytes) noexcept {
    return RunWithoutMarkup(logBytes) == logBytes.size();
}

void AppendXmlText(TextBuffer& out, std::string_view logBytes) {
    if (GoesIntoXmlAsItIs(logBytes)) {
        out += logBytes;
        return;
    }
    std::string text;
    AppendXmlText(text, logBytes);
    out += text;
}

}  // namespace logpellmark
