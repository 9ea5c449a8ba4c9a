// Text inside an XML 1.0 element or attribute value.
#pragma once

#include <string>
#include <string_view>

namespace logpellmark {

// Appends the log's bytes as AppendOutputText makes them, with & < > " ' written as entities.
void AppendXmlText(std::string& out, std::string_view logBytes);

}  // namespace logpellmark
