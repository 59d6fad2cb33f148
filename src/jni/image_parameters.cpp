/*
 * Flattens the fields of a Java object into one block of bytes, a fixed header and then the logo's
 * pixels. PackImageParameters sets aside room for the header, has AppendLogo add the array behind
 * it, and finally copies the header that ReadHeader builds over the front. Both halves get their
 * values through FieldReader, which turns a missing field into a Failure.
 */
#include "jni/image_parameters.h"

#include <algorithm>

#include "jni/java_values.h"
#include "util/bytes.h"

namespace qiv::jni {
namespace {

constexpr uint64_t kLogoBytesPerPixel = 3;

class FieldReader {
 public:
  FieldReader(JNIEnv* env, jobject object)
      : m_env(env), m_object(object), m_class(env->GetObjectClass(object)) {}

  uint8_t Byte(const char* name) const { return m_env->GetByteField(m_object, Find(name, "B")); }
  jint Int(const char* name) const { return m_env->GetIntField(m_object, Find(name, "I")); }
  jbyteArray ByteArray(const char* name) const {
    return static_cast<jbyteArray>(m_env->GetObjectField(m_object, Find(name, "[B")));
  }

 private:
  // The type is part of the lookup, so a field with the right name but another type counts as
  // missing.
  jfieldID Find(const char* name, const char* signature) const {
    const jfieldID field = m_env->GetFieldID(m_class, name, signature);
    if (!field) throw Failure{QIV_E_INVALID_PARAMS};
    return field;
  }

  JNIEnv* m_env;
  jobject m_object;
  jclass m_class;
};

void AppendLogo(std::vector<uint8_t>& block, const ByteElements& logo, jint logo_size) {
  // A logo 40 wide and 30 high arrives as 0x001E0028 and needs 3 · 40 · 30 = 3600 bytes. The
  // 64-bit factor stands first, so that even two halves of 65535 do not overflow.
  if (logo.size() < kLogoBytesPerPixel * LowHalf(logo_size) * HighHalf(logo_size)) {
    throw Failure{QIV_E_INSUFFICIENT_BUFFER_SIZE};
  }
  block.insert(block.end(), logo.data(), logo.data() + logo.size());
}

QivCreateImageParameters ReadHeader(const FieldReader& fields, jint logo_size) {
  QivCreateImageParameters header{};
  header.QivImageType = fields.Byte("qivImageType");
  header.AppParam = fields.Int("qivImageId");
  const jint image_size = fields.Int("qivImageSize");
  header.ImageWidth = LowHalf(image_size);
  header.ImageHeight = HighHalf(image_size);
  header.FrameBorderWidth = fields.Byte("frameBorderWidth");
  const jint button_size = fields.Int("buttonSize");
  header.ButtonWidth = LowHalf(button_size);
  header.ButtonHeight = HighHalf(button_size);
  header.ButtonBorderWidth = fields.Byte("buttonBorderWidth");
  header.FontType = fields.Byte("fontType");
  header.TextLength = fields.Byte("textLength");
  header.QivImageColor = fields.Int("qivImageColor");
  header.FrameColor = fields.Int("frameColor");
  header.FrameBorderColor = fields.Int("frameBorderColor");
  header.ButtonColor = fields.Int("buttonColor");
  header.ButtonBorderColor = fields.Int("buttonBorderColor");
  header.FontColor = fields.Int("fontColor");
  header.LogoWidth = LowHalf(logo_size);
  header.LogoHeight = HighHalf(logo_size);
  return header;
}

}  // namespace

std::vector<uint8_t> PackImageParameters(JNIEnv* env, jobject parameters) {
  if (!parameters) throw Failure{QIV_E_INVALID_PARAMS};
  const FieldReader fields(env, parameters);

  std::vector<uint8_t> block(sizeof(QivCreateImageParameters));
  const jint logo_size = fields.Int("logoSize");
  // A size of zero means no logo, and the array's field is then not even looked up.
  if (logo_size != 0) AppendLogo(block, ByteElements(env, fields.ByteArray("logoImageBuffer")), logo_size);

  const QivCreateImageParameters header = ReadHeader(fields, logo_size);
  std::ranges::copy(BytesOf(header), block.begin());
  return block;
}

}  // namespace qiv::jni
