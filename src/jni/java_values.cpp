/*
 * Copies Java strings into C++ ones and back, so that no result depends on memory the VM lends
 * out.
 */
#include "jni/java_values.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace qiv::jni {

std::string ReadUtf8(JNIEnv* env, jstring text, QivResultType when_unreadable) {
  if (!text) throw Failure{when_unreadable};
  const auto release = [&](const char* held) { env->ReleaseStringUTFChars(text, held); };
  const std::unique_ptr<const char, decltype(release)> chars(env->GetStringUTFChars(text, nullptr), release);
  if (!chars) throw Failure{when_unreadable};
  return chars.get();
}

SecretVector<wchar_t> ReadUtf16(JNIEnv* env, jstring text, QivResultType when_unreadable) {
  if (!text) throw Failure{when_unreadable};
  const size_t length = env->GetStringLength(text);
  // The extra element stays zero as the terminator, so "abc" takes four. Allocating before the
  // characters are fetched means that a failure here leaves nothing to release.
  SecretVector<wchar_t> units(length + 1);

  const jchar* chars = env->GetStringChars(text, nullptr);
  if (!chars) throw Failure{when_unreadable};
  std::copy_n(chars, length, units.begin());
  env->ReleaseStringChars(text, chars);
  return units;
}

jstring NewString(JNIEnv* env, std::wstring_view text) {
  // Each wchar_t becomes one jchar, so the text must already be in UTF-16 units.
  const std::vector<jchar> units(text.begin(), text.end());
  return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

}  // namespace qiv::jni
