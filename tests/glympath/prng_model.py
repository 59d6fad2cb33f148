"""Usage: prng_model.py OUTPUT.h

A model of the load-time object's generator, written apart from the library: FIPS 186-2's general generator
(appendix 3.1) with a 256-bit XKEY, the optional XSEED, the modulus q and the SHA-1 function G of appendix 3.3.
It writes what the model gives for a few seeds and runs of requests, as the header that the test reads.
"""

import hashlib
import pathlib
import struct
import sys

SEED_BITS = 256
MASK32 = 0xFFFFFFFF
SHA1_INITIAL = (0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0)


def rotate_left(value, count):
    return ((value << count) | (value >> (32 - count))) & MASK32


def sha1_compress(state, block):
    """FIPS 180-4's SHA-1 compression of one 64-byte block into five chaining words."""
    w = list(struct.unpack(">16I", block))
    for t in range(16, 80):
        w.append(rotate_left(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1))
    a, b, c, d, e = state
    for t in range(80):
        if t < 20:
            f, k = (b & c) | (~b & d), 0x5A827999
        elif t < 40:
            f, k = b ^ c ^ d, 0x6ED9EBA1
        elif t < 60:
            f, k = (b & c) | (b & d) | (c & d), 0x8F1BBCDC
        else:
            f, k = b ^ c ^ d, 0xCA62C1D6
        a, b, c, d, e = (rotate_left(a, 5) + (f & MASK32) + e + k + w[t]) & MASK32, a, rotate_left(b, 30), c, d
    return tuple((x + y) & MASK32 for x, y in zip(state, (a, b, c, d, e)))


def check_compression_against_hashlib():
    for message in (b"", b"abc", bytes(range(55))):
        padded = message + b"\x80" + bytes(55 - len(message)) + struct.pack(">Q", 8 * len(message))
        digest = struct.pack(">5I", *sha1_compress(SHA1_INITIAL, padded))
        if digest != hashlib.sha1(message).digest():
            sys.exit(f"the model's SHA-1 compression is wrong for {message!r}")


def check_generator_against_fips_example():
    """The first two rounds of the example in appendix 5 of FIPS 186-2, where b is 160."""
    generator = Generator(0xBD029BBE7F51960BCF9EDB2B61F06F0FEB5A38B6, b=160)
    outputs = [generator.round(), generator.round()]
    if outputs != [0x2070B3223DBA372FDE1C0FFC7B2E3B498B260614, 0x3C6C18BACB0F6C55BABB13788E20D737A3275116]:
        sys.exit("the model does not reproduce the example of FIPS 186-2")


def function_g(t, c):
    """G(t, c): c padded with zeros to a block, compressed from t without SHA-1's padding; H0 leads."""
    h = sha1_compress(t, c + bytes(64 - len(c)))
    return int.from_bytes(struct.pack(">5I", *h), "big")


class Generator:
    def __init__(self, seed, user_input=0, b=SEED_BITS):
        self.b = b
        self.q = 2**160 - 1
        self.t = SHA1_INITIAL
        self.xkey = seed % 2**self.b
        self.xseed = user_input % 2**self.b

    def round(self):
        xval = (self.xkey + self.xseed) % 2**self.b
        x = function_g(self.t, xval.to_bytes((self.b + 7) // 8, "big")) % self.q
        self.xkey = (1 + self.xkey + x) % 2**self.b
        return x

    def generate(self, bits):
        """A request of `bits`, as whole 32-bit words, five a round, of which the last keeps `bits`."""
        words = []
        wanted = (bits + 31) // 32
        while len(words) < wanted:
            x = self.round()
            words += [(x >> (32 * i)) & MASK32 for i in range(min(5, wanted - len(words)))]
        if bits % 32:
            words[-1] &= (1 << bits % 32) - 1
        return words


def words_of(number, count):
    return [(number >> (32 * i)) & MASK32 for i in range(count)]


def number_of(words):
    return sum(word << (32 * i) for i, word in enumerate(words))


def time_record(year, month, weekday, day, hour, minute, second, milliseconds):
    """The number that a UTC time record of eight 16-bit fields makes, its first 32-bit word lowest."""
    fields = struct.pack("<8H", year, month, weekday, day, hour, minute, second, milliseconds)
    return int.from_bytes(fields, "little")


def cpp_words(words):
    return "{" + ", ".join(f"0x{word:08x}" for word in words) + "}"


# A seed of 128 bits as the time gives it; one of 288 bits of which the generator keeps 256, all ones, so that
# XKEY + 1 wraps; and a seed with XSEED beside it.
CASES = [
    ("a time record", words_of(time_record(2026, 12, 2, 29, 19, 13, 20, 123), 4), [], [160, 100, 321, 1]),
    ("a seed of 288 ones", words_of(2**288 - 1, 9), [], [256, 33, 160]),
    (
        "a seed and a user input",
        words_of(0x9C7F2A55D10E4B3868A1F0C4E2B7D39015AC6E8F4B2D7093C1E5A8F60B3D2E71, 8),
        words_of(0xE4A1B9C07D3F52861A9E0C4B7F2D6583A0C9E1F7B4D2835C6E0A19F3D7B5C248, 8),
        [480, 8, 200],
    ),
]


def main():
    check_compression_against_hashlib()
    check_generator_against_fips_example()
    cases = []
    for name, seed, user_input, requests in CASES:
        generator = Generator(number_of(seed), number_of(user_input))
        steps = []
        for bits in requests:
            output = generator.generate(bits)
            steps.append(f"{{{bits}, {cpp_words(output)}, {cpp_words(words_of(generator.xkey, 8))}}}")
        cases.append(f'    {{"{name}", {cpp_words(seed)}, {cpp_words(user_input)}, {{\n'
                     + "".join(f"        {step},\n" for step in steps) + "    }},")
    pathlib.Path(sys.argv[1]).write_text(f"""\
// Generated by prng_model.py.
#pragma once

#include <vector>

#include "crypto/words.h"

namespace qiv::test {{

struct PrngModelStep {{
  int bits;
  std::vector<Word> output;  // the words of the request, least significant first
  std::vector<Word> seed;    // XKEY after it
}};

struct PrngModelCase {{
  const char* name;
  std::vector<Word> seed;
  std::vector<Word> user_input;  // none when empty
  std::vector<PrngModelStep> steps;
}};

inline const PrngModelCase kPrngModelCases[] = {{
{chr(10).join(cases)}
}};

}}  // namespace qiv::test
""")


main()
