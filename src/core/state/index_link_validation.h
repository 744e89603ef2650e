#pragma once

#include "text/language.h"
#include "text/localized_text.h"

#include <QString>

#include <optional>

namespace torvane {

// What is wrong with a typed index link: linkShouldStartWithHTTP when it begins with neither
// "http://" nor "https://", linkHoldsCredentials when it holds a user name or password,
// linkIsNotValid when it is no well-formed address of those schemes with a host (an optional port
// and path allowed; no blanks, no empty path segment), nothing when it is valid.
const LocalizedText* indexLinkProblem(const QString& link);

// Why a link given on a command line is refused, in `language`, naming the link without its
// password; nothing when it is valid.
std::optional<QString> indexLinkRefusal(const QString& link, Language language);

// `link` with the user name and password it may hold written "***", for messages and logs.
QString withoutCredentials(const QString& link);

// A valid link as it is stored: with a final "/", since every address is built by appending a
// relative path to it.
QString withFinalSlash(const QString& link);

} // namespace torvane
