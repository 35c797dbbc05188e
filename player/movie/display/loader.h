// Turns a movie file into definitions: the timelines, the character dictionary and the
// exported names a player needs to show it.
#pragma once
#include "definitions.h"
#include "nlx/swf/movie_reader.h"

namespace nlx::movie {

class PlayerImpl;

void parseMovieDefinition(PlayerImpl& p, MovieDef& m, const swf::Movie& movie);

}  // namespace nlx::movie
