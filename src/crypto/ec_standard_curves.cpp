// The parameters of the standard curves, from SEC 2, version 1.0.

#include <array>
#include <string_view>

#include "crypto/ec_domain.h"

namespace qiv {
namespace {

using Parameter = std::array<Word, WordsForBits(521)>;

// Upper-case digits, most significant first; spaces are ignored.
consteval Parameter Hex(std::string_view text) {
  // A hexadecimal digit is four bits, so a 32-bit word takes eight of them.
  constexpr int kDigitsPerWord = kWordBits / 4;
  // Starts at zero because the digits are ORed in and a short text leaves its upper words
  // untouched: the 112-bit primes fill 4 of the 17 words, and the other 13 must read as 0.
  Parameter words{};
  // Counts digits from the least significant one, and decides both the word and the place inside
  // it.
  int position = 0;
  // Walks the text backwards so that its last digit lands in the lowest bits of words[0]. No
  // padding is needed in front: the leading DB7C of secp112r1's prime ends up alone in words[3].
  for (auto digit = text.rbegin(); digit != text.rend(); ++digit) {
    // Skipped before the position moves, so grouping has no effect on the value. The first group
    // may be short, like the 01 of secp160r1's order.
    if (*digit == ' ') continue;
    // Relies on ASCII, where digits sort below letters: '7' gives 7, and 'B' gives 66 - 65 + 10 =
    // 11.
    const Word value = *digit <= '9' ? *digit - '0' : *digit - 'A' + 10;
    // The product is worked out before the shift, so the digit at position 9 goes to word 1, moved
    // up by 4 bits. A text of more than 136 digits would index past the array, which stops the
    // build because the function runs in the compiler.
    words[position / kDigitsPerWord] |= value << 4 * (position % kDigitsPerWord);
    ++position;
  }
  return words;
}

// Each number takes the full 17 words whatever the curve's size, so that all rows have one type
// and fit a plain array.
struct StandardCurve {
  EcStandardCurveId id;
  // Called only for the row that is chosen. The two 128-bit curves name the same function, since
  // they share a prime and differ in the other parameters.
  const EcPointMethods* (*methods)();
  Parameter prime;
  // Equals prime - 3 in every row but secp112r2 and secp128r2; for that value Jacobian doubling
  // has a cheaper formula. In secp112r1 the last words show it: BEAD208B less 3 is BEAD2088.
  Parameter a;
  Parameter b;
  // The generator, as a plain affine pair.
  Parameter gx;
  Parameter gy;
  // May be longer than the prime: for secp160r1 it has 161 bits and needs six words, where the
  // prime needs five. Room for scalars must therefore follow the order, not the field.
  Parameter order;
  // Order times cofactor is the number of points on the curve, which lies close to the prime. In
  // secp112r2 the leading digits show it: 36DF times 4 is DB7C.
  uint32_t cofactor;
};

// Built at compile time. An id must appear once, because the search stops at the first match. Rows
// whose prime is one of the six in fixed_prime.h name a method table of their own; the 112-bit and
// 160-bit curves use the generic one.
constexpr StandardCurve kStandardCurves[] = {
    {
        .id = EC_CURVE_SECP112R1,
        .methods = EcGenericMethods,
        .prime = Hex("DB7C 2ABF62E3 5E668076 BEAD208B"),
        .a = Hex("DB7C 2ABF62E3 5E668076 BEAD2088"),
        .b = Hex("659E F8BA0439 16EEDE89 11702B22"),
        .gx = Hex("0948 7239995A 5EE76B55 F9C2F098"),
        .gy = Hex("A89C E5AF8724 C0A23E0E 0FF77500"),
        .order = Hex("DB7C 2ABF62E3 5E7628DF AC6561C5"),
        .cofactor = 1,
    },
    {
        .id = EC_CURVE_SECP112R2,
        .methods = EcGenericMethods,
        .prime = Hex("DB7C 2ABF62E3 5E668076 BEAD208B"),
        .a = Hex("6127 C24C05F3 8A0AAAF6 5C0EF02C"),
        .b = Hex("51DE F1815DB5 ED74FCC3 4C85D709"),
        .gx = Hex("4BA3 0AB5E892 B4E1649D D0928643"),
        .gy = Hex("ADCD 46F5882E 3747DEF3 6E956E97"),
        .order = Hex("36DF 0AAFD8B8 D7597CA1 0520D04B"),
        .cofactor = 4,
    },
    {
        .id = EC_CURVE_SECP128R1,
        .methods = EcP128Methods,
        .prime = Hex("FFFFFFFD FFFFFFFF FFFFFFFF FFFFFFFF"),
        .a = Hex("FFFFFFFD FFFFFFFF FFFFFFFF FFFFFFFC"),
        .b = Hex("E87579C1 1079F43D D824993C 2CEE5ED3"),
        .gx = Hex("161FF752 8B899B2D 0C28607C A52C5B86"),
        .gy = Hex("CF5AC839 5BAFEB13 C02DA292 DDED7A83"),
        .order = Hex("FFFFFFFE 00000000 75A30D1B 9038A115"),
        .cofactor = 1,
    },
    {
        .id = EC_CURVE_SECP128R2,
        .methods = EcP128Methods,
        .prime = Hex("FFFFFFFD FFFFFFFF FFFFFFFF FFFFFFFF"),
        .a = Hex("D6031998 D1B3BBFE BF59CC9B BFF9AEE1"),
        .b = Hex("5EEEFCA3 80D02919 DC2C6558 BB6D8A5D"),
        .gx = Hex("7B6AA5D8 5E572983 E6FB32A7 CDEBC140"),
        .gy = Hex("27B6916A 894D3AEE 7106FE80 5FC34B44"),
        .order = Hex("3FFFFFFF 7FFFFFFF BE002472 0613B5A3"),
        .cofactor = 4,
    },
    {
        .id = EC_CURVE_SECP160R1,
        .methods = EcGenericMethods,
        .prime = Hex("FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF 7FFFFFFF"),
        .a = Hex("FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF 7FFFFFFC"),
        .b = Hex("1C97BEFC 54BD7A8B 65ACF89F 81D4D4AD C565FA45"),
        .gx = Hex("4A96B568 8EF57328 46646989 68C38BB9 13CBFC82"),
        .gy = Hex("23A62855 3168947D 59DCC912 04235137 7AC5FB32"),
        .order = Hex("01 00000000 00000000 0001F4C8 F927AED3 CA752257"),
        .cofactor = 1,
    },
    {
        .id = EC_CURVE_SECP160R2,
        .methods = EcGenericMethods,
        .prime = Hex("FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFE FFFFAC73"),
        .a = Hex("FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFE FFFFAC70"),
        .b = Hex("B4E134D3 FB59EB8B AB572749 04664D5A F50388BA"),
        .gx = Hex("52DCB034 293A117E 1F4FF11B 30F7199D 3144CE6D"),
        .gy = Hex("FEAFFEF2 E331F296 E071FA0D F9982CFE A7D43F2E"),
        .order = Hex("01 00000000 00000000 0000351E E786A818 F3A1A16B"),
        .cofactor = 1,
    },
    {
        .id = EC_CURVE_SECP192R1,
        .methods = EcP192Methods,
        .prime = Hex("FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFE FFFFFFFF FFFFFFFF"),
        .a = Hex("FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFE FFFFFFFF FFFFFFFC"),
        .b = Hex("64210519 E59C80E7 0FA7E9AB 72243049 FEB8DEEC C146B9B1"),
        .gx = Hex("188DA80E B03090F6 7CBF20EB 43A18800 F4FF0AFD 82FF1012"),
        .gy = Hex("07192B95 FFC8DA78 631011ED 6B24CDD5 73F977A1 1E794811"),
        .order = Hex("FFFFFFFF FFFFFFFF FFFFFFFF 99DEF836 146BC9B1 B4D22831"),
        .cofactor = 1,
    },
    {
        .id = EC_CURVE_SECP224R1,
        .methods = EcP224Methods,
        .prime = Hex("FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF 00000000 00000000 00000001"),
        .a = Hex("FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFE FFFFFFFF FFFFFFFF FFFFFFFE"),
        .b = Hex("B4050A85 0C04B3AB F5413256 5044B0B7 D7BFD8BA 270B3943 2355FFB4"),
        .gx = Hex("B70E0CBD 6BB4BF7F 321390B9 4A03C1D3 56C21122 343280D6 115C1D21"),
        .gy = Hex("BD376388 B5F723FB 4C22DFE6 CD4375A0 5A074764 44D58199 85007E34"),
        .order = Hex("FFFFFFFF FFFFFFFF FFFFFFFF FFFF16A2 E0B8F03E 13DD2945 5C5C2A3D"),
        .cofactor = 1,
    },
    {
        .id = EC_CURVE_SECP256R1,
        .methods = EcP256Methods,
        .prime = Hex("FFFFFFFF 00000001 00000000 00000000 00000000 FFFFFFFF FFFFFFFF FFFFFFFF"),
        .a = Hex("FFFFFFFF 00000001 00000000 00000000 00000000 FFFFFFFF FFFFFFFF FFFFFFFC"),
        .b = Hex("5AC635D8 AA3A93E7 B3EBBD55 769886BC 651D06B0 CC53B0F6 3BCE3C3E 27D2604B"),
        .gx = Hex("6B17D1F2 E12C4247 F8BCE6E5 63A440F2 77037D81 2DEB33A0 F4A13945 D898C296"),
        .gy = Hex("4FE342E2 FE1A7F9B 8EE7EB4A 7C0F9E16 2BCE3357 6B315ECE CBB64068 37BF51F5"),
        .order = Hex("FFFFFFFF 00000000 FFFFFFFF FFFFFFFF BCE6FAAD A7179E84 F3B9CAC2 FC632551"),
        .cofactor = 1,
    },
    {
        .id = EC_CURVE_SECP384R1,
        .methods = EcP384Methods,
        .prime = Hex("FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF "
                     "FFFFFFFF FFFFFFFE FFFFFFFF 00000000 00000000 FFFFFFFF"),
        .a = Hex("FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF "
                 "FFFFFFFF FFFFFFFE FFFFFFFF 00000000 00000000 FFFFFFFC"),
        .b = Hex("B3312FA7 E23EE7E4 988E056B E3F82D19 181D9C6E FE814112 "
                 "0314088F 5013875A C656398D 8A2ED19D 2A85C8ED D3EC2AEF"),
        .gx = Hex("AA87CA22 BE8B0537 8EB1C71E F320AD74 6E1D3B62 8BA79B98 "
                  "59F741E0 82542A38 5502F25D BF55296C 3A545E38 72760AB7"),
        .gy = Hex("3617DE4A 96262C6F 5D9E98BF 9292DC29 F8F41DBD 289A147C "
                  "E9DA3113 B5F0B8C0 0A60B1CE 1D7E819D 7A431D7C 90EA0E5F"),
        .order = Hex("FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF "
                     "C7634D81 F4372DDF 581A0DB2 48B0A77A ECEC196A CCC52973"),
        .cofactor = 1,
    },
    {
        .id = EC_CURVE_SECP521R1,
        .methods = EcP521Methods,
        .prime = Hex("01FF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF "
                     "FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF"),
        .a = Hex("01FF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF "
                 "FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFC"),
        .b = Hex("51 953EB961 8E1C9A1F 929A21A0 B68540EE A2DA725B 99B315F3 B8B48991 8EF109E1 "
                 "56193951 EC7E937B 1652C0BD 3BB1BF07 3573DF88 3D2C34F1 EF451FD4 6B503F00"),
        .gx = Hex("C6 858E06B7 0404E9CD 9E3ECB66 2395B442 9C648139 053FB521 F828AF60 6B4D3DBA "
                  "A14B5E77 EFE75928 FE1DC127 A2FFA8DE 3348B3C1 856A429B F97E7E31 C2E5BD66"),
        .gy = Hex("0118 39296A78 9A3BC004 5C8A5FB4 2C7D1BD9 98F54449 579B4468 17AFBD17 273E662C "
                  "97EE7299 5EF42640 C550B901 3FAD0761 353C7086 A272C240 88BE9476 9FD16650"),
        .order = Hex("01FF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFA "
                     "51868783 BF2F966B 7FCC0148 F709A5D0 3BB5C9B8 899C47AE BB6FB71E 91386409"),
        .cofactor = 1,
    },
};

}  // namespace

// Writes nothing until a row matches, so an unknown id leaves the curve as it was.
CryptoStatus EcCurveSetStandard(EcStandardCurveId id, Context<EcCurve> curve) {
  // By reference, since a row holds over 400 bytes of numbers.
  for (const StandardCurve& known : kStandardCurves) {
    if (known.id != id) continue;
    *curve->methods = *known.methods();
    // The method table goes in first because it decides how coordinates are held, and the
    // generator's are among these values. The list is filled by position, and six of its members
    // have one type, so swapping two would still compile.
    EcCurveSetDomain(id, {known.prime, known.a, known.b, known.gx, known.gy, known.order, known.cofactor},
                     curve);
    return CRYPTO_OK;
  }
  // Reached only when no row has the id.
  return CRYPTO_E_UNKNOWN_CURVE;
}

}  // namespace qiv
