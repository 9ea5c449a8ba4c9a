// XML escaping over printable UTF-8.
#include "xml_text.h"

#include "output_text.h"

namespace logpellmark {

void AppendXmlText(std::string& out, std::string_view logBytes) {
    std::string text;
    AppendOutputText(text, logBytes);
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out.push_back(c);
        }
    }
}

}  // namespace logpellmark
