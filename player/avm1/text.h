// Text helpers shared by the virtual machine: UTF-8/UTF-16 conversion and the number
// formatting and parsing rules of ActionScript 1/2.
#pragma once
#include <string>
#include <string_view>

namespace nlx::avm1 {

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);
// Movies of SWF 5 and older store text in the system code page; Latin-1 stands in for it.
std::u16string latin1ToUtf16(std::string_view text);
std::u16string asciiToUtf16(std::string_view text);

// Number to text as the Flash player writes it: up to 15 significant digits, exponent
// form below 1e-5 and from 1e15 with an explicit sign ("1e+15").
std::u16string numberToText(double n);
// Number.toString(radix) for radix 2..36 (integer part only, as Flash does).
std::u16string numberToRadixText(double n, int radix);

// Text to number the way ToNumber reads a string: optional white space, sign, "0x" hex,
// decimal with fraction and exponent. Trailing garbage or empty text gives NaN.
double textToNumber(std::u16string_view text, int swfVersion);
// Text to number as scripts convert it (Number(), arithmetic): white space before a
// decimal number but none after it, no "Infinity"; from SWF 6 on also "0x" hex and
// leading-zero octal, both read as 32-bit integers.
double scriptTextToNumber(std::u16string_view text, int swfVersion);
// parseInt / parseFloat of the global object.
double parseIntText(std::u16string_view text, int radix, bool radixGiven);
double parseFloatText(std::u16string_view text);

// Whether a sorts before b by code point: the first differing UTF-16 units compare by
// value, except that a surrogate (part of a character past U+FFFF) sorts after every
// unit from U+E000 up, as the character it stands for does.
bool codePointLess(std::u16string_view a, std::u16string_view b);

// Case folding used for names in movies up to SWF 6 (ASCII and Latin-1 letters).
char16_t foldChar(char16_t c);
std::u16string foldText(std::u16string_view text);
// String.toUpperCase / toLowerCase with the player's own case tables (text_case.cpp).
std::u16string upperText(std::u16string_view text);
std::u16string lowerText(std::u16string_view text);

}  // namespace nlx::avm1
