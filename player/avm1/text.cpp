#include "text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace nlx::avm1 {

std::u16string utf8ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    uint32_t cp;
    int extra;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool bad = false;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        bad = true;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (bad) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    i += extra + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) out.push_back(static_cast<char>(cp));
    else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::u16string latin1ToUtf16(std::string_view s) {
  std::u16string out(s.size(), u'\0');
  // The cast matters where char is signed: without it byte 0xE9 would widen to 0xFFE9 instead of
  // U+00E9.
  for (size_t i = 0; i < s.size(); ++i) out[i] = static_cast<unsigned char>(s[i]);
  return out;
}

std::u16string asciiToUtf16(std::string_view s) { return latin1ToUtf16(s); }

std::u16string numberToText(double n) {
  if (std::isnan(n)) return u"NaN";
  if (std::isinf(n)) return n > 0 ? u"Infinity" : u"-Infinity";
  if (n == 0) return u"0";
  if (std::fabs(n) < 2147483648.0 && n == std::floor(n)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(n));
    return asciiToUtf16(buf);
  }
  char buf[64];
  double a = std::fabs(n);
  if (a >= 1e15 || a < 1e-5) {
    std::snprintf(buf, sizeof buf, "%.14e", n);
    // buf: [-]d.dddddddddddddde[+-]xx; drop trailing zeros of the mantissa and pad of the exponent.
    char* e = std::strchr(buf, 'e');
    std::string mant(buf, e);
    int exp = std::atoi(e + 1);
    if (mant.find('.') != std::string::npos) {
      while (!mant.empty() && mant.back() == '0') mant.pop_back();
      if (!mant.empty() && mant.back() == '.') mant.pop_back();
    }
    // Rounding to 15 digits may carry into a new digit ("9.99..e+15" -> "10e+15").
    if (mant == "10" || mant == "-10") {
      mant = mant.size() == 2 ? "1" : "-1";
      ++exp;
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    // Near the largest double, rounding up would write a number that reads back as
    // Infinity: the last digit is cut instead.
    if (std::isinf(std::strtod((mant + tail).c_str(), nullptr)) && mant.size() > 2) {
      std::string m = mant;
      size_t last = m.find_last_of("123456789");
      if (last != std::string::npos && last > m.find('.')) {
        --m[last];
        mant = m;
      }
    }
    return asciiToUtf16(mant + tail);
  }
  std::snprintf(buf, sizeof buf, "%.15g", n);
  std::string s = buf;
  if (s.find('e') != std::string::npos) {
    // %.15g switches to exponent form below 1e-4; write those digits out in full.
    std::snprintf(buf, sizeof buf, "%.20f", n);
    s = buf;
    // keep 15 significant digits
    size_t firstDigit = s.find_first_of("123456789");
    size_t keep = firstDigit;
    int sig = 0;
    while (keep < s.size() && sig < 15) {
      if (s[keep] != '.') ++sig;
      ++keep;
    }
    // round using %.*f with the right number of decimals
    size_t dot = s.find('.');
    int decimals = static_cast<int>(keep - dot - 1);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, n);
    s = buf;
  }
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return asciiToUtf16(s);
}

std::u16string numberToRadixText(double n, int radix) {
  // Radix 10 and radixes out of range use the general form, which keeps the fraction.
  if (radix == 10 || radix < 2 || radix > 36) return numberToText(n);
  if (std::isinf(n)) return n > 0 ? u"Infinity" : u"-Infinity";
  // Flash converts to a 32-bit integer first; NaN becomes the most negative one, whose
  // negation overflows, so its digits come out of negative remainders (NaN.toString(16)
  // is "-(0000000").
  int32_t iv = INT32_MIN;
  if (!std::isnan(n)) {
    double t = std::trunc(n);
    // fmod brings the value within 2^32 of zero, so the cast to long long is in range; the next
    // casts then wrap it to 32 bits. 4294967295 becomes -1 and is written "-1" in hex.
    long long v = static_cast<long long>(std::fmod(t, 4294967296.0));
    iv = static_cast<int32_t>(static_cast<uint32_t>(v));
  }
  bool neg = iv < 0;
  int32_t u = neg ? static_cast<int32_t>(0u - static_cast<uint32_t>(iv)) : iv;
  std::u16string out;
  if (u == 0) out = u"0";
  // The test is for nonzero, not positive, because u is still negative for INT32_MIN.
  while (u != 0) {
    int d = u % radix;
    out.insert(out.begin(), static_cast<char16_t>(d < 10 ? u'0' + d : u'a' + d - 10));
    u /= radix;
  }
  if (neg) out.insert(out.begin(), u'-');
  return out;
}

static bool isSpace(char16_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0xA0;
}

static int digitValue(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // Larger than the highest radix, 36, so a comparison with the radix also rejects characters that
  // are no digits.
  return 99;
}

// Reads a decimal number at s[i..]; returns the number of characters used (0 = none).
static size_t readDecimal(std::u16string_view s, size_t i, double& out) {
  std::string buf;
  size_t j = i;
  bool digits = false;
  while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
    buf.push_back(static_cast<char>(s[j]));
    ++j;
    digits = true;
  }
  if (j < s.size() && s[j] == '.') {
    buf.push_back('.');
    ++j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      buf.push_back(static_cast<char>(s[j]));
      ++j;
      digits = true;
    }
  }
  if (!digits) return 0;
  if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
    size_t k = j + 1;
    std::string ex = "e";
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) {
      ex.push_back(static_cast<char>(s[k]));
      ++k;
    }
    bool ed = false;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9') {
      ex.push_back(static_cast<char>(s[k]));
      ++k;
      ed = true;
    }
    if (ed) {
      buf += ex;
      j = k;
    }
  }
  out = std::strtod(buf.c_str(), nullptr);
  return j - i;
}

double textToNumber(std::u16string_view s, int swfVersion) {
  size_t i = 0;
  while (i < s.size() && isSpace(s[i])) ++i;
  if (i == s.size()) return std::nan("");
  bool neg = false;
  size_t signPos = i;
  if (s[i] == '-' || s[i] == '+') {
    neg = s[i] == '-';
    ++i;
  }
  if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    // Hexadecimal: read as a 32-bit signed integer, sign only without explicit sign char.
    size_t j = i + 2;
    if (j == s.size()) return std::nan("");
    double v = 0;
    for (; j < s.size(); ++j) {
      int d = digitValue(s[j]);
      if (d >= 16) return std::nan("");
      v = v * 16 + d;
    }
    if (signPos != i) return neg ? -v : v;
    uint32_t u = static_cast<uint32_t>(std::fmod(v, 4294967296.0));
    return static_cast<double>(static_cast<int32_t>(u));
  }
  if (s.substr(i).starts_with(u"Infinity")) {
    size_t j = i + 8;
    while (j < s.size() && isSpace(s[j])) ++j;
    if (j == s.size()) return neg ? -INFINITY : INFINITY;
    return std::nan("");
  }
  double v = 0;
  size_t used = readDecimal(s, i, v);
  if (used == 0) return std::nan("");
  size_t j = i + used;
  while (j < s.size() && isSpace(s[j])) ++j;
  if (j != s.size()) return std::nan("");
  return neg ? -v : v;
}

double scriptTextToNumber(std::u16string_view s, int swfVersion) {
  auto wrapped = [](uint32_t u, bool neg) {
    double r = static_cast<double>(static_cast<int32_t>(u));
    return neg ? -r : r;
  };
  if (swfVersion >= 6) {
    size_t p = 0;
    bool neg = false;
    if (p < s.size() && (s[p] == '-' || s[p] == '+')) {
      neg = s[p] == '-';
      ++p;
    }
    if (p + 1 < s.size() && s[p] == '0' && (s[p + 1] == 'x' || s[p + 1] == 'X')) {
      // Hexadecimal; a sign after the prefix negates the 32-bit value, a sign in front of
      // it makes the text no number.
      if (p != 0) return std::nan("");
      size_t j = p + 2;
      bool innerNeg = false;
      if (j < s.size() && (s[j] == '-' || s[j] == '+')) {
        innerNeg = s[j] == '-';
        ++j;
      }
      if (j == s.size()) return std::nan("");
      uint32_t u = 0;
      for (; j < s.size(); ++j) {
        int d = digitValue(s[j]);
        if (d >= 16) return std::nan("");
        u = u * 16 + static_cast<uint32_t>(d);
      }
      return wrapped(u, innerNeg);
    }
    if (p + 1 < s.size() && s[p] == '0') {
      // A leading zero (white space before it does not count) with octal digits only.
      uint32_t u = 0;
      size_t j = p + 1;
      for (; j < s.size() && s[j] >= '0' && s[j] <= '7'; ++j) u = u * 8 + static_cast<uint32_t>(s[j] - '0');
      if (j == s.size()) return wrapped(u, neg);
    }
  }
  size_t i = 0;
  while (i < s.size() && isSpace(s[i])) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
    neg = s[i] == '-';
    ++i;
  }
  double v = 0;
  size_t used = readDecimal(s, i, v);
  if (used == 0 || i + used != s.size()) return std::nan("");
  return neg ? -v : v;
}

// The player's reading: a "0x" prefix counts only at the very start (a sign may follow
// it, and it selects base 16 unless a radix is given); a sign before the prefix gives NaN.
// Without a radix, text that starts with "0" and is all octal digits reads as octal.
// Otherwise white space and one sign, then the digits of the radix up to the first other
// character.
double parseIntText(std::u16string_view s, int radix, bool radixGiven) {
  if (radixGiven && (radix < 2 || radix > 36)) return std::nan("");
  auto hexPrefix = [&](size_t at) {
    return at + 1 < s.size() && s[at] == '0' && (s[at + 1] == 'x' || s[at + 1] == 'X');
  };
  size_t i = 0;
  bool neg = false;
  if (hexPrefix(0)) {
    i = 2;
    if (!radixGiven) radix = 16;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  } else {
    if (!s.empty() && (s[0] == '-' || s[0] == '+') && hexPrefix(1)) return std::nan("");
    if (!radixGiven) {
      radix = 10;
      size_t d = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
      if (d + 1 < s.size() && s[d] == '0') {
        bool allOctal = true;
        for (size_t k = d; k < s.size() && allOctal; ++k) allOctal = s[k] >= '0' && s[k] <= '7';
        if (allOctal) radix = 8;
      }
    }
    while (i < s.size() && isSpace(s[i])) ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  }
  double v = 0;
  bool any = false;
  for (; i < s.size(); ++i) {
    int d = digitValue(s[i]);
    if (d >= radix) break;
    v = v * radix + d;
    any = true;
  }
  if (!any) return std::nan("");
  return neg ? -v : v;
}

// The player's reading: digits with any further dots skipped (an exponent is then no
// longer read), fraction digits added one by one at falling powers of ten (which is why
// ".1499999" reads as 0.14999990000000005), an exponent whose value wraps as a 32-bit
// integer, and no "Infinity".
double parseFloatText(std::u16string_view s) {
  size_t i = 0;
  while (i < s.size() && isSpace(s[i])) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  bool digits = false;
  int dots = 0;
  double v = 0, scale = 1;
  for (; i < s.size(); ++i) {
    char16_t c = s[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      if (dots == 0) v = v * 10 + (c - '0');
      else {
        scale /= 10;
        v += (c - '0') * scale;
      }
    } else if (c == '.') {
      ++dots;
    } else {
      break;
    }
  }
  if (!digits) return std::nan("");
  if (dots < 2 && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    bool negExp = false;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) negExp = s[j++] == '-';
    if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      uint32_t e = 0;
      for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j) e = e * 10 + (s[j] - '0');
      int32_t exp = static_cast<int32_t>(negExp ? 0u - e : e);
      v *= std::pow(10.0, exp);
    }
  }
  return neg ? -v : v;
}

char16_t foldChar(char16_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  // 0xD7 is the multiplication sign; adding 32 would turn it into the division sign.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

std::u16string foldText(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out) c = foldChar(c);
  return out;
}

bool codePointLess(std::u16string_view a, std::u16string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    // Move surrogates above the rest of the upper range, keeping every other order.
    auto rank = [](char16_t c) -> uint32_t {
      // The two ranges trade places without overlapping: surrogates move to F800..FFFF and
      // E000..FFFF to D800..F7FF. U+FF5E ranks as F75E, below U+1F600, whose first unit D83D ranks
      // as F83D.
      if (c >= 0xD800 && c <= 0xDFFF) return c + 0x2000u;
      if (c >= 0xE000) return c - 0x800u;
      return c;
    };
    return rank(a[i]) < rank(b[i]);
  }
  // With a common prefix the shorter text sorts first, and equal texts give false, as a strict
  // order requires.
  return a.size() < b.size();
}

}  // namespace nlx::avm1
