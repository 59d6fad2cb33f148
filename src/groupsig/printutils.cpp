/*
 * Dumps fields, elements, curves, points and the parameter context as labelled hexadecimal on
 * standard output. The printers of extensions, curves and points hand a raw pointer and a pair of
 * frame lines to a shared template, and numbers of all kinds end in PrintHexBytes. A printer reads
 * its values before it writes its own first line, so a failed read leaves a message on standard
 * error and no half-filled frame. Printers nest: a curve prints its field and its elements with
 * their own frames inside its own.
 */
#include "groupsig/printutils.h"

#include <cstdio>
#include <span>

#include "groupsig/factories.h"

namespace qiv {
namespace {

constexpr int kBytesPerGroup = 4;
// A multiple of kBytesPerGroup, so that a line breaks only between groups. One 256-bit value fills
// exactly one line.
constexpr int kBytesPerLine = 32;

// The lines that open and close a printer's output.
struct Frame {
  const char* top;
  const char* bottom;
};

// Hands the condition back, so that callers can report and leave in one test. It neither stops the
// program nor depends on the build, as assert would.
bool Holds(bool condition, const char* text) {
  if (!condition) std::fprintf(stderr, "Assertion failed: %s, module printutils\n", text);
  return condition;
}

// The text is the same for every call, so the message does not tell which one failed.
bool Succeeded(CryptoStatus status) {
  return Holds(status == CRYPTO_OK, "!sts");
}

// Views the words as bytes and prints them from the last to the first. On a little-endian machine
// this puts the most significant digit in front: the words 1, 0 come out as zeros that end in 01.
void PrintNumber(const char* label, std::span<const Word> words) {
  std::fputs(label, stdout);
  PrintHexBytes(reinterpret_cast<const uint8_t*>(words.data()), static_cast<int>(words.size_bytes()), true);
}

void PrintWord(const char* label, Word word) {
  // The span points at the parameter itself, which lives until PrintNumber returns.
  PrintNumber(label, {&word, 1});
}

// One prime-field value under each label.
void PrintValues(std::initializer_list<const char*> labels, std::span<const Word> words) {
  for (const char* label : labels) {
    // Each label uses up kFqWords words, so the span must hold at least that many for every label;
    // three labels take exactly one Fq3Words.
    PrintNumber(label, words.first(kFqWords));
    words = words.subspan(kFqWords);
  }
}

// What the printers below need of the field that they are written over.

void PrintField(const PrimeField* field) {
  PrintPrimeField(field);
}

void PrintField(const FiniteField* field) {
  PrintFiniteField(field);
}

// Overloaded on the field, so that the curve and point templates can make coordinates without
// knowing their type. The result may be null, which the callers test.
Owned<PFElement> CreateZero(const PrimeField* field) {
  return ZovaFqElementCreate(nullptr, 0, field);
}

Owned<PFXElement> CreateZero(const FiniteField* field) {
  // Here the field comes first, unlike in the call for a prime field.
  return ZovaFq3ElementCreate(field, nullptr, 0);
}

// The label ends without a line break, so the element's opening frame line follows it on the same
// line.
void PrintElement(const char* label, const Owned<PFElement>& e, const PrimeField* field) {
  std::fputs(label, stdout);
  PrintPFElement(e, field);
}

void PrintElement(const char* label, const Owned<PFXElement>& e, const FiniteField* field) {
  std::fputs(label, stdout);
  PrintPFXElement(e, field);
}

// Asks for the field's data twice: first for the lengths, then for the modulus, whose buffer can
// only be allocated once its length is known. Outputs that a call does not want are passed as
// null.
template <typename Base>
void PrintExtension(const ExtensionField<Base>* field, const Frame& frame) {
  constexpr auto& Get = ExtensionOps<Base>::GetField;
  const Base* base = nullptr;
  int degree = 0;
  int modulus_length = 0;
  int element_length = 0;
  if (!Succeeded(Get(field, &base, nullptr, &degree, &modulus_length, &element_length))) return;
  // The length counts words, while the allocation is in bytes.
  const Owned<Word> modulus = AllocateZeroed<Word>(modulus_length * sizeof(Word));
  if (!Holds(modulus != nullptr, "pModulus")) return;
  if (!Succeeded(Get(field, nullptr, modulus.get(), nullptr, nullptr, nullptr))) return;

  std::puts(frame.top);
  PrintField(base);
  PrintWord(" degree: ", degree);
  PrintWord(" modlen: ", modulus_length);
  PrintWord(" elmlen: ", element_length);
  std::puts(" coeffs: ");
  // Splits the modulus into degree + 1 equal shares, since the loop runs up to and including the
  // degree. At degree 3, a length of 32 words gives shares of 8.
  const size_t coefficient_length = modulus_length / (degree + 1);
  for (int i = 0; i <= degree; ++i) {
    std::printf("    [%d]: ", i);
    PrintNumber("", {modulus.get() + i * coefficient_length, coefficient_length});
  }
  std::puts(frame.bottom);
}

// Works for both kinds of curve, as CreateZero, PrintField and PrintElement are chosen by the
// field's type. The curve must not be null, because its field is read before anything is checked.
template <typename Field>
void PrintCurve(const Curve<Field>* curve, const Frame& frame) {
  const Field* const field = curve->field;
  const auto a = CreateZero(field);
  const auto b = CreateZero(field);
  const auto x = CreateZero(field);
  const auto y = CreateZero(field);
  // The getter fills elements that the caller supplies, so all four must exist before it is
  // called.
  if (!Holds(a && b && x && y, "pA && pB && pX && pY")) return;
  int element_length = 0;
  const Word* order = nullptr;
  int order_length = 0;
  uint32_t cofactor = 0;
  if (!Succeeded(CurveOps<Field>::Get(curve, nullptr, &element_length, a, b, x, y, &order, &order_length,
                                      &cofactor))) {
    return;
  }

  std::puts(frame.top);
  PrintField(field);
  PrintWord("elemlen: ", element_length);
  PrintElement("      A: ", a, field);
  PrintElement("      B: ", b, field);
  PrintElement("      X: ", x, field);
  PrintElement("      Y: ", y, field);
  // The order comes as a pointer with a length of its own, and is printed at that length instead
  // of in 256 bits.
  PrintNumber("order  : ", {order, static_cast<size_t>(order_length)});
  PrintWord("order_L: ", order_length);
  PrintWord("cofactr: ", cofactor);
  std::puts(frame.bottom);
}

template <typename Field>
void PrintPoint(const CurvePoint<Field>* p, const Curve<Field>* curve, const Frame& frame) {
  const auto x = CreateZero(curve->field);
  const auto y = CreateZero(curve->field);
  // The order of the tests matters: PointGet runs only when both coordinates could be created.
  if (!Holds(x && y, "pX && pY") || !Succeeded(CurveOps<Field>::PointGet(p, x, y, curve))) return;

  std::puts(frame.top);
  PrintElement("      X: ", x, curve->field);
  PrintElement("      Y: ", y, curve->field);
  std::puts(frame.bottom);
}

void PrintParams(const ZovaParamsContext& params) {
  PrintNumber("p12    : ", params.p12);
  PrintNumber("q12    : ", params.q12);
  PrintWord("h1     : ", params.h1);
  PrintNumber("a12    : ", params.a12);
  PrintNumber("b12    : ", params.b12);
  std::puts("coeffs : ");
  PrintValues({"coeff0 : ", "coeff1 : ", "coeff2 : ", "coeff3 : "}, params.coeffs);
  PrintNumber("qnr    : ", params.qnr);
  PrintNumber("orderG2: ", params.order_g2);
  PrintNumber("p3     : ", params.p3);
  PrintNumber("q3     : ", params.q3);
  PrintWord("h3     : ", params.h3);
  PrintNumber("a3     : ", params.a3);
  PrintNumber("b3     : ", params.b3);
  PrintNumber("g1x    : ", params.g1x);
  PrintNumber("g1y    : ", params.g1y);
  // A coordinate of g2 is made of three prime-field values, and gets a label for each; those of g1
  // and g3 are single numbers.
  PrintValues({"g2x[0] : ", "   [1] : ", "   [2] : "}, params.g2x);
  PrintValues({"g2y[0] : ", "   [1] : ", "   [2] : "}, params.g2y);
  PrintNumber("g3x    : ", params.g3x);
  PrintNumber("g3y    : ", params.g3y);
}

}  // namespace

// Groups and lines are counted in printed bytes, whichever end the output starts from. A count of
// zero prints only the line break.
void PrintHexBytes(const uint8_t* bytes, int count, bool reversed) {
  for (int i = 0; i < count; ++i) {
    if (i > 0 && i % kBytesPerGroup == 0) std::fputs(" ", stdout);
    // At byte 32 both tests hold, so the group's space ends the old line. The nine spaces put the
    // new line under the first digit after a nine-character label.
    if (i > 0 && i % kBytesPerLine == 0) std::fputs("\n         ", stdout);
    // With a count of 4, reversed reads the bytes 3, 2, 1, 0.
    std::printf("%02X", bytes[reversed ? count - 1 - i : i]);
  }
  std::fputs("\n", stdout);
}

void PrintPrimeField(Context<const PrimeField> field) {
  const Word* q = nullptr;
  int length = 0;
  if (!Succeeded(PrimeFieldGet(field, &q, &length))) return;
  FqWords prime;
  // Brings the prime to kFqWords words for display, while the length printed below stays that of
  // the field.
  CopyToFit(q, length, prime.data(), kFqWords);

  std::puts("xxxxx PrimeField xxxxx");
  PrintNumber(" prime : ", prime);
  PrintWord(" len   : ", length);
  std::puts("xxxxxxxxxxxxxxxxxxxxxx");
}

void PrintFiniteField(Context<const FiniteField> field) {
  // Get is needed because a template cannot deduce the base field through a Context.
  PrintExtension(field.Get(), {"##### FiniteField #####", "#######################"});
}

// The base is itself an extension, so the output holds three nested frames: this field, its
// FiniteField and that one's PrimeField.
void PrintQuadFieldExt(Context<const QuadFieldExt> field) {
  PrintExtension(field.Get(), {"##### QuadFieldExt #####", "########################"});
}

void PrintPFElement(Context<const PFElement> e, Context<const PrimeField> field) {
  FqWords words;
  if (!Succeeded(PFElementGet(e, words.data(), kFqWords, field))) return;
  std::puts("+++++ PF Element +++++");
  PrintNumber(" elem  : ", words);
  std::puts("++++++++++++++++++++++");
}

void PrintPFXElement(Context<const PFXElement> e, Context<const FiniteField> field) {
  Fq3Words words;
  if (!Succeeded(PFXElementGet(e, words.data(), kFq3Words, field))) return;
  std::puts("..... PFXElement .....");
  PrintValues({" elem 0: ", " elem 1: ", " elem 2: "}, words);
  std::puts("......................");
}

// Prints six values, because an element is a pair of GF(q^3) elements with three prime-field
// values each.
void PrintPFXQElement(Context<const PFXQElement> e, Context<const QuadFieldExt> field) {
  GtWords words;
  if (!Succeeded(PFXQElementGet(e, words.data(), kGtWords, field))) return;
  std::puts("_____ PFXQElement ____");
  PrintValues({" elem 0: ", " elem 1: ", " elem 2: ", " elem 3: ", " elem 4: ", " elem 5: "}, words);
  std::puts("______________________");
}

void PrintECPField(Context<const ECPField> curve) {
  PrintCurve(curve.Get(), {"!!!!! EC  PField !!!!!", "!!!!!!!!!!!!!!!!!!!!!!"});
}

void PrintECFField(Context<const ECFField> curve) {
  PrintCurve(curve.Get(), {"@@@@@ EC  FField @@@@@", "@@@@@@@@@@@@@@@@@@@@@@"});
}

void PrintPFECPoint(Context<const PFECPoint> p, Context<const ECPField> curve) {
  PrintPoint(p.Get(), curve.Get(), {"^^^^^ PF ECPoint ^^^^^", "^^^^^^^^^^^^^^^^^^^^^^"});
}

void PrintPFXECPoint(Context<const PFXECPoint> p, Context<const ECFField> curve) {
  PrintPoint(p.Get(), curve.Get(), {"$$$$$ PFXECPoint $$$$$", "$$$$$$$$$$$$$$$$$$$$$$"});
}

// The opening and closing lines appear for a null pointer too, with UNDEFINED between them.
void ZovaParamsDump(const ZovaParamsContext* params) {
  std::puts("======= Little Endian Context ======= ");
  if (params) {
    PrintParams(*params);
  } else {
    std::puts("UNDEFINED");
  }
  std::puts("--------------------------------------");
}

}  // namespace qiv
