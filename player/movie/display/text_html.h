// HTML source of text fields as the plain text they show.
#pragma once
#include <string>

namespace nlx::movie {

// Tags dropped, <p>/<li> ends and <br> as "\r", entities (&amp; &lt; &gt; &quot; &apos;
// &nbsp; &#N; &#xH;) decoded; condenseWhite makes each run of white space one space.
// Only a multiline field keeps the break after its last paragraph.
std::u16string htmlToText(const std::u16string& html, bool condenseWhite, bool multiline);

}  // namespace nlx::movie
