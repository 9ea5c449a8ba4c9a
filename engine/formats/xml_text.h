// Text inside an XML 1.0 element or attribute value.
#pragma once

#include <string>
#include <string_view>

#include "text_buffer.h"

namespace logpellmark {

// Appends the log's bytes as AppendOutputText makes them, with & < > " ' written as entities.
void AppendXmlText(std::string& out, std::string_view logBytes);
void AppendXmlText(TextBuffer& out, std::string_view logBytes);

// Whether AppendXmlText appends the bytes as they are: printable ASCII or tabs, without markup.
bool GoesIntoXmlAsItIs(std::string_view logBytes) noexcept;

}  // namespace logpellmark
