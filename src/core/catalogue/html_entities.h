#pragma once

#include <QString>

#include <span>
#include <string_view>

namespace torvane {

// Decodes the HTML character references of an attribute value, as an HTML5 parser would: every
// named reference of the WHATWG table (the legacy ones also without their ";"), decimal (&#38;)
// and hexadecimal (&#x26;) references. A legacy name without ";" directly followed by "=" or an
// ASCII letter or digit is left alone, as browsers do in attributes ("?a=1&copy=2"). A reference
// that is not recognised stays exactly as written; nothing else, such as "%20", is touched.
QString decodeHtmlCharacterReferences(const QString& text);

namespace detail {

// One name of the WHATWG table and what it stands for.
struct NamedCharacterReference {
    std::string_view name; // without the "&"; with the ";" when the table writes one
    char32_t first;
    char32_t second; // 0 unless the name stands for two code points
};

// The whole table, sorted by name in byte order (generated into html_named_entities.cpp).
std::span<const NamedCharacterReference> namedCharacterReferences();

} // namespace detail

} // namespace torvane
