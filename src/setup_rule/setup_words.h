#pragma once

#include <string_view>

namespace torvane::setup_rule {

// What the words of a setup's name say, read from its case-folded text after the version. A word
// stands on its own: no letter right before or after it (any character beyond ASCII counts as a
// letter), so "arm" is not read in "pharma".

// The processor a setup is built for.
enum class Architecture { unnamed, x64, x86, arm };

// The first of x64, amd64, win64, x86_64, x86-64, 64-bit, 64bit (x64); x86, win32, ia32, i386,
// i686, 32-bit, 32bit (x86); arm64, aarch64, armv7, arm32, arm (ARM) found as a word of its own.
Architecture architectureNamedIn(std::string_view folded);

// Whether `folded` names alpha, beta, rc, pre, prerelease, preview, dev, nightly, snapshot, canary
// or insider as a word of its own (digits may follow it: "beta1", "rc2").
bool namesPreRelease(std::string_view folded);

struct NamedLanguages {
    // fr, fra, french, francais, français.
    bool french = false;
    // en, eng, english.
    bool english = false;
};
// The languages `folded` names as words of their own ("fr-FR" and "en-US" name fr and en).
NamedLanguages languagesNamedIn(std::string_view folded);

// Whether `folded` names user, peruser or currentuser as a word of its own.
bool namesPerUser(std::string_view folded);

} // namespace torvane::setup_rule
