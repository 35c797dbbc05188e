// HTML source of text fields as the plain text they show.
#pragma once
#include <string>
#include <vector>

#include "text_format.h"

namespace nlx::movie {

// The text with one character format per character.
struct FormattedText {
  std::u16string text;
  std::vector<TextFormatValues> formats;
};

// Tags dropped, <p>/<li> ends and <br> as "\r", entities (&amp; &lt; &gt; &quot; &apos;
// &nbsp; &#N; &#xH;) decoded; condenseWhite makes each run of white space one space.
// Only a multiline field keeps the break after its last paragraph.
std::u16string htmlToText(const std::u16string& html, bool condenseWhite, bool multiline);
// The same text, each character with the format the tags around it give it (<b>, <i>,
// <u>, <font>, <a>, <p>, <li>, <textformat>), starting from `base`.
FormattedText htmlToFormattedText(const std::u16string& html, bool condenseWhite, bool multiline,
                                  const TextFormatValues& base);
// htmlText as the player writes it: a <P> (or <LI>) per paragraph, inside a <TEXTFORMAT>
// when it has margins, indents, leading or tab stops, with an outer <FONT> of the
// paragraph's first character and inner tags for the runs that differ from it.
// `trailing` is the format of the empty paragraph after a final line break.
std::u16string formattedTextToHtml(const std::u16string& text, const std::vector<TextFormatValues>& formats,
                                   const TextFormatValues& trailing);

}  // namespace nlx::movie
