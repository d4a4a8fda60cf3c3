// Text conversion between the engine's UTF-8 and the JVM's modified UTF-8 (NUL as two bytes,
// characters beyond U+FFFF as two three-byte surrogates). Malformed input becomes U+FFFD, so
// the VM is never handed bytes it may reject.
#pragma once

#include <string>
#include <string_view>

namespace lv::jni {

std::string toModifiedUtf8(std::string_view utf8);
std::string fromModifiedUtf8(std::string_view modified);

}  // namespace lv::jni
