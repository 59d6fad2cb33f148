/*
 * Compares what the debug printers write to standard output with expected text, character by
 * character. Small helpers build that text from single digits, and the fixture makes curves and
 * fields whose values are such digits, so a number printed in the wrong place shows. Further tests
 * let the first allocation fail and read the message on standard error, and compare a dump of all
 * parameters with the blob they came from.
 */
#include "groupsig/printutils.h"

#include <gmock/gmock.h>

#include <numeric>
#include <sstream>

#include "helpers.h"
#include "watched_heap.h"

namespace qiv::test {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// Runs a printer while standard output is captured and returns the text. Captures can't be nested,
// so a printer must not be run through this inside another capture. The arguments are taken by
// reference, which lets owned objects be passed without giving them up.
template <typename Printer, typename... Arguments>
std::string Printed(Printer printer, const Arguments&... arguments) {
  testing::internal::CaptureStdout();
  printer(arguments...);
  return testing::internal::GetCapturedStdout();
}

// How a one-digit value is printed in 256 bits.
std::string Value(int digit) {
  // Seven zeros and the digit make up the last group of eight, so the digit must lie between 0 and
  // 9.
  return "00000000 00000000 00000000 00000000 00000000 00000000 00000000 0000000" + std::to_string(digit) +
         "\n";
}

// And three of them as one number.
std::string LongValue(int top, int middle, int bottom) {
  // After every eight words the printers write a space, a line break and nine spaces of indent.
  // This puts the space before the line break that Value ends with. The last line has neither
  // addition.
  const auto broken = [](int digit) {
    return Value(digit).insert(Value(digit).size() - 1, " ") + "         ";
  };
  return broken(top) + broken(middle) + Value(bottom);
}

std::string Element(int digit) {
  return "+++++ PF Element +++++\n elem  : " + Value(digit) + "++++++++++++++++++++++\n";
}

// Three coefficients on lines of their own, the lowest first, unlike LongValue, which starts with
// the top.
std::string Element(int c0, int c1, int c2) {
  return "..... PFXElement .....\n elem 0: " + Value(c0) + " elem 1: " + Value(c1) + " elem 2: " + Value(c2) +
         "......................\n";
}

// The coefficients of a polynomial.
Words Packed(const Words& digits) {
  // Each digit becomes the lowest word of its own eight-word coefficient. Packed({1, 2, 3}) has 24
  // words, with 1, 2 and 3 at positions 0, 8 and 16.
  Words words(digits.size() * kFqWords);
  for (size_t i = 0; i < digits.size(); ++i) words[i * kFqWords] = digits[i];
  return words;
}

// Objects over GF(7) whose values are all one digit; the printers do not mind that they make no group.
class GroupsigPrinters : public testing::Test {
 protected:
  // The initialiser of curve fills this and p through pointers, so both must be declared before
  // it. Members are destroyed in reverse, so the curve also goes before its field.
  Owned<PrimeField> prime;
  Owned<PFECPoint> p;
  const Owned<ECPField> curve =
      ZovaFqCurveCreate(kFqBits, Packed({1}).data(), Packed({2}).data(), Packed({3}).data(),
                        Packed({4}).data(), Packed({7}).data(), Packed({5}).data(), 6, &prime, &p);
  // Filled by the initialiser of twist and therefore declared before it. That initialiser also
  // needs prime, so twist has to come after curve.
  Owned<FiniteField> cubic;
  Owned<PFXECPoint> q;
  // The coefficients 2, 3, 4, 1 stand for 2 + 3x + 4x² + x³, constant first. The order's words 8
  // and 9 are also given lowest first and are printed as 00000009 00000008.
  const Owned<ECFField> twist = ZovaFq3CurveCreate(
      kFqBits, Packed({1}).data(), Packed({2}).data(), Packed({1, 2, 3}).data(), Packed({4, 5, 6}).data(),
      Packed({2, 3, 4, 1}).data(), 3, Words{8, 9}.data(), 2, prime, &cubic, &q);

  const std::string prime_text =
      "xxxxx PrimeField xxxxx\n prime : " + Value(7) + " len   : 00000008\nxxxxxxxxxxxxxxxxxxxxxx\n";
  // The lengths are counts of words in hexadecimal: 0x20 is four coefficients of eight words, and
  // 0x18 is the three coefficients of an element.
  const std::string cubic_text = "##### FiniteField #####\n" + prime_text +
                                 " degree: 00000003\n modlen: 00000020\n elmlen: 00000018\n coeffs: \n" +
                                 "    [0]: " + Value(2) + "    [1]: " + Value(3) + "    [2]: " + Value(4) +
                                 "    [3]: " + Value(1) + "#######################\n";
};

TEST(GroupsigPrintHexBytes, GroupsAndBreaksLines) {
  Bytes bytes(33);
  std::iota(bytes.begin(), bytes.end(), uint8_t{1});
  // The last argument reverses the bytes, as is needed to show a little-endian number with its top
  // digits first.
  EXPECT_EQ(Printed(PrintHexBytes, bytes.data(), 5, true), "05040302 01\n");
  // A line holds 32 bytes, so the 33rd, 0x21, begins a second line behind the indent.
  EXPECT_EQ(Printed(PrintHexBytes, bytes.data(), 33, false),
            "01020304 05060708 090A0B0C 0D0E0F10 11121314 15161718 191A1B1C 1D1E1F20 \n         21\n");
}

TEST_F(GroupsigPrinters, PrintCurvesWithTheirFields) {
  EXPECT_EQ(Printed(PrintECPField, curve),
            "!!!!! EC  PField !!!!!\n" + prime_text + "elemlen: 00000008\n      A: " + Element(1) +
                "      B: " + Element(2) + "      X: " + Element(3) + "      Y: " + Element(4) +
                "order  : 00000005\norder_L: 00000001\ncofactr: 00000006\n!!!!!!!!!!!!!!!!!!!!!!\n");
  // A and B were given with one coefficient, so as elements of the cubic field they show zeros for
  // the other two.
  EXPECT_EQ(Printed(PrintECFField, twist),
            "@@@@@ EC  FField @@@@@\n" + cubic_text + "elemlen: 00000018\n      A: " + Element(1, 0, 0) +
                "      B: " + Element(2, 0, 0) + "      X: " + Element(1, 2, 3) +
                "      Y: " + Element(4, 5, 6) +
                "order  : 00000009 00000008\norder_L: 00000002\ncofactr: 00000001\n@@@@@@@@@@@@@@@@@@@@@@\n");
}

TEST_F(GroupsigPrinters, PrintPointsAndZerosAtInfinity) {
  EXPECT_EQ(Printed(PrintPFXECPoint, q, twist), "$$$$$ PFXECPoint $$$$$\n      X: " + Element(1, 2, 3) +
                                                    "      Y: " + Element(4, 5, 6) +
                                                    "$$$$$$$$$$$$$$$$$$$$$$\n");
  // Once the point is at infinity its old digits 3 and 4 must no longer appear.
  PFECPointSetInfinity(p, curve);
  EXPECT_EQ(Printed(PrintPFECPoint, p, curve), "^^^^^ PF ECPoint ^^^^^\n      X: " + Element(0) +
                                                   "      Y: " + Element(0) + "^^^^^^^^^^^^^^^^^^^^^^\n");
}

TEST_F(GroupsigPrinters, PrintTheTargetFieldAndItsElements) {
  // The field is made from the value 3, and its polynomial is x² - 3. Modulo 7 that is x² + 4, so
  // the constant is printed as 4.
  const Owned<QuadFieldExt> field = ZovaGtFieldCreate(cubic, Packed({3}).data(), kFqWords);
  EXPECT_EQ(Printed(PrintQuadFieldExt, field),
            "##### QuadFieldExt #####\n" + cubic_text +
                " degree: 00000002\n modlen: 00000048\n elmlen: 00000030\n coeffs: \n    [0]: " +
                LongValue(0, 0, 4) + "    [1]: " + LongValue(0, 0, 0) + "    [2]: " + LongValue(0, 0, 1) +
                "########################\n");

  std::string expected = "_____ PFXQElement ____\n";
  // The six coefficients are numbered straight through, although the element is a pair of cubic
  // elements.
  for (int i = 0; i < 6; ++i) expected += " elem " + std::to_string(i) + ": " + Value(i + 1);
  EXPECT_EQ(Printed(PrintPFXQElement, ZovaGtElementCreate(Packed({1, 2, 3, 4, 5, 6}).data(), kGtWords, field),
                    field),
            expected + "______________________\n");
}

TEST_F(GroupsigPrinters, ReportAFailedAllocation) {
  const auto report = [](auto printer, const auto&... arguments) {
    testing::internal::CaptureStderr();
    {
      // The first allocation in the printer fails. The inner block ends the failing heap before
      // the captured text is fetched, as that needs memory itself.
      const WatchedHeap heap(0);
      printer(arguments...);
    }
    return testing::internal::GetCapturedStderr();
  };
  // The test goes on after each message, so a printer that gets no memory reports it and returns
  // instead of ending the process.
  EXPECT_EQ(report(PrintFiniteField, cubic), "Assertion failed: pModulus, module printutils\n");
  EXPECT_THAT(report(PrintPFECPoint, p, curve), HasSubstr(": pX && pY,"));
  EXPECT_THAT(report(PrintECFField, twist), HasSubstr(": pA && pB && pX && pY,"));
}

using GroupsigParamsDump = SchemeTest;

// The dump shows the numbers of the blob in their order, with coeff3 put in.
TEST_F(GroupsigParamsDump, ShowsEveryValueUnderItsLabel) {
  const std::string top = "======= Little Endian Context ======= \n";
  const std::string bottom = "--------------------------------------\n";
  // Null parameters still get the frame, with one word in place of the values.
  EXPECT_EQ(Printed(ZovaParamsDump, nullptr), top + "UNDEFINED\n" + bottom);

  const std::string dump = Printed(ZovaParamsDump, &params);
  ASSERT_THAT(dump, AllOf(StartsWith(top), EndsWith(bottom)));
  constexpr size_t kLabelWidth = 9;
  std::istringstream lines(dump.substr(top.size(), dump.size() - top.size() - bottom.size()));
  std::string labels;
  std::string digits;
  // Nine columns of each line go to the labels and the rest to the digits. A value longer than a
  // line continues behind nine spaces, which is why orderG2, with three lines, is followed by 18
  // extra spaces in the expected labels.
  for (std::string line; std::getline(lines, line);) {
    labels += line.substr(0, kLabelWidth);
    digits += line.substr(kLabelWidth);
  }
  EXPECT_EQ(
      labels,
      "p12    : q12    : h1     : a12    : b12    : coeffs : coeff0 : coeff1 : coeff2 : coeff3 : qnr    : "
      "orderG2:                   p3     : q3     : h3     : a3     : b3     : g1x    : g1y    : "
      "g2x[0] :    [1] :    [2] : g2y[0] :    [1] :    [2] : g3x    : g3y    : ");

  constexpr size_t kHeaderDigits = 8;
  // Two digits stand for a byte, and qnr begins at byte 232 of the blob. The leading coefficient
  // of the cubic polynomial is always 1 and is not stored, so the expected text gets it inserted
  // just before qnr.
  constexpr size_t kQnrDigit = 2 * 232;
  std::string blob = answers.Group().Text("Params");
  blob.insert(kQnrDigit, Value(1));
  // Both sides are converted to bytes, so the spaces and line breaks make no difference. The four
  // header bytes are not part of the dump and are skipped.
  EXPECT_EQ(FromHex(digits), FromHex(blob.substr(kHeaderDigits)));
}

}  // namespace
}  // namespace qiv::test
